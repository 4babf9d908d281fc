#include "editor/font_upload.h"

#include "editor/char_table.h"
#include "editor/editor_state.h"
#include "editor/main_screen.h"
#include "fontcore/glyph.h"
#include "platform/pc.h"
#include "uikit/mouse.h"
#include "uikit/screen.h"

void ApplyFont() {
  FlashButton(kApplyButton);
  SND_LO();
  *FontTable[CurrentIndex] = EditGrid;
  // EditGrid is the one buffer of the upload and gets the current glyph back afterwards.
  for (int slot = 1; slot <= FONT_COUNT; ++slot) {
    EditGrid = *FontTable[slot];
    LoadCharShape(static_cast<uint8_t>(slot + 32), PackGlyph(EditGrid));
  }
  EditGrid = *FontTable[CurrentIndex];
}

void ResetFont() {
  FlashButton(kResetButton);
  pc::TextMode();
  DrawMainScreen();
  CUR_OFF();
  MarkSelection();
  uint16_t column = MOU_COL();
  uint16_t row = MOU_ROW();
  MOU_SET(column, row);
  MOU_SHW();
}
