#include "editor/quit_dialog.h"

#include "editor/edit_grid.h"
#include "editor/editor_state.h"
#include "editor/main_screen.h"
#include "fontcore/glyph.h"
#include "platform/pc.h"
#include "uikit/dialogs.h"
#include "uikit/screen.h"

void ConfirmQuit() {
  FlashButton(kExitButton);
  SND_LO();
  SCR_SV1();
  WIN_TTL(10, 13, 30, 50, 14, 4, 4, "double", 15, 4, " About to Quit ");
  TXT_MID(11, 11, 4, "Are you sure ?");
  pc::GotoXY(35, 12);
  if (CHO_BAR(15, 7, 14, 4, 3, " Yes ", " No ", "", "", "", "") != 1) {
    SCR_RS1();
    return;
  }
  LoadCharShape(kPreviewCode, RowBytes{});
  CLR_SET(7, 0);
  CUR_ON();
  SCR_RS3();
  pc::GotoXY(1, StartRow);
  pc::WriteLn();
  pc::WriteLn(" Font Name: " + FontName);
  pc::WriteLn();
  SND_LO();
  pc::Halt(0);
}
