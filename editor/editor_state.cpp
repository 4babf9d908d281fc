#include "editor/editor_state.h"

#include <new>

#include "platform/pc.h"
#include "uikit/buttons.h"
#include "uikit/mouse.h"
#include "uikit/screen.h"

std::array<GlyphGrid*, FONT_COUNT + 1> FontTable{};
GlyphGrid EditGrid{};
GlyphGrid ClipGrid{};
GlyphGrid FlipGrid{};
uint8_t CurrentCode = 'A';
uint8_t CurrentIndex = 'A' - 32;
int16_t TableCol = 33;
int16_t TableRow = 1;
uint8_t GridCol = 4;
uint8_t GridRow = 8;
uint8_t PrevGridCol = 4;
uint8_t PrevGridRow = 8;
bool DrawMode = false;
bool EraseMode = false;
uint8_t MouseCol = 1;
uint8_t MouseRow = 1;
uint8_t LastKey = 0;
std::string FontName;
std::string WorkText;
uint8_t StartRow = 1;
uint8_t FoundCount = 0;
std::array<std::string, LIST_MAX + 1> FoundNames;
std::array<std::string, LIST_MAX + 1> ListLines;
std::array<GlyphHistory, FONT_COUNT + 1> GlyphHistories{};
bool StepOpen = false;
RowBytes StepBefore{};
bool StrokeOpen = false;
uint8_t StrokeCol = 0;
uint8_t StrokeRow = 0;
uint8_t StrokeButton = 0;

void InitEditor() {
  // Ctrl-Break never stops a program on this machine: it arrives as the key 0/0, like Ctrl-C
  // as the code 3, and neither has a command.
  SCR_SV3();
  StartRow = pc::WhereY();
  CUR_OFF();
  SND_CLK();
  ClearButtonTable();
  ClearExchangeRecord();
  EditGrid.fill(0);
  ClipGrid.fill(0);
  FlipGrid.fill(0);
  for (int slot = 1; slot <= FONT_COUNT; ++slot) {
    if (FontTable[slot] == nullptr) FontTable[slot] = new (pc::GetMem(sizeof(GlyphGrid))) GlyphGrid;
  }
  for (int slot = 1; slot <= FONT_COUNT; ++slot) *FontTable[slot] = EditGrid;
  DrawMode = false;
  EraseMode = false;
  CurrentCode = 'A';
  CurrentIndex = CurrentCode - 32;
  FontName = "NONAME";
  GridCol = 4;
  PrevGridCol = 4;
  GridRow = 8;
  PrevGridRow = 8;
  MouseCol = 1;
  MouseRow = 1;
  TableCol = 33;
  TableRow = 1;
  LastKey = 0;
  WorkText.clear();
  FoundCount = 0;
  FoundNames.fill({});
  ListLines.fill({});
  for (GlyphHistory& history : GlyphHistories) {
    history.first = 0;
    history.undo_count = 0;
    history.redo_count = 0;
  }
  StepOpen = false;
  StrokeOpen = false;
  StrokeCol = 0;
  StrokeRow = 0;
  StrokeButton = 0;
}
