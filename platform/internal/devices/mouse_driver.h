#pragma once
// The int 33h mouse driver in 80x25 text mode: 8 units per cell, a 640x200 virtual screen.
#include <cstdint>

#include "platform/internal/internals.h"
#include "platform/pc_types.h"

namespace platform {

class MouseDriver {
 public:
  static constexpr int kMaxX = 639;
  static constexpr int kMaxY = 199;

  // Host side. A position the program set holds until the host pointer moves again.
  void HostMoved(int x, int y);
  void HostButtons(uint8_t bits);

  // Program side: functions 1 (show), 2 (hide), 3 (position and buttons), 4 (set position).
  void Call(MouseRegisters& regs);

  // For the front's cursor overlay.
  bool visible() const { return hide_count_ == 0; }
  int column() const { return x_ / 8 + 1; }
  int row() const { return y_ / 8 + 1; }
  uint8_t buttons() const { return buttons_; }
  // Whether the last position query found the mouse moved or its buttons changed.
  bool last_query_found_news() const { return last_query_found_news_; }

 private:
  int x_ = 0;
  int y_ = 0;
  uint8_t buttons_ = 0;
  int hide_count_ = 1;  // the cursor starts hidden: one show makes it appear
  MouseRegisters last_query_;
  // No query yet: nothing has been found unchanged.
  bool last_query_found_news_ = true;
};

}  // namespace platform
