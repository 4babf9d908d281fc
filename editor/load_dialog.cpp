#include "editor/load_dialog.h"

#include <array>

#include "editor/edit_grid.h"
#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/file_error.h"
#include "editor/keyboard_commands.h"
#include "editor/main_screen.h"
#include "fontcore/font_file.h"
#include "platform/pc.h"
#include "uikit/dialogs.h"
#include "uikit/frames.h"
#include "uikit/key_map.h"
#include "uikit/screen.h"

namespace {

constexpr uint8_t kEveryAttribute = 0x3F;
constexpr size_t kLineWidth = 17;

// The first 18 entries of "*.SCR" in the order the directory gives them.
void BuildFontList() {
  FoundCount = 0;
  platform::SearchRec entry;
  int result = pc::FindFirst("*.SCR", kEveryAttribute, entry);
  while (result == platform::dos_error::kNone && FoundCount < LIST_MAX) {
    ++FoundCount;
    FoundNames[FoundCount] = entry.name;
    std::string line = " -  " + STR_LOW(entry.name);
    line.resize(line.size() - 4);
    ListLines[FoundCount] = line;
    result = pc::FindNext(entry);
  }
}

// All 94 records come into a buffer of their own first, so that a file that cannot be read
// whole leaves the font table and FontName as they were.
void ReadFont(const std::string& file_name) {
  std::array<GlyphGrid, FONT_COUNT> records;
  platform::DosFile file;
  int error = OpenFontFile(file_name, file);
  for (int slot = 1; slot <= FONT_COUNT && error == platform::dos_error::kNone; ++slot) {
    ShowProgress(slot);
    error = ReadFontRecord(file, records[slot - 1]);
  }
  ClearProgress();
  int close_error = CloseFontFile(file);
  if (error == platform::dos_error::kNone) error = close_error;
  if (error != platform::dos_error::kNone) {
    ShowFileError("load", file_name, error);
    SCR_RS1();
    return;
  }
  FontName = file_name.substr(0, file_name.size() - 4);
  ShowFontName();
  RecordFontLoad(records);
  for (int slot = 1; slot <= FONT_COUNT; ++slot) *FontTable[slot] = records[slot - 1];
  EditGrid = *FontTable[CurrentIndex];
  RedrawGrid();
}

}  // namespace

void LoadFont() {
  SND_LO();
  FlashButton(kLoadButton);
  do {
    BuildFontList();
    WorkText = PickFontFile();
  } while (WorkText == kDeleteMarker && FoundCount != 0);
  if (WorkText != kEscapeMarker && FoundCount != 0) ReadFont(WorkText);
  SND_LO();
}

std::string PickFontFile() {
  bool deleted = false;
  SCR_SV1();
  WIN_TTL(2, 23, 4, 22, 7, 1, 1, "double", 15, 1, " Load font ");
  TXT_CLR(5, 3, 14, 1, " d - delete font");
  HLN_PRT(5, 21, 4, 7, 1, "single");
  TXT_CLR(4, 4, 7, 1, "\xC7");
  TXT_CLR(22, 4, 7, 1, "\xB6");
  std::string answer;
  if (FoundCount == 0) {
    TXT_CLR(5, 5, 11, 1, " 0 files found !");
    ReadWholeKey();
    answer = kNoFilesMarker;
  } else {
    CLR_SET(11, 1);
    for (uint8_t i = 1; i <= FoundCount; ++i) {
      if (ListLines[i].size() < kLineWidth) ListLines[i].resize(kLineWidth, ' ');
    }
    for (uint8_t i = 1; i <= FoundCount; ++i) TXT_PUT(5, 4 + i, ListLines[i]);
    int selection = 1;
    TXT_CLR(5, 5, 0, 3, ListLines[1]);
    uint8_t key = 0;
    do {
      key = ReadUpperKey();
      int previous = selection;
      if (key == ' ') {
        ++selection;
      } else if (key == 'D') {
        ConfirmDelete(static_cast<uint8_t>(selection));
        deleted = true;
      } else if (key == 0) {
        // The second code is the key of this pass from here on.
        key = pc::ReadKey();
        switch (KEY_MAP(key)) {
          case 8:
          case 4:
            --selection;
            break;
          case 2:
          case 6:
            ++selection;
            break;
          case 7:
          case 9:
            selection = 1;
            break;
          case 1:
          case 3:
            selection = FoundCount;
            break;
          default:
            break;
        }
      }
      if (selection == 0) selection = FoundCount;
      if (selection == FoundCount + 1) selection = 1;
      TXT_CLR(5, static_cast<uint8_t>(4 + previous), 11, 1, ListLines[previous]);
      TXT_CLR(5, static_cast<uint8_t>(4 + selection), 0, 3, ListLines[selection]);
    } while (key != 13 && key != 27 && !deleted);
    if (key == 27) {
      answer = kEscapeMarker;
    } else if (deleted) {
      answer = kDeleteMarker;
    } else {
      answer = FoundNames[selection];
    }
  }
  SCR_RS1();
  return answer;
}

void ConfirmDelete(uint8_t index) {
  SND_LO();
  TXT_CLR(5, 3, 12, 1, " Are you sure ? ");
  uint8_t key = ReadWholeKey();
  if (key != 'Y' && key != 'A') return;
  // The three steps are made with the error stop off; a failure is only noted, and the steps
  // after it are not made, so a file that cannot be opened for writing is never deleted.
  platform::DosFile file;
  bool failed = pc::FileOpen(FoundNames[index], platform::OpenMode::kReadWrite, file) != 0;
  failed = failed || pc::FileErase(FoundNames[index]) != 0;
  failed = pc::FileClose(file) != 0 || failed;
  if (!failed) return;
  for (int i = 0; i < 5; ++i) SND_HI();
  SND_LO();
  SND_HI();
}
