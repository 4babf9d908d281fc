#include "uikit/dialogs.h"

#include <array>

#include "platform/pc.h"
#include "uikit/frames.h"
#include "uikit/kit_drawing.h"
#include "uikit/screen.h"

namespace {

constexpr uint8_t kShadowAttr = 0x07;
constexpr int kLabels = 6;
using Labels = std::array<std::string_view, kLabels>;

constexpr uint8_t kSpace = 32;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kLeft = 75;
constexpr uint8_t kRight = 77;

// The last cell of a shadow strip, in the current colours (dark grey on black): blank, unless
// the character beneath is a control code, a Greek or mathematical sign (224 to 252 but 237),
// 254 or 255. The character goes into the cell as it is, so that a control code stays a shape
// in the shadow instead of moving the cursor; the cursor then moves on by one cell.
void EndCell(int column, int row) {
  MoveTo(column, row);
  uint8_t code = pc::ReadCharAttr().character;
  if ((code >= 32 && code <= 223) || code == 237 || code == 253) code = ' ';
  pc::WriteCharAttr(code, pc::TextAttr(), 1);
  MoveTo(column + 1, row);
}

int CHO_CNT(const Labels& labels) {
  int count = 0;
  while (count < kLabels && !labels[count].empty()) ++count;
  return count;
}

void CHO_PRT(uint8_t column, uint8_t row, int highlighted, uint8_t highlight_foreground,
             uint8_t highlight_background, uint8_t normal_foreground, uint8_t normal_background,
             uint8_t gap, const Labels& labels) {
  pc::GotoXY(column, row);
  for (int i = 1; i <= kLabels; ++i) {
    if (i == highlighted) {
      CLR_SET(highlight_foreground, highlight_background);
    } else {
      CLR_SET(normal_foreground, normal_background);
    }
    pc::Write(labels[i - 1]);
    MoveTo(pc::WhereX() + gap, pc::WhereY());
  }
}

}  // namespace

void SHD_CEL(uint16_t column, uint16_t row) {
  MoveTo(column, row);
  pc::WriteCharAttr(pc::ReadCharAttr().character, kShadowAttr, 1);
}

void WIN_PRT(uint16_t top, uint16_t bottom, uint16_t left, uint16_t right, uint16_t foreground,
             uint16_t background, uint16_t fill, std::string_view style) {
  BOX_PRT(top, bottom, left, right, foreground, background, fill, style);
  const uint8_t kept_attr = pc::TextAttr();
  CLR_SET(8, 0);
  for (int column = left + 2; column <= right + 2; ++column) SHD_CEL(column, bottom + 1);
  EndCell(right + 2, bottom + 1);
  for (int column : {right + 1, right + 2}) {
    for (int row = top + 1; row <= bottom; ++row) SHD_CEL(column, row);
    EndCell(column, bottom);
  }
  pc::SetTextAttr(kept_attr);
}

void WIN_TTL(uint16_t top, uint16_t bottom, uint16_t left, uint16_t right, uint16_t foreground,
             uint16_t background, uint16_t fill, std::string_view style,
             uint8_t title_foreground, uint8_t title_background, std::string_view title) {
  const uint8_t kept_attr = pc::TextAttr();
  WIN_PRT(top, bottom, left, right, foreground, background, fill, style);
  CLR_SET(title_foreground, title_background);
  const int column = left + (right - left) / 2 - static_cast<int>(title.size() / 2);
  WriteAt(column, top, title);
  pc::SetTextAttr(kept_attr);
}

uint8_t CHO_BAR(uint8_t highlight_foreground, uint8_t highlight_background,
                uint8_t normal_foreground, uint8_t normal_background, uint8_t gap,
                std::string_view label1, std::string_view label2, std::string_view label3,
                std::string_view label4, std::string_view label5, std::string_view label6) {
  const Labels labels = {label1, label2, label3, label4, label5, label6};
  const uint8_t x0 = pc::WhereX();
  const uint8_t y0 = pc::WhereY();
  const int count = CHO_CNT(labels);
  // Without labels nothing can be highlighted or chosen: Enter answers 0.
  int index = count > 0 ? 1 : 0;
  uint8_t key = 0;
  do {
    CHO_PRT(x0, y0, index, highlight_foreground, highlight_background, normal_foreground,
            normal_background, gap, labels);
    key = pc::ReadKey();
    // An extended key is taken whole, also by a bar with nothing to choose.
    const uint8_t second = key == 0 ? pc::ReadKey() : 0;
    if (count == 0) continue;
    if (key == kSpace) ++index;
    if (second == kLeft) --index;
    if (second == kRight) ++index;
    if (index == 0) index = count;
    if (index == count + 1) index = 1;
  } while (key != kEsc && key != kEnter);
  pc::GotoXY(x0, y0);
  return key == kEsc ? kChoiceEscape : static_cast<uint8_t>(index);
}
