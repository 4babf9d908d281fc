#pragma once
// The script front's language: one command a line, read from the script's text alone, so that
// any bytes can be checked without a machine to run them on.
#include <string>
#include <string_view>
#include <vector>

#include "platform/internal/devices/keyboard.h"

namespace platform {

struct ScriptCommand {
  enum class Kind { kKeys, kMouse, kButtonDown, kButtonUp, kWait, kDump, kShot, kFont };
  Kind kind = Kind::kKeys;
  std::vector<KeyPair> keys;  // kKeys: the pairs in order
  int a = 0, b = 0;           // kMouse: column and row from 1; buttons: the bit; kWait: ms
  std::string path;           // kDump, kShot, kFont
};

// The commands of a whole script. A leading UTF-8 byte-order mark, a CR before each LF, and any
// run of spaces and tabs before a command and between its words are taken; `type` takes the
// rest of the line after the one space or tab that follows it, as it is. A wrong line is a
// FrontError (exit code 2) that starts with `script_path:LINE: ` and shows bytes that do not
// print as escapes (\r, \t, \xHH).
std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& script_path);

}  // namespace platform
