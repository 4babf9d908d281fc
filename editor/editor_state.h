#pragma once
// Glyphcraft's state: globals that live for the whole run, set up by InitEditor and read and
// written directly by every command and dialog. Between commands:
//   CurrentIndex = CurrentCode - 32 and CurrentCode = 47 * TableRow + TableCol - 15;
//   EditGrid belongs to slot CurrentIndex; at most one of DrawMode and EraseMode is on.
#include <array>
#include <cstdint>
#include <string>

#include "fontcore/font_file.h"
#include "fontcore/glyph.h"

// Slots 1 to FONT_COUNT, the font file's records: slot i holds code i + 32. Each a 128-byte heap
// block taken by the first InitEditor and never freed. Entry 0 is unused.
extern std::array<GlyphGrid*, FONT_COUNT + 1> FontTable;
extern GlyphGrid EditGrid;
extern GlyphGrid ClipGrid;
extern GlyphGrid FlipGrid;
extern uint8_t CurrentCode;
extern uint8_t CurrentIndex;
extern int16_t TableCol;
extern int16_t TableRow;
extern uint8_t GridCol;
extern uint8_t GridRow;
extern uint8_t PrevGridCol;
extern uint8_t PrevGridRow;
extern bool DrawMode;
extern bool EraseMode;
extern uint8_t MouseCol;
extern uint8_t MouseRow;
extern uint8_t LastKey;
extern std::string FontName;
extern std::string WorkText;
extern uint8_t StartRow;

// Each character's own undo and redo, kept since the start. A step is one change of the
// pattern: a toggle, a Draw or Erase run, a mouse stroke, a command on the whole pattern, a load.
inline constexpr int kHistoryDepth = 1024;
// A ring of patterns in row bytes: from ring[first] on, undo_count patterns as they were before
// each step, the oldest first, then redo_count as they were before each undo, the next redo
// first. The two counts never add up to more than the ring holds, since a new step drops the
// redo and an undo turns one entry into the other.
struct GlyphHistory {
  std::array<RowBytes, kHistoryDepth> ring;
  uint16_t first;
  uint16_t undo_count;
  uint16_t redo_count;
};
// Slots 1 to FONT_COUNT, as FontTable's.
extern std::array<GlyphHistory, FONT_COUNT + 1> GlyphHistories;
// A step under way on the current character (a run or a stroke goes on over many keys or passes)
// and its pattern before it began.
extern bool StepOpen;
extern RowBytes StepBefore;

// The held mouse button's stroke: one step from button down to button up. The dot it painted on
// the last pass (column 0 when that pass painted none) and with which button, so that the next
// dot joins it by a straight line.
extern bool StrokeOpen;
extern uint8_t StrokeCol;
extern uint8_t StrokeRow;
extern uint8_t StrokeButton;

// The load dialog's last search.
inline constexpr uint8_t LIST_MAX = 18;
// Entries 1 to FoundCount; later entries keep stale contents.
extern uint8_t FoundCount;
// The names as the directory search gave them (upper case, with ".SCR").
extern std::array<std::string, LIST_MAX + 1> FoundNames;
// " -  " and the name in lower case without its extension, padded to 17 cells when shown.
extern std::array<std::string, LIST_MAX + 1> ListLines;

// The twelve buttons of the main screen.
enum Button : uint8_t {
  kClearButton = 1,
  kFlipButton = 2,
  kSpaceButton = 3,
  kDrawButton = 4,
  kEraseButton = 5,
  kCopyButton = 6,
  kPasteButton = 7,
  kSaveButton = 8,
  kLoadButton = 9,
  kApplyButton = 10,
  kExitButton = 11,
  kResetButton = 12,
};
inline constexpr uint8_t kButtonCount = 12;

// Whether a command was started by a key or by the mouse; some wait only in the mouse form.
enum class CommandForm { kKeyboard, kMouse };

// Takes over the screen on display and sets every piece of state to its start value, the UI
// kit's buttons and mouse record among it, so that a test may start the editor again.
void InitEditor();
