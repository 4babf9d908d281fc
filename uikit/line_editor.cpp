#include "uikit/line_editor.h"

#include "platform/pc.h"
#include "uikit/kit_drawing.h"
#include "uikit/screen.h"

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kClearField = 25;  // Ctrl+Y
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;

constexpr uint8_t kLeft = 75;
constexpr uint8_t kRight = 77;
constexpr uint8_t kHome = 71;
constexpr uint8_t kEnd = 79;
constexpr uint8_t kDel = 83;
constexpr uint8_t kDown = 80;

// Removes the character at the 1-based position `pos`, if there is one.
void DeleteAt(std::string& buffer, int pos) {
  if (pos >= 1 && pos <= static_cast<int>(buffer.size())) buffer.erase(pos - 1, 1);
}

}  // namespace

std::string LIN_EDT(uint8_t max, std::string_view initial) {
  CUR_ON();
  // The field holds at most `max` characters; a longer initial text keeps only its start.
  std::string buffer(initial.substr(0, max));
  const std::string blank(max, ' ');
  const uint8_t x0 = pc::WhereX();
  const uint8_t y0 = pc::WhereY();
  int pos = 1;
  TXT_PUT(x0, y0, blank);
  for (;;) {
    TXT_PUT(x0, y0, buffer);
    // Past the end of a full field the cursor stays on its last column.
    if (pos == max + 1) pos = max;
    MoveTo(x0 + pos - 1, y0);
    const uint8_t key = pc::ReadKey();
    const int length = static_cast<int>(buffer.size());
    if (key == 0) {
      switch (pc::ReadKey()) {
        case kLeft:
          if (pos > 1) --pos;
          break;
        case kRight:
          if (pos < max && pos <= length) ++pos;
          break;
        case kHome:
          pos = 1;
          break;
        case kEnd:
          pos = length + 1;
          break;
        case kDel:
          DeleteAt(buffer, pos);
          TXT_PUT(x0, y0, blank);
          break;
        case kDown:
          CUR_OFF();
          return buffer;
        default:
          break;
      }
      continue;
    }
    switch (key) {
      case kBackspace:
        if (pos > 1) --pos;
        DeleteAt(buffer, pos);
        TXT_PUT(x0, y0, blank);
        break;
      case kEsc:
        CUR_OFF();
        return "STOP";
      case kClearField:
        buffer.clear();
        pos = 1;
        TXT_PUT(x0, y0, blank);
        break;
      case kEnter:
        CUR_OFF();
        return buffer;
      default:
        if (max == 0) break;
        if (length == max) buffer.pop_back();
        buffer.insert(buffer.begin() + (pos - 1), static_cast<char>(key));
        ++pos;
        break;
    }
  }
}
