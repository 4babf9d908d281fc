/*
 * Holds one pointer position that host moves and function 4 both overwrite, and reports it to the
 * program rounded down to a cell.
 */
#include "platform/internal/devices/mouse_driver.h"

#include <algorithm>

namespace platform {

void MouseDriver::HostMoved(int x, int y) {
  x_ = std::clamp(x, 0, kMaxX);
  y_ = std::clamp(y, 0, kMaxY);
}

void MouseDriver::HostButtons(uint8_t bits) { buttons_ = bits & 0x07; }

void MouseDriver::Call(MouseRegisters& regs) {
  switch (regs.ax) {
    case 1:
      // Stops at 0, so extra shows do not add up: one hide after two shows still hides the cursor.
      if (hide_count_ > 0) --hide_count_;
      break;
    case 2:
      ++hide_count_;
      break;
    case 3:
      regs.bx = buttons_;
      // Reported positions are truncated to the cell.
      regs.cx = static_cast<uint16_t>(x_ & ~7);
      regs.dx = static_cast<uint16_t>(y_ & ~7);
      // Compared after truncation, so moving from x 8 to x 15 is no news.
      last_query_found_news_ =
          regs.bx != last_query_.bx || regs.cx != last_query_.cx || regs.dx != last_query_.dx;
      last_query_ = regs;
      break;
    case 4:
      x_ = std::clamp<int>(regs.cx, 0, kMaxX);
      y_ = std::clamp<int>(regs.dx, 0, kMaxY);
      break;
    default:
      break;
  }
}

}  // namespace platform
