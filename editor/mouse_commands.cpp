#include "editor/mouse_commands.h"

#include "editor/char_table.h"
#include "editor/edit_grid.h"
#include "editor/editor_state.h"
#include "editor/font_upload.h"
#include "editor/load_dialog.h"
#include "editor/quit_dialog.h"
#include "editor/save_dialog.h"
#include "platform/pc.h"
#include "uikit/buttons.h"
#include "uikit/mouse.h"
#include "uikit/screen.h"

namespace {

constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kRightButton = 3;
// How many 1 ms waits a painted pixel holds the loop while the mouse stays on its cell.
constexpr int kPaintWaitPolls = 50;

void RunButtonCommand(uint8_t n) {
  switch (n) {
    case kClearButton:
      ClearGlyph();
      break;
    case kFlipButton:
      FlipGlyph();
      break;
    case kSpaceButton:
      TogglePixel(CommandForm::kMouse);
      break;
    case kDrawButton:
      ToggleDrawMode(CommandForm::kMouse);
      break;
    case kEraseButton:
      ToggleEraseMode(CommandForm::kMouse);
      break;
    case kCopyButton:
      CopyGlyph();
      break;
    case kPasteButton:
      PasteGlyph();
      break;
    case kSaveButton:
      SaveFont();
      break;
    case kLoadButton:
      LoadFont();
      break;
    case kApplyButton:
      ApplyFont();
      break;
    case kExitButton:
      ConfirmQuit();
      break;
    case kResetButton:
      ResetFont();
      break;
    default:
      break;
  }
}

void PaintPixel(bool set) {
  uint8_t column = MouseCol / 2;
  uint8_t row = MouseRow - 1;
  GridCell(EditGrid, column, row) = set ? 1 : 0;
  MOU_SCL(1);
  pc::GotoXY(2 * column, MouseRow);
  if (set) {
    CLR_SET(8, 0);
    pc::Write("\xB1\xB1");
  } else {
    CLR_SET(8, 15);
    pc::Write("\xB0\xB0");
  }
  RefreshStatus();
  MOU_SCL(MouseCol);
  for (int poll = 0; poll < kPaintWaitPolls; ++poll) {
    if (MOU_COL() != MouseCol || MOU_ROW() != MouseRow) break;
    pc::Delay(1);
  }
}

}  // namespace

void PollMouse() {
  MouseCol = static_cast<uint8_t>(MOU_COL());
  MouseRow = static_cast<uint8_t>(MOU_ROW());
  pc::GotoXY(24, 25);
  CLR_SET(15, 7);
  pc::WriteNumber(MouseCol, 2);
  pc::WriteChar('/');
  pc::WriteNumber(MouseRow, 2);
  pc::WriteChar(MOU_BTN() == kLeftButton ? '+' : ' ');
  pc::WriteChar(MOU_BTN() == kRightButton ? '-' : ' ');
  if (MOU_BTN() != 0) {
    for (uint8_t n = 1; n <= kButtonCount; ++n) {
      if (!TLC_HIT(MouseCol, MouseRow, n)) continue;
      RunButtonCommand(n);
      uint16_t column = MOU_COL();
      uint16_t row = MOU_ROW();
      MOU_SET(column, row);
      break;
    }
    RefreshStatus();
  }
  if (MouseCol >= 32 && MouseCol <= 78 && MouseRow >= 2 && MouseRow <= 3 && MOU_BTN() != 0) {
    MousePick();
  }
  if (MouseCol >= 2 && MouseCol <= 17 && MouseRow >= 2 && MouseRow <= 17) {
    if (MOU_BTN() == kLeftButton) PaintPixel(true);
    if (MOU_BTN() == kRightButton) PaintPixel(false);
  }
}
