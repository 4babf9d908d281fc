#include "uikit/screen.h"

#include "platform/pc.h"

namespace {

constexpr uint8_t kLightShade = 176;
constexpr uint16_t kHiddenCursor = 0x2000;
constexpr uint16_t kUnderlineCursor = 0x0607;

constexpr uint16_t kPageBytes = 4000;
constexpr uint16_t kVisiblePage = 0;
constexpr uint16_t kSlot1 = 4000;
constexpr uint16_t kSlot3 = 12000;

}  // namespace

void TXT_PUT(uint8_t column, uint8_t row, std::string_view text) {
  const uint8_t old_column = pc::WhereX();
  const uint8_t old_row = pc::WhereY();
  pc::GotoXY(column, row);
  pc::Write(text);
  pc::GotoXY(old_column, old_row);
}

void TXT_CLR(uint8_t column, uint8_t row, uint8_t foreground, uint8_t background,
             std::string_view text) {
  pc::GotoXY(column, row);
  CLR_SET(foreground, background);
  pc::Write(text);
}

void TXT_MID(uint8_t row, uint8_t foreground, uint8_t background, std::string_view text) {
  // A text of 80 or more characters has no centred start on the screen; column 0 is a move the
  // console ignores, so the text goes out at the cursor.
  const size_t half = text.size() / 2;
  const uint8_t column = half < 40 ? static_cast<uint8_t>(40 - half) : 0;
  TXT_CLR(column, row, foreground, background, text);
}

void CLR_SET(uint8_t foreground, uint8_t background) {
  pc::TextColor(foreground);
  pc::TextBackground(background);
}

void SCR_INI() {
  pc::Window(1, 1, 80, 25);
  CLR_SET(7, 0);
  pc::ClrScr();
}

void SCR_BKG(uint8_t shade_foreground, uint8_t shade_background, uint8_t status_foreground,
             uint8_t status_background, std::string_view status_text) {
  CLR_SET(shade_foreground, shade_background);
  const std::string shade_row(80, static_cast<char>(kLightShade));
  pc::GotoXY(1, 1);
  for (int row = 1; row <= 24; ++row) pc::Write(shade_row);
  if (status_text.empty()) {
    // Writing row 25 directly would pass the bottom-right cell and scroll; a line inserted at
    // row 24 pushes the shaded row 24 down instead.
    pc::GotoXY(1, 24);
    pc::InsLine();
    pc::GotoXY(1, 24);
    pc::Write(shade_row);
  } else {
    CLR_SET(status_foreground, status_background);
    pc::ClrEol();
    TXT_PUT(1, 25, status_text);
  }
}

void CUR_OFF() { pc::SetCursorShape(kHiddenCursor); }

void CUR_ON() { pc::SetCursorShape(kUnderlineCursor); }

void KEY_ANY() { pc::ReadKey(); }

std::string STR_LOW(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  }
  return lowered;
}

bool FIL_EXI(std::string_view name) {
  uint8_t attribute = 0;
  if (pc::FileGetAttributes(name, attribute) != 0) return false;
  return (attribute & (platform::dos_attribute::kDirectory |
                       platform::dos_attribute::kVolumeLabel)) == 0;
}

void SND_CLK() {
  pc::Sound(30);
  pc::NoSound();
}

void SND_HI() {
  pc::Sound(1300);
  pc::Delay(30);
  pc::NoSound();
}

void SND_LO() {
  pc::Sound(800);
  pc::Delay(30);
  pc::NoSound();
}

void SCR_SV1() { pc::MoveVideo(kVisiblePage, kSlot1, kPageBytes); }
void SCR_RS1() { pc::MoveVideo(kSlot1, kVisiblePage, kPageBytes); }
void SCR_SV3() { pc::MoveVideo(kVisiblePage, kSlot3, kPageBytes); }
void SCR_RS3() { pc::MoveVideo(kSlot3, kVisiblePage, kPageBytes); }
