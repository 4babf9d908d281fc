#include "editor/file_error.h"

#include <string>

#include "editor/keyboard_commands.h"
#include "platform/pc.h"
#include "uikit/dialogs.h"
#include "uikit/screen.h"

void ShowFileError(std::string_view action, std::string_view file_name, int error) {
  SND_HI();
  WIN_TTL(10, 13, 18, 62, 14, 4, 4, "double", 15, 4, " Error ");
  std::string message = "Cannot " + std::string(action) + " " + std::string(file_name) + ": " +
                        std::string(platform::DosErrorText(error));
  TXT_MID(11, 15, 4, message);
  TXT_MID(12, 14, 4, "Press any key");
  ReadWholeKey();
}
