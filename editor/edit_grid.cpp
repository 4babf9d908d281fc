#include "editor/edit_grid.h"

#include "editor/edit_history.h"
#include "editor/main_screen.h"
#include "fontcore/glyph.h"
#include "platform/pc.h"
#include "uikit/buttons.h"
#include "uikit/screen.h"

namespace {

constexpr char kClearLook[] = "\xB0\xB0";  // light shade
constexpr char kSetLook[] = "\xB1\xB1";    // medium shade

constexpr uint32_t kMouseCommandMs = 300;

bool IsSet(uint8_t column, uint8_t row) { return GridCell(EditGrid, column, row) != 0; }

void Toggle(uint8_t& cell) { cell = cell == 0 ? 1 : 0; }
void Toggle(bool& flag) { flag = !flag; }

// The commands that remake the whole pattern at once: like Flip without a button to flash.
void ReshapeGlyph(const GlyphGrid& shape) {
  SND_LO();
  BeginStep();
  EditGrid = shape;
  CloseStep();
  RedrawGrid();
}

// Draw and Erase: the mode toggles and the other goes off; a mode's button stays drawn pressed
// while it is on.
void ToggleMode(bool& mode, uint8_t button, bool& other_mode, uint8_t other_button,
                CommandForm form) {
  // A run ends here; the next starts with the mode effect of the key that turned a mode on.
  CloseStep();
  Toggle(mode);
  other_mode = false;
  TLC_PRT(other_button);
  if (mode) {
    TLC_PSH(button);
  } else {
    TLC_PRT(button);
  }
  if (form == CommandForm::kMouse) pc::Delay(kMouseCommandMs);
}

}  // namespace

void DrawGridBackground() {
  CLR_SET(8, 15);
  WorkText = std::string(16, '\xB0');
  for (uint8_t row = 2; row <= 17; ++row) TXT_PUT(2, row, WorkText);
}

void RedrawGrid() {
  SND_LO();
  DrawGridBackground();
  CLR_SET(8, 0);
  for (uint8_t row = 1; row <= kGlyphRows; ++row) {
    for (uint8_t column = 1; column <= kGlyphColumns; ++column) {
      if (!IsSet(column, row)) continue;
      pc::GotoXY(2 * column, row + 1);
      pc::Write(kSetLook);
    }
  }
  pc::GotoXY(1, 25);
  CLR_SET(14, 7);
  pc::WriteChar(' ');
  pc::WriteChar(CurrentCode);
}

void RefreshStatus() {
  pc::GotoXY(2 * PrevGridCol, PrevGridRow + 1);
  if (!IsSet(PrevGridCol, PrevGridRow)) {
    CLR_SET(8, 15);
    pc::Write(kClearLook);
  } else {
    CLR_SET(8, 0);
    pc::Write(kSetLook);
  }
  if (!IsSet(GridCol, GridRow)) {
    CLR_SET(1, 7);
  } else {
    CLR_SET(9, 1);
  }
  pc::GotoXY(2 * GridCol, GridRow + 1);
  pc::Write(kSetLook);
  pc::GotoXY(15, 25);
  CLR_SET(8, 7);
  pc::WriteNumber(GridCol, 2);
  pc::WriteChar('/');
  pc::WriteNumber(GridRow, 2);
  LoadCharShape(kPreviewCode, PackGlyph(EditGrid));
  pc::GotoXY(3, 25);
  CLR_SET(14, 7);
  pc::WriteChar(kPreviewCode);
  const char preview[] = {static_cast<char>(kPreviewCode), '\0'};
  const char current[] = {static_cast<char>(CurrentCode), '\0'};
  TXT_PUT(10, 25, preview);
  TXT_PUT(11, 25, current);
  CLR_SET(7, 0);
  TXT_PUT(39, 18, preview);
}

void ClearGlyph() {
  SND_LO();
  FlashButton(kClearButton);
  BeginStep();
  EditGrid.fill(0);
  CloseStep();
  DrawGridBackground();
}

void FlipGlyph() {
  SND_LO();
  FlashButton(kFlipButton);
  BeginStep();
  FlipGrid = EditGrid;
  for (int column = 1; column <= kGlyphColumns; ++column) {
    for (int row = 1; row <= kGlyphRows; ++row) {
      GridCell(EditGrid, column, row) = GridCell(FlipGrid, kGlyphColumns + 1 - column, row);
    }
  }
  CloseStep();
  RedrawGrid();
}

void CopyGlyph() {
  SND_LO();
  FlashButton(kCopyButton);
  ClipGrid = EditGrid;
}

void PasteGlyph() {
  SND_LO();
  FlashButton(kPasteButton);
  BeginStep();
  EditGrid = ClipGrid;
  CloseStep();
  RedrawGrid();
}

void TogglePixel(CommandForm form) {
  TLC_PSH(kSpaceButton);
  BeginStep();
  Toggle(GridCell(EditGrid, GridCol, GridRow));
  CloseStep();
  DrawMode = false;
  EraseMode = false;
  if (form == CommandForm::kMouse) pc::Delay(kMouseCommandMs);
  TLC_PRT(kSpaceButton);
  TLC_PRT(kDrawButton);
  TLC_PRT(kEraseButton);
}

void ToggleDrawMode(CommandForm form) {
  ToggleMode(DrawMode, kDrawButton, EraseMode, kEraseButton, form);
}

void ToggleEraseMode(CommandForm form) {
  ToggleMode(EraseMode, kEraseButton, DrawMode, kDrawButton, form);
}

void RollGlyph(int columns, int rows) {
  GlyphGrid rolled;
  for (int column = 1; column <= kGlyphColumns; ++column) {
    for (int row = 1; row <= kGlyphRows; ++row) {
      const int from_column = (column - 1 - columns + kGlyphColumns) % kGlyphColumns + 1;
      const int from_row = (row - 1 - rows + kGlyphRows) % kGlyphRows + 1;
      GridCell(rolled, column, row) = GridCell(EditGrid, from_column, from_row);
    }
  }
  ReshapeGlyph(rolled);
}

void InvertGlyph() {
  GlyphGrid inverted;
  for (int cell = 0; cell < kGlyphBytes; ++cell) inverted[cell] = EditGrid[cell] == 0 ? 1 : 0;
  ReshapeGlyph(inverted);
}

void MirrorGlyphUpsideDown() {
  GlyphGrid mirrored;
  for (int column = 1; column <= kGlyphColumns; ++column) {
    for (int row = 1; row <= kGlyphRows; ++row) {
      GridCell(mirrored, column, row) = GridCell(EditGrid, column, kGlyphRows + 1 - row);
    }
  }
  ReshapeGlyph(mirrored);
}

void FetchBuiltinGlyph() {
  const uint8_t* font = pc::RomFont8x16();
  RowBytes rows;
  for (int row = 0; row < kGlyphRows; ++row) rows[row] = font[kGlyphRows * CurrentCode + row];
  ReshapeGlyph(UnpackGlyph(rows));
}

void ApplyModeEffect(bool opens_step) {
  if (!DrawMode && !EraseMode) return;
  if (opens_step) OpenStep();
  if (DrawMode) GridCell(EditGrid, GridCol, GridRow) = 1;
  if (EraseMode) GridCell(EditGrid, GridCol, GridRow) = 0;
}
