#include "editor/mouse_commands.h"

#include "editor/char_table.h"
#include "editor/edit_grid.h"
#include "editor/edit_history.h"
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

void WritePixelLook(uint8_t column, uint8_t row, bool set) {
  pc::GotoXY(2 * column, row + 1);
  if (set) {
    CLR_SET(8, 0);
    pc::Write("\xB1\xB1");
  } else {
    CLR_SET(8, 15);
    pc::Write("\xB0\xB0");
  }
}

// Every dot on the straight line from (column, row) to (to_column, to_row), both ends included.
void PaintLine(int column, int row, int to_column, int to_row, bool set) {
  const int dx = to_column > column ? to_column - column : column - to_column;
  const int dy = to_row > row ? to_row - row : row - to_row;
  const int step_x = to_column > column ? 1 : -1;
  const int step_y = to_row > row ? 1 : -1;
  int error = dx - dy;
  for (;;) {
    GridCell(EditGrid, column, row) = set ? 1 : 0;
    WritePixelLook(static_cast<uint8_t>(column), static_cast<uint8_t>(row), set);
    if (column == to_column && row == to_row) return;
    const int doubled = 2 * error;
    if (doubled >= -dy) {
      error -= dy;
      column += step_x;
    }
    if (doubled <= dx) {
      error += dx;
      row += step_y;
    }
  }
}

// The dot under the mouse, and, while the same button goes on painting, the line to it from the
// dot painted last, so that a mouse faster than the loop leaves no gap.
void PaintPixel(uint8_t button) {
  uint8_t column = MouseCol / 2;
  uint8_t row = MouseRow - 1;
  if (!StrokeOpen) CloseStep();
  StrokeOpen = true;
  OpenStep();
  if (StrokeCol == 0 || StrokeButton != button) {
    StrokeCol = column;
    StrokeRow = row;
  }
  MOU_SCL(1);
  PaintLine(StrokeCol, StrokeRow, column, row, button == kLeftButton);
  StrokeCol = column;
  StrokeRow = row;
  StrokeButton = button;
  RefreshStatus();
  MOU_SCL(MouseCol);
  // A release ends the wait too, so that the stroke ends before the button can go down again
  // somewhere else, which would join the two.
  for (int poll = 0; poll < kPaintWaitPolls; ++poll) {
    if (MOU_COL() != MouseCol || MOU_ROW() != MouseRow || MOU_BTN() != button) break;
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
  bool painted = false;
  if (MouseCol >= 2 && MouseCol <= 17 && MouseRow >= 2 && MouseRow <= 17) {
    if (MOU_BTN() == kLeftButton) {
      PaintPixel(kLeftButton);
      painted = true;
    }
    if (MOU_BTN() == kRightButton) {
      PaintPixel(kRightButton);
      painted = true;
    }
  }
  // Off the grid the line breaks: coming back, the stroke goes on from where the pointer is.
  const uint8_t button = MOU_BTN();
  const bool held = button == kLeftButton || button == kRightButton;
  if (!painted || !held) StrokeCol = 0;
  if (StrokeOpen && !held) {
    CloseStep();
    StrokeOpen = false;
  }
}
