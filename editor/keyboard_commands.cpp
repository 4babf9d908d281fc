#include "editor/keyboard_commands.h"

#include "editor/char_table.h"
#include "editor/edit_grid.h"
#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/font_upload.h"
#include "editor/load_dialog.h"
#include "editor/quit_dialog.h"
#include "editor/save_dialog.h"
#include "platform/pc.h"
#include "uikit/key_map.h"
#include "uikit/mouse.h"

namespace {

constexpr uint8_t kUndoKey = 26;  // Ctrl+Z
constexpr uint8_t kRedoKey = 25;  // Ctrl+Y

// Second codes 50 to 56 (Alt+M, Alt+comma …) have no command but select the current character
// again, like "5"; the cursor keys and every other second code move the grid cursor by the
// direction KEY_MAP gives.
void HandleExtendedKey() {
  LastKey = ReadUpperKey();
  switch (LastKey) {
    case 15:  // Shift+Tab
      UnmarkSelection();
      TableCol -= 6;
      break;
    case 60:  // F2
      SaveFont();
      break;
    case 61:  // F3
      LoadFont();
      break;
    case 63:  // F5
      ResetFont();
      break;
    case 64:  // F6
      ApplyFont();
      break;
    case 68:  // F10
      ConfirmQuit();
      break;
    case 152:  // Alt+Up
      RollGlyph(0, -1);
      break;
    case 160:  // Alt+Down
      RollGlyph(0, 1);
      break;
    case 155:  // Alt+Left
      RollGlyph(-1, 0);
      break;
    case 157:  // Alt+Right
      RollGlyph(1, 0);
      break;
    default:
      break;
  }
  switch (KEY_MAP(LastKey)) {
    case 8:
      --GridRow;
      break;
    case 2:
      ++GridRow;
      break;
    case 4:
      --GridCol;
      break;
    case 6:
      ++GridCol;
      break;
    case 7:
      --GridCol;
      --GridRow;
      break;
    case 9:
      ++GridCol;
      --GridRow;
      break;
    case 1:
      --GridCol;
      ++GridRow;
      break;
    case 3:
      ++GridCol;
      ++GridRow;
      break;
    default:
      break;
  }
}

void HandleKey() {
  switch (LastKey) {
    case 9:  // Tab
      UnmarkSelection();
      TableCol += 6;
      break;
    case kRedoKey:
      RedoGlyph();
      break;
    case kUndoKey:
      UndoGlyph();
      break;
    case ' ':
      TogglePixel(CommandForm::kKeyboard);
      break;
    case '2':
      UnmarkSelection();
      ++TableRow;
      break;
    case '4':
      UnmarkSelection();
      --TableCol;
      break;
    case '6':
      UnmarkSelection();
      ++TableCol;
      break;
    case '8':
      UnmarkSelection();
      --TableRow;
      break;
    case 'B':
      FetchBuiltinGlyph();
      break;
    case 'C':
      CopyGlyph();
      break;
    case 'D':
      ToggleDrawMode(CommandForm::kKeyboard);
      break;
    case 'E':
      ToggleEraseMode(CommandForm::kKeyboard);
      break;
    case 'F':
      FlipGlyph();
      break;
    case 'I':
      InvertGlyph();
      break;
    case 'P':
      PasteGlyph();
      break;
    case 'R':
      ClearGlyph();
      break;
    case 'S':
      ResetFont();
      break;
    case 'V':
      MirrorGlyphUpsideDown();
      break;
    case 0:
      HandleExtendedKey();
      break;
    default:
      break;
  }
}

void WrapGridCursor() {
  if (GridCol == 0) {
    GridCol = 8;
  } else if (GridCol >= 9) {
    GridCol -= 8;
  }
  if (GridRow == 0) {
    GridRow = 16;
  } else if (GridRow == 17) {
    GridRow = 1;
  }
}

// "2" to "8", Tab, Ctrl+O and Shift+Tab, and the second codes among them.
bool SelectsCharacter(uint8_t key) { return (key >= '2' && key <= '8') || key == 9 || key == 15; }

}  // namespace

uint8_t ReadUpperKey() {
  uint8_t code = pc::ReadKey();
  return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 32) : code;
}

uint8_t ReadWholeKey() {
  uint8_t code = ReadUpperKey();
  if (code == 0) pc::ReadKey();
  return code;
}

void PollKeyboard() {
  if (!pc::KeyPressed()) return;
  PrevGridCol = GridCol;
  PrevGridRow = GridRow;
  LastKey = ReadUpperKey();
  const bool moves_history = LastKey == kUndoKey || LastKey == kRedoKey;
  HandleKey();
  WrapGridCursor();
  ApplyModeEffect(!moves_history);
  if (SelectsCharacter(LastKey)) KeyboardSelectionStep();
  RefreshStatus();
  uint16_t column = MOU_COL();
  uint16_t row = MOU_ROW();
  MOU_SET(column, row);
  MOU_SHW();
}
