#pragma once
// The quit dialog, the one way Glyphcraft ends.

// Asks "Are you sure ?" over the editor screen. No or Esc puts the screen back and returns;
// Yes blanks the preview character, puts back the screen Glyphcraft started from, writes the
// font name below the old cursor line and ends the process with exit code 0.
void ConfirmQuit();
