#include "editor/char_table.h"

#include "editor/edit_grid.h"
#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "platform/pc.h"
#include "uikit/buttons.h"
#include "uikit/mouse.h"
#include "uikit/screen.h"

namespace {

constexpr int16_t kTableColumns = 47;
constexpr uint32_t kPickMs = 100;

uint8_t CodeAtTablePosition() { return static_cast<uint8_t>(47 * TableRow + TableCol - 15); }

void WriteSelection(uint8_t foreground, uint8_t background) {
  pc::GotoXY(static_cast<uint8_t>(TableCol + 31), static_cast<uint8_t>(TableRow + 1));
  CLR_SET(foreground, background);
  pc::WriteChar(CodeAtTablePosition());
}

}  // namespace

void MarkSelection() { WriteSelection(4, 3); }

void UnmarkSelection() { WriteSelection(0, 7); }

void SelectCharacter() {
  CloseStep();
  *FontTable[CurrentIndex] = EditGrid;
  CurrentCode = CodeAtTablePosition();
  CurrentIndex = CurrentCode - 32;
  EditGrid = *FontTable[CurrentIndex];
  RedrawGrid();
}

void KeyboardSelectionStep() {
  // The 94 characters form one ring in code order; the two rows a ring of two. A step of 6
  // past an end lands on the end column of the other row, without carrying the rest over.
  if (TableRow == 0) {
    TableRow = 2;
  } else if (TableRow == 3) {
    TableRow = 1;
  }
  if (TableCol <= 0 && TableRow == 1) {
    TableCol = kTableColumns;
    TableRow = 2;
  } else if (TableCol <= 0 && TableRow == 2) {
    TableCol = kTableColumns;
    TableRow = 1;
  }
  if (TableCol >= kTableColumns + 1 && TableRow == 1) {
    TableCol = 1;
    TableRow = 2;
  } else if (TableCol >= kTableColumns + 1 && TableRow == 2) {
    TableCol = 1;
    TableRow = 1;
  }
  if (DrawMode) {
    DrawMode = false;
    TLC_PRT(kDrawButton);
  }
  if (EraseMode) {
    EraseMode = false;
    TLC_PRT(kEraseButton);
  }
  MarkSelection();
  SelectCharacter();
}

void MousePick() {
  UnmarkSelection();
  TableRow = MouseRow - 1;
  TableCol = MouseCol - 31;
  MOU_SRW(1);
  MarkSelection();
  MOU_SRW(MouseRow);
  SelectCharacter();
  RefreshStatus();
  pc::Delay(kPickMs);
}
