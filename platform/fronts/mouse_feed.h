#pragma once
// The host pointer's changes handed to the mouse driver in order. A button state lasts at least
// kShortestButtonStateMs, so that a click whose press and release arrive together (a tap on a
// touchpad, two reports in one read) is still seen by the program's next query; a position the
// program set holds until the host pointer really moves.
#include <cstdint>
#include <deque>

#include "platform/internal/devices/mouse_driver.h"

namespace platform {

class MouseFeed {
 public:
  static constexpr uint64_t kShortestButtonStateMs = 20;

  // The pointer at (x, y) in driver units with these buttons down.
  void Take(int x, int y, uint8_t buttons);
  // Gives the driver every change that is due; true when the driver's state changed.
  bool Apply(MouseDriver& mouse, uint64_t now_ms);
  // When a change held back becomes due; UINT64_MAX when none waits.
  uint64_t NextDueMs() const;

 private:
  struct Change {
    int x = 0, y = 0;
    uint8_t buttons = 0;
  };

  std::deque<Change> changes_;
  int given_x_ = -1, given_y_ = -1;
  uint8_t given_buttons_ = 0;
  uint64_t buttons_held_until_ms_ = 0;
};

}  // namespace platform
