#pragma once
// Undo and redo: each character's history of its pattern (GlyphHistories), and the step under
// way on the current one. A command that changes the pattern at once opens a step, changes
// EditGrid and closes it; a Draw or Erase run and a mouse stroke keep theirs open while they
// last. A step that leaves the pattern as it was is no step.
#include <array>

#include "editor/editor_state.h"

// Opens a step on the current character from EditGrid as it is now, unless one is open.
void OpenStep();
// Closes the open step: when EditGrid differs from the pattern before it, that pattern goes into
// the current character's history and what could have been redone is dropped.
void CloseStep();
// Closes the open step and opens the next one.
void BeginStep();

// A font load: one step in every character's history whose pattern `records` change; the
// current one's pattern is EditGrid, edits not yet stored included.
void RecordFontLoad(const std::array<GlyphGrid, FONT_COUNT>& records);

// Ctrl+Z and Ctrl+Y on the current character: the low tone, and the pattern before the last
// step, or after the last undo, in the grid; with nothing to undo or redo, the tone alone.
void UndoGlyph();
void RedoGlyph();
