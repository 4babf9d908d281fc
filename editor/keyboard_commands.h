#pragma once
// The keyboard half of the main loop.

// Returns at once when no key is waiting; otherwise handles exactly one key (both codes of an
// extended key), then wraps the grid cursor, applies Draw or Erase mode, selects a character
// when the table cursor moved, refreshes the status and shows the mouse again.
void PollKeyboard();
