#include "platform/fronts/script_parser.h"

#include <charconv>
#include <cstdio>

#include "platform/internal/devices/adapter.h"
#include "platform/internal/devices/key_table.h"
#include "platform/internal/front/front_error.h"

namespace platform {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool ParseNumber(std::string_view text, int low, int high, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// The two words of `text`, with a run of blanks between them.
bool SplitPair(std::string_view text, std::string_view& first, std::string_view& second) {
  size_t gap = text.find_first_of(kBlanks);
  if (gap == std::string_view::npos) return false;
  first = text.substr(0, gap);
  second = text.substr(text.find_first_not_of(kBlanks, gap));
  return true;
}

uint8_t ButtonBit(std::string_view name) {
  if (name == "left") return 1;
  if (name == "right") return 2;
  if (name == "middle") return 4;
  return 0;
}

// A word of the script as a message shows it: a CR, a NUL or a stray byte of a mark would
// otherwise be invisible or garble the terminal.
std::string Shown(std::string_view word) {
  std::string shown;
  for (char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string_view TrimmedRight(std::string_view text) {
  size_t last = text.find_last_not_of(kBlanks);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace

std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& script_path) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  std::vector<ScriptCommand> commands;
  for (int number = 1; !text.empty(); ++number) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t start = line.find_first_not_of(kBlanks);
    if (start == std::string_view::npos || line[start] == '#') continue;
    std::string_view rest = line.substr(start);
    size_t gap = rest.find_first_of(kBlanks);
    std::string_view verb = rest.substr(0, gap);
    // `type` takes the rest of the line as it is after its one separator, blanks and all.
    std::string_view text_to_type = gap == std::string_view::npos ? "" : rest.substr(gap + 1);
    size_t argument_start = rest.find_first_not_of(kBlanks, gap);
    std::string_view word = argument_start == std::string_view::npos
                                ? std::string_view()
                                : TrimmedRight(rest.substr(argument_start));
    auto fail = [&](const std::string& why) {
      throw FrontError{script_path + ":" + std::to_string(number) + ": " + why, 2};
    };
    ScriptCommand command;
    using Kind = ScriptCommand::Kind;
    if (verb == "key") {
      std::optional<KeyPair> pair = KeyPairForName(word);
      if (!pair) fail("unknown key name '" + Shown(word) + "'");
      command.keys.push_back(*pair);
    } else if (verb == "type") {
      if (!PairsForText(text_to_type, command.keys)) {
        fail("a character of this text cannot be typed");
      }
    } else if (verb == "code") {
      std::string_view first, second;
      int ascii = 0, scan = 0;
      if (!SplitPair(word, first, second) || !ParseNumber(first, 0, 255, ascii) ||
          !ParseNumber(second, 0, 255, scan)) {
        fail("code takes an ASCII code and a scan code, 0 to 255 each");
      }
      command.keys.push_back({static_cast<uint8_t>(ascii), static_cast<uint8_t>(scan)});
    } else if (verb == "mouse") {
      command.kind = Kind::kMouse;
      std::string_view first, second;
      if (!SplitPair(word, first, second) || !ParseNumber(first, 1, kScreenColumns, command.a) ||
          !ParseNumber(second, 1, kScreenRows, command.b)) {
        fail("mouse takes a column 1 to 80 and a row 1 to 25");
      }
    } else if (verb == "down" || verb == "up") {
      command.kind = verb == "down" ? Kind::kButtonDown : Kind::kButtonUp;
      command.a = ButtonBit(word);
      if (command.a == 0) fail("unknown mouse button '" + Shown(word) + "'");
    } else if (verb == "wait") {
      command.kind = Kind::kWait;
      if (!ParseNumber(word, 0, 1 << 30, command.a)) fail("wait takes a number of milliseconds");
    } else if (verb == "dump" || verb == "shot" || verb == "font") {
      command.kind = verb == "dump" ? Kind::kDump : verb == "shot" ? Kind::kShot : Kind::kFont;
      command.path = std::string(word);
      if (command.path.empty()) fail(std::string(verb) + " takes a file name");
    } else {
      fail("unknown command '" + Shown(verb) + "'");
    }
    commands.push_back(std::move(command));
  }
  return commands;
}

}  // namespace platform
