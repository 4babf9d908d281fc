#pragma once
// The keyboard half of the main loop.
#include <cstdint>

// One code read, "a" to "z" taken as "A" to "Z"; the commands read every code so, the second
// code of an extended key too.
uint8_t ReadUpperKey();
// One whole key where a dialog waits for a single one: its first code as ReadUpperKey gives it,
// 0 for an extended key, whose second code is read too, so that it cannot act as a key of its
// own afterwards (the second code of Down, "P", would paste).
uint8_t ReadWholeKey();

// Returns at once when no key is waiting; otherwise handles exactly one key (both codes of an
// extended key), then wraps the grid cursor, applies Draw or Erase mode, selects a character
// when the table cursor moved, refreshes the status and shows the mouse again.
void PollKeyboard();
