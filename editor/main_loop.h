#pragma once
// Glyphcraft's start and its one loop: every command runs to its end inside a keyboard or mouse
// poll before the loop goes on.

// Start-up and the main loop; ends only through the quit dialog.
void RunEditor();
