#include "editor/main_loop.h"

#include "editor/char_table.h"
#include "editor/edit_grid.h"
#include "editor/editor_state.h"
#include "editor/keyboard_commands.h"
#include "editor/main_screen.h"
#include "editor/mouse_commands.h"
#include "platform/pc.h"
#include "uikit/mouse.h"

namespace {

// How long the idle loop sleeps at most before it polls again; input ends the wait at once.
constexpr uint32_t kIdleWaitMs = 50;

}  // namespace

void RunEditor() {
  InitEditor();
  DrawMainScreen();
  MOU_SHW();
  RefreshStatus();
  MarkSelection();
  for (;;) {
    PollKeyboard();
    PollMouse();
    // Nothing to do: sleep until input comes. A held mouse button keeps the loop polling, since
    // a button held on a command repeats it.
    if (MOU_BTN() == 0) pc::WaitForInput(kIdleWaitMs);
  }
}
