#include "editor/edit_history.h"

#include "editor/edit_grid.h"
#include "fontcore/glyph.h"
#include "uikit/screen.h"

namespace {

RowBytes& RingEntry(GlyphHistory& history, int position) {
  return history.ring[(history.first + position) % kHistoryDepth];
}

// The oldest step goes when the ring is full.
void PushStep(GlyphHistory& history, const RowBytes& before) {
  history.redo_count = 0;
  if (history.undo_count == kHistoryDepth) {
    history.first = static_cast<uint16_t>((history.first + 1) % kHistoryDepth);
    --history.undo_count;
  }
  RingEntry(history, history.undo_count) = before;
  ++history.undo_count;
}

// The entry takes the pattern shown and gives the grid its own: what an undo takes, a redo gives
// back, and the other way round.
void ExchangeWithGrid(RowBytes& entry) {
  const RowBytes shown = PackGlyph(EditGrid);
  EditGrid = UnpackGlyph(entry);
  entry = shown;
  RedrawGrid();
}

}  // namespace

void OpenStep() {
  if (StepOpen) return;
  StepOpen = true;
  StepBefore = PackGlyph(EditGrid);
}

void CloseStep() {
  if (!StepOpen) return;
  StepOpen = false;
  if (PackGlyph(EditGrid) != StepBefore) PushStep(GlyphHistories[CurrentIndex], StepBefore);
}

void BeginStep() {
  CloseStep();
  OpenStep();
}

void RecordFontLoad(const std::array<GlyphGrid, FONT_COUNT>& records) {
  CloseStep();
  for (int slot = 1; slot <= FONT_COUNT; ++slot) {
    const RowBytes before = PackGlyph(slot == CurrentIndex ? EditGrid : *FontTable[slot]);
    if (PackGlyph(records[slot - 1]) != before) PushStep(GlyphHistories[slot], before);
  }
}

void UndoGlyph() {
  CloseStep();
  SND_LO();
  GlyphHistory& history = GlyphHistories[CurrentIndex];
  if (history.undo_count == 0) return;
  --history.undo_count;
  ++history.redo_count;
  ExchangeWithGrid(RingEntry(history, history.undo_count));
}

void RedoGlyph() {
  CloseStep();
  SND_LO();
  GlyphHistory& history = GlyphHistories[CurrentIndex];
  if (history.redo_count == 0) return;
  ExchangeWithGrid(RingEntry(history, history.undo_count));
  ++history.undo_count;
  --history.redo_count;
}
