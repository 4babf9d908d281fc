#include "uikit/buttons.h"

#include <array>
#include <string>

#include "platform/pc.h"
#include "uikit/kit_drawing.h"
#include "uikit/kit_error.h"

namespace {

constexpr uint8_t kUpperHalfBlock = 223;
constexpr uint8_t kLowerHalfBlock = 220;
constexpr uint8_t kFullBlock = 219;

struct ButtonSlot {
  uint16_t Column = 0;
  uint16_t Row = 0;
  uint16_t FaceColour = 0;
  uint16_t ShadowColour = 0;
  uint16_t TextColour = 0;
  uint16_t HotColour = 0;
  uint8_t SurroundColour = 0;
  uint16_t HalfHeight = 0;
  std::string Prefix;
  std::string HotKey;
  std::string Suffix;
  uint8_t LabelLength = 0;
  bool Defined = false;
};

// Slots 1 to TLC_MAX; entry 0 is unused.
std::array<ButtonSlot, TLC_MAX + 1> ButtonTable;

void Foreground(uint16_t colour) { pc::TextColor(static_cast<uint8_t>(colour)); }
void Background(uint16_t colour) { pc::TextBackground(static_cast<uint8_t>(colour)); }

const ButtonSlot& DefinedSlotOrStop(uint16_t number, std::string_view message) {
  if (number < 1 || number > TLC_MAX || !ButtonTable[number].Defined) {
    KitError(message, pc::NormalAttr(), MessageEnd::kLineBreak, 1);
  }
  return ButtonTable[number];
}

// The label at the cursor: prefix and suffix in the text colour, the hot-key part in its own.
void WriteLabel(const ButtonSlot& b) {
  Background(b.FaceColour);
  Foreground(b.TextColour);
  pc::Write(b.Prefix);
  Foreground(b.HotColour);
  pc::Write(b.HotKey);
  Foreground(b.TextColour);
  pc::Write(b.Suffix);
}

}  // namespace

void ClearButtonTable() { ButtonTable.fill({}); }

void TLC_DEF(uint16_t number, uint16_t column, uint16_t row, uint16_t face_colour,
             uint16_t shadow_colour, uint16_t text_colour, uint16_t hot_colour,
             uint8_t surround_colour, uint16_t half_height, std::string_view prefix,
             std::string_view hot_key, std::string_view suffix) {
  const size_t length = prefix.size() + hot_key.size() + suffix.size();
  // The right shadow column must stay within column 79, the top face row and the bottom shadow
  // row on the screen.
  const bool fits = number >= 1 && number <= TLC_MAX && column >= 1 && column + length <= 79 &&
                    row >= half_height + 1 && row + half_height + 1 <= 25;
  if (!fits) {
    KitError("Zle zadane hodnoty pre umiestnenie (cislo) tlacitka!", pc::NormalAttr(),
             MessageEnd::kLineBreak, 1);
  }
  ButtonTable[number] = ButtonSlot{.Column = column,
                                   .Row = row,
                                   .FaceColour = face_colour,
                                   .ShadowColour = shadow_colour,
                                   .TextColour = text_colour,
                                   .HotColour = hot_colour,
                                   .SurroundColour = surround_colour,
                                   .HalfHeight = half_height,
                                   .Prefix = std::string(prefix),
                                   .HotKey = std::string(hot_key),
                                   .Suffix = std::string(suffix),
                                   .LabelLength = static_cast<uint8_t>(length),
                                   .Defined = true};
}

void TLC_PRT(uint16_t number) {
  const ButtonSlot& b = DefinedSlotOrStop(number, "TLC_PRT: Zle cislo tlacitka");
  const KeptCursorAndAttribute kept;
  const int c = b.Column, r = b.Row, h = b.HalfHeight, l = b.LabelLength;
  MoveTo(c, r);
  WriteLabel(b);
  Background(b.SurroundColour);
  Foreground(b.ShadowColour);
  for (int column = c + 1; column <= c + l; ++column) {
    WriteCharAt(column, r + h + 1, kUpperHalfBlock);
  }
  if (h > 0) {
    const std::string blank_row(l, ' ');
    for (int i = 1; i <= h; ++i) {
      for (int face_row : {r + i, r - i}) {
        MoveTo(c, face_row);
        Background(b.FaceColour);
        Foreground(b.TextColour);
        pc::Write(blank_row);
        Foreground(b.ShadowColour);
        pc::WriteChar(kFullBlock);
      }
    }
    WriteCharAt(c + l, r, kFullBlock);
  }
  MoveTo(c + l, r - h);
  Background(b.SurroundColour);
  Foreground(b.ShadowColour);
  pc::WriteChar(kLowerHalfBlock);
}

void TLC_PSH(uint16_t number) {
  const ButtonSlot& b = DefinedSlotOrStop(number, "TLC_PSH: Zle cislo tlacitka");
  const KeptCursorAndAttribute kept;
  const int c = b.Column, r = b.Row, h = b.HalfHeight, l = b.LabelLength;
  Background(b.SurroundColour);
  WriteCharAt(c, r, ' ');
  MoveTo(c + 1, r);
  WriteLabel(b);
  if (h > 0) {
    const std::string blank_row(l, ' ');
    for (int i = 1; i <= h; ++i) {
      Background(b.SurroundColour);
      WriteCharAt(c, r - i, ' ');
      WriteCharAt(c, r + i, ' ');
      Foreground(b.TextColour);
      Background(b.FaceColour);
      WriteAt(c + 1, r + i, blank_row);
      WriteAt(c + 1, r - i, blank_row);
    }
  }
  Background(b.SurroundColour);
  for (int column = c + 1; column <= c + l; ++column) WriteCharAt(column, r + h + 1, ' ');
}

bool TLC_HIT(uint8_t column, uint8_t row, uint8_t number) {
  if (number < 1 || number > TLC_MAX) return false;
  const ButtonSlot& b = ButtonTable[number];
  const bool in_columns = b.Column <= column && column <= b.Column + b.LabelLength;
  const bool in_rows = b.Row - b.HalfHeight <= row && row <= b.Row + b.HalfHeight;
  return in_columns && in_rows;
}
