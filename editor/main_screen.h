#pragma once
// The main screen: backdrop and title line, grid frame, character table, command panel with
// buttons 1 to 7, font-name panel and function-key panel with buttons 8 to 12; and what the
// commands show on it: a button's flash and the progress figure of a font file read or written.
#include <cstdint>

// Paints the whole screen from nothing, every button released, and ends with RedrawGrid.
void DrawMainScreen();

// Repaints the font-name field, columns 66 to 73 of row 7.
void ShowFontName();

// Button n drawn pressed for 160 ms, then released.
void FlashButton(uint8_t n);

// The per cent done after record `record` of 94, at column 6 of row 25, for even records only.
void ShowProgress(int record);
// The four cells of the progress figure blank again.
void ClearProgress();
