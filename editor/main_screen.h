#pragma once
// The main screen: backdrop and title line, grid frame, character table, command panel with
// buttons 1 to 7, font-name panel and function-key panel with buttons 8 to 12.

// Paints the whole screen from nothing, every button released, and ends with RedrawGrid.
void DrawMainScreen();

// Repaints the font-name field, columns 66 to 73 of row 7.
void ShowFontName();
