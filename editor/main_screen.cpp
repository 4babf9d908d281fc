#include "editor/main_screen.h"

#include <string>

#include "editor/edit_grid.h"
#include "editor/editor_state.h"
#include "platform/pc.h"
#include "uikit/buttons.h"
#include "uikit/frames.h"
#include "uikit/screen.h"

namespace {

constexpr uint32_t kFlashMs = 160;

struct ButtonLook {
  uint16_t column, row, face, shadow, text, hot;
  uint8_t surround;
  uint16_t half_height;
  const char* prefix;
  const char* hot_key;
  const char* suffix;
};

// Buttons 1 to 12 in button order.
constexpr ButtonLook kButtons[kButtonCount] = {
    {34, 23, 3, 0, 11, 14, 7, 0, "   clea", "R", "   "},
    {34, 21, 3, 0, 11, 14, 7, 0, "    ", "F", "lip   "},
    {34, 14, 3, 0, 15, 14, 7, 0, "   s", "", "pace   "},
    {34, 12, 3, 0, 15, 14, 7, 0, "   ", "D", "raw    "},
    {34, 10, 3, 0, 15, 14, 7, 0, "   ", "E", "rase   "},
    {34, 7, 3, 0, 11, 14, 7, 0, "   ", "C", "opy    "},
    {34, 5, 3, 0, 11, 14, 7, 0, "   ", "P", "aste   "},
    {50, 11, 1, 0, 11, 14, 7, 1, "   ", "F2", " Save   "},
    {65, 11, 1, 0, 11, 14, 7, 1, "   ", "F3", " Load   "},
    {65, 16, 1, 0, 11, 14, 7, 1, "   ", "F6", " Apply  "},
    {50, 21, 1, 0, 11, 14, 7, 1, "          ", "F10", " Exit          "},
    {50, 16, 1, 0, 11, 14, 7, 1, "  ", "F5", " Reset   "},
};

std::string Character(uint8_t code) { return std::string(1, static_cast<char>(code)); }

}  // namespace

void DrawMainScreen() {
  SCR_INI();
  WorkText = std::string(49, ' ');
  SCR_BKG(1, 7, 8, 7, WorkText + "'Glyphcraft'");
  DrawGridBackground();
  VLN_PRT(1, 24, 30, 7, 7, "none");
  pc::TextColor(0);
  BOX_PRT(1, 4, 31, 79, 8, 7, 7, "single");
  VLN_PRT(1, 4, 80, 7, 7, "none");
  for (int code = 33; code <= 79; ++code) TXT_PUT(code - 1, 2, Character(code));
  for (int code = 80; code <= 126; ++code) TXT_PUT(code - 48, 3, Character(code));
  BOX_PRT(4, 25, 31, 47, 8, 7, 7, "single");
  TXT_CLR(31, 4, 8, 7, Character(0xC3));
  TXT_CLR(47, 4, 8, 7, Character(0xC2));
  BOX_PRT(8, 24, 48, 80, 15, 7, 7, "double");
  BOX_PRT(5, 8, 48, 80, 15, 7, 7, "double");
  BOX_PRT(1, 18, 1, 18, 0, 7, kNoFill, "single");
  CLR_SET(15, 7);
  TXT_PUT(48, 8, Character(0xCC));
  TXT_PUT(80, 8, Character(0xB9));
  TXT_CLR(51, 7, 15, 7, "Font name :");
  for (uint8_t n = 1; n <= kButtonCount; ++n) {
    const ButtonLook& b = kButtons[n - 1];
    TLC_DEF(n, b.column, b.row, b.face, b.shadow, b.text, b.hot, b.surround, b.half_height,
            b.prefix, b.hot_key, b.suffix);
  }
  for (uint8_t n = 1; n <= kButtonCount; ++n) TLC_PRT(n);
  ShowFontName();
  RedrawGrid();
}

void ShowFontName() {
  CLR_SET(14, 7);
  TXT_PUT(66, 7, "        ");
  TXT_PUT(66, 7, FontName);
}

void FlashButton(uint8_t n) {
  TLC_PSH(n);
  pc::Delay(kFlashMs);
  TLC_PRT(n);
}

void ShowProgress(int record) {
  if (record % 2 != 0) return;
  pc::GotoXY(6, 25);
  CLR_SET(0, 7);
  // record * 1.068, rounded to the nearest whole number
  pc::WriteNumber((record * 1068 + 500) / 1000, 2);
  pc::WriteChar('%');
}

void ClearProgress() {
  pc::GotoXY(6, 25);
  CLR_SET(0, 7);
  pc::Write("    ");
}
