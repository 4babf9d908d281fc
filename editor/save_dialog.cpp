#include "editor/save_dialog.h"

#include <algorithm>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/file_error.h"
#include "editor/main_screen.h"
#include "fontcore/font_file.h"
#include "platform/pc.h"
#include "uikit/dialogs.h"
#include "uikit/line_editor.h"
#include "uikit/screen.h"

namespace {

constexpr std::string_view kExtension = "SCR";
// The font that Overwrite replaces is kept under this extension, one generation.
constexpr std::string_view kBackupExtension = "BAK";
constexpr uint8_t kNameLength = 8;
// The answers of both choice bars.
constexpr uint8_t kSave = 1;
constexpr uint8_t kNewName = 3;

std::string FileNameOf(const std::string& name) { return name + "." + std::string(kExtension); }

std::string Blanks(size_t count) { return std::string(count, ' '); }

// The warning when the file exists, and the choice bar; returns the bar's answer.
uint8_t AskHowToSave(bool exists) {
  if (exists) {
    TXT_CLR(28, 12, 0, 3, Blanks(25));
    TXT_CLR(30, 10, 14, 3, "The File allready EXIST ! ");
    SND_HI();
    TXT_CLR(26, 12, 0, 3, Blanks(34));
    pc::GotoXY(24, 12);
    uint8_t answer = CHO_BAR(15, 7, 0, 3, 1, " Overwrite ", " Cancel ", " New name ", "", "", "");
    TXT_CLR(30, 10, 0, 3, Blanks(26));
    TXT_CLR(25, 12, 0, 3, Blanks(34));
    return answer;
  }
  // This bar stays on screen while a new name is typed.
  TXT_CLR(25, 12, 0, 3, Blanks(34));
  pc::GotoXY(27, 12);
  return CHO_BAR(15, 7, 0, 3, 1, " Save ", " Cancel ", " New name ", "", "", "");
}

// The 94 records go to a new file that takes the place of the old one only when all of it is
// on the disk; until then FontName, its field and the font table stay as they were, so a failure
// is told over the editor as it was. Over an existing file, the old font is first copied to
// NAME.BAK, itself by a replacement: a backup that cannot be made stops the save, and either
// way both files are whole.
void WriteFont(const std::string& name, bool overwriting) {
  SCR_RS1();
  std::string file_name = FileNameOf(name);
  platform::DosFile file;
  int error = pc::FileCreateReplacement(file_name, file);
  for (int slot = 1; slot <= FONT_COUNT && error == platform::dos_error::kNone; ++slot) {
    ShowProgress(slot);
    // The current character's edits since it became current are part of the file.
    error = WriteFontRecord(file, slot == CurrentIndex ? EditGrid : *FontTable[slot]);
  }
  ClearProgress();
  if (error == platform::dos_error::kNone && overwriting) {
    error = pc::FileCopy(file_name, name + "." + std::string(kBackupExtension));
  }
  if (error == platform::dos_error::kNone) {
    error = pc::FileCommitReplacement(file);
  } else {
    CloseFontFile(file);
  }
  if (error != platform::dos_error::kNone) {
    ShowFileError("save", file_name, error);
    return;
  }
  FontName = name;
  ShowFontName();
  *FontTable[CurrentIndex] = EditGrid;
}

}  // namespace

void StripLeadingBlanks(std::string& text) {
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
}

void FilterNameChars(std::string& text) {
  std::erase_if(text, [](char c) {
    unsigned char code = static_cast<unsigned char>(c);
    return !((code >= '0' && code <= '9') || (code >= 64 && code <= 122));
  });
}

void SaveFont() {
  SND_LO();
  FlashButton(kSaveButton);
  SCR_SV1();
  WIN_TTL(5, 13, 20, 60, 0, 3, 3, "double", 14, 3, " Save font ");
  TXT_CLR(32, 6, 0, 3, "Save your font as");
  TXT_CLR(42, 8, 15, 3, "[." + std::string(kExtension) + "]");
  TXT_CLR(28, 12, 0, 3, "Save   Cancel   New name ");
  uint8_t answer = kChoiceEscape;
  bool exists = false;
  for (;;) {
    // Every name entry starts again from the font's name.
    CLR_SET(15, 2);
    pc::GotoXY(34, 8);
    WorkText = LIN_EDT(kNameLength, FontName);
    StripLeadingBlanks(WorkText);
    FilterNameChars(WorkText);
    // Esc answers "STOP", so a typed STOP cancels as well.
    if (WorkText == "STOP" || WorkText.empty()) {
      answer = kChoiceEscape;
      break;
    }
    exists = FIL_EXI(FileNameOf(WorkText));
    answer = AskHowToSave(exists);
    if (answer != kNewName) break;
  }
  if (answer == kSave) WriteFont(WorkText, exists);
  SND_LO();
  SCR_RS1();
  ShowFontName();
}
