#pragma once
// The character table: codes 33 to 79 on row 2 and 80 to 126 on row 3, columns 32 to 78, with
// the current character highlighted at (TableCol + 31, TableRow + 1).

void MarkSelection();
void UnmarkSelection();

// Makes the character at the table position current: EditGrid into the old slot, the new
// glyph out of its slot, the grid redrawn.
void SelectCharacter();

// After a key that moved the table cursor (or "3", "5", "7", Ctrl+O and their kin): the ring
// wrap, both modes off, the new highlight, then SelectCharacter.
void KeyboardSelectionStep();

// A mouse button down on the table cell (MouseCol, MouseRow); leaves the modes as they are.
void MousePick();
