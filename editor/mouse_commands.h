#pragma once
// The mouse half of the main loop.

// Shows the mouse cell and buttons on the status line; with a button down runs the screen
// button under the mouse, picks a character from the table, or paints the pixel under it
// (left sets, right clears). Nothing waits for the button to be released, so a held button
// repeats its command on every pass.
void PollMouse();
