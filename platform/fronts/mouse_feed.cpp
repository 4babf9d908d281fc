#include "platform/fronts/mouse_feed.h"

namespace platform {

void MouseFeed::Take(int x, int y, uint8_t buttons) { changes_.push_back({x, y, buttons}); }

bool MouseFeed::Apply(MouseDriver& mouse, uint64_t now_ms) {
  bool changed = false;
  while (!changes_.empty()) {
    const Change change = changes_.front();
    const bool buttons_change = change.buttons != given_buttons_;
    if (buttons_change && now_ms < buttons_held_until_ms_) break;
    changes_.pop_front();
    if (change.x != given_x_ || change.y != given_y_) {
      given_x_ = change.x;
      given_y_ = change.y;
      mouse.HostMoved(change.x, change.y);
      changed = true;
    }
    if (buttons_change) {
      given_buttons_ = change.buttons;
      mouse.HostButtons(change.buttons);
      buttons_held_until_ms_ = now_ms + kShortestButtonStateMs;
      changed = true;
    }
  }
  return changed;
}

uint64_t MouseFeed::NextDueMs() const {
  return changes_.empty() ? UINT64_MAX : buttons_held_until_ms_;
}

}  // namespace platform
