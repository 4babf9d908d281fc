#pragma once
// The lowest layer of the kit: text placement and colours on the console, the screen background,
// the hardware cursor, a key wait, lower-casing, a file test, the speaker signals and the two
// screen slots in off-screen video memory. Coordinates are 1-based, relative to the console's
// window, which SCR_INI sets to the whole screen.
#include <cstdint>
#include <string>
#include <string_view>

// Writes `text` at (column, row) in the current attribute and puts the cursor back where it was.
void TXT_PUT(uint8_t column, uint8_t row, std::string_view text);
// Writes `text` at (column, row) in the given colours; the cursor stays behind the text and the
// colours stay set.
void TXT_CLR(uint8_t column, uint8_t row, uint8_t foreground, uint8_t background,
             std::string_view text);
// TXT_CLR with the text centred on column 40: its first character at 40 - length div 2.
void TXT_MID(uint8_t row, uint8_t foreground, uint8_t background, std::string_view text);
// Foreground (above 15: low four bits and blink), then background (low three bits).
void CLR_SET(uint8_t foreground, uint8_t background);

// The whole screen as the window, light grey on black, cleared; the cursor at (1, 1).
void SCR_INI();
// Rows 1 to 24 in the light shade, and row 25 either shaded too (empty status text) or holding
// the status text on the status background. Never scrolls; the cursor ends at (1, 25).
// The status text must stay within 79 characters.
void SCR_BKG(uint8_t shade_foreground, uint8_t shade_background, uint8_t status_foreground,
             uint8_t status_background, std::string_view status_text);

void CUR_OFF();
// The underline cursor, scan lines 6 to 7.
void CUR_ON();

// Waits for a key and discards its first code; the scan code of an extended key stays pending.
void KEY_ANY();

// A copy with "A" to "Z" lowered; every other byte as it was.
std::string STR_LOW(std::string_view text);

// True for an existing file, hidden and read-only ones included; false for a directory, a
// volume label and any failure of the lookup.
bool FIL_EXI(std::string_view name);

// A click: 30 Hz on and at once off.
void SND_CLK();
// 1300 Hz for 30 ms.
void SND_HI();
// 800 Hz for 30 ms.
void SND_LO();

// The visible page to and from slot 1 (dialogs) and slot 3 (the screen Glyphcraft started
// from). Raw copies: neither the cursor nor the attribute changes.
void SCR_SV1();
void SCR_RS1();
void SCR_SV3();
void SCR_RS3();
