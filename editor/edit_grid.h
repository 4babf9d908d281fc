#pragma once
// The editing grid: the enlarged view of EditGrid in columns 2 to 17 and rows 2 to 17, each
// pixel two cells wide, with the grid cursor; the status refresh with the preview character
// 255; and the commands that change the glyph.
#include <cstdint>

#include "editor/editor_state.h"

inline constexpr uint8_t kPreviewCode = 255;

// The editing area in the clear-pixel look.
void DrawGridBackground();
// Low beep; the whole editing area from EditGrid; the current character at (2, 25).
void RedrawGrid();
// The cell the grid cursor left, the grid cursor, its coordinates, and EditGrid loaded as the
// preview character shown at (3, 25), (10, 25) and (39, 18).
void RefreshStatus();

void ClearGlyph();
void FlipGlyph();
void CopyGlyph();
void PasteGlyph();

// Additions without a button, each with the low tone and the grid redrawn: the pattern rolled
// by whole dots, what leaves one edge coming in at the other (positive is right and down); every
// dot turned over; the rows in reverse order; the built-in font's pattern of CurrentCode.
void RollGlyph(int columns, int rows);
void InvertGlyph();
void MirrorGlyphUpsideDown();
void FetchBuiltinGlyph();

// Buttons 3, 4 and 5; the mouse form waits 300 ms.
void TogglePixel(CommandForm form);
void ToggleDrawMode(CommandForm form);
void ToggleEraseMode(CommandForm form);

// Free drawing or erasing at the grid cursor, after every key: part of the run's step, opened
// here when `opens_step`. The dot set after an undo or redo opens none: it goes with the pattern
// the history gave back, so that a redo stays possible and the next undo goes further back.
void ApplyModeEffect(bool opens_step);
