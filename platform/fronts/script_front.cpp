#include "platform/fronts/script_front.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/key_table.h"
#include "platform/machine.h"
#include "platform/png_image.h"
#include "platform/screen_dump.h"
#include "platform/vga_renderer.h"

namespace platform {
namespace {

bool ParseNumber(std::string_view text, int low, int high, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

uint8_t ButtonBit(std::string_view name) {
  if (name == "left") return 1;
  if (name == "right") return 2;
  if (name == "middle") return 4;
  return 0;
}

bool WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

ScriptFront::ScriptFront(Machine& machine, const std::string& script_path) : machine_(machine) {
  // A folder opens as a stream that reads nothing: it would pass for an empty script.
  std::ifstream in(script_path, std::ios::binary);
  if (!in || std::filesystem::is_directory(script_path)) {
    throw FrontError{"cannot read the script " + script_path, 2};
  }
  std::stringstream text;
  text << in.rdbuf();
  Parse(text.str(), script_path);
  RunDueCommands();
}

void ScriptFront::Parse(const std::string& text, const std::string& script_path) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    std::string_view rest = std::string_view(line).substr(start);
    size_t space = rest.find(' ');
    std::string_view verb = rest.substr(0, space);
    std::string_view argument = space == std::string_view::npos ? "" : rest.substr(space + 1);
    std::string_view word = argument.substr(0, argument.find_last_not_of(" \t") + 1);
    auto fail = [&](const std::string& why) {
      throw FrontError{script_path + ":" + std::to_string(number) + ": " + why, 2};
    };
    Command command;
    if (verb == "key") {
      std::optional<KeyPair> pair = KeyPairForName(word);
      if (!pair) fail("unknown key name '" + std::string(word) + "'");
      command.keys.push_back(*pair);
    } else if (verb == "type") {
      if (!PairsForText(argument, command.keys)) fail("a character of this text cannot be typed");
    } else if (verb == "code") {
      size_t gap = word.find(' ');
      int ascii = 0, scan = 0;
      if (gap == std::string_view::npos || !ParseNumber(word.substr(0, gap), 0, 255, ascii) ||
          !ParseNumber(word.substr(gap + 1), 0, 255, scan)) {
        fail("code takes an ASCII code and a scan code, 0 to 255 each");
      }
      command.keys.push_back({static_cast<uint8_t>(ascii), static_cast<uint8_t>(scan)});
    } else if (verb == "mouse") {
      command.kind = Command::Kind::kMouse;
      size_t gap = word.find(' ');
      if (gap == std::string_view::npos || !ParseNumber(word.substr(0, gap), 1, 80, command.a) ||
          !ParseNumber(word.substr(gap + 1), 1, 25, command.b)) {
        fail("mouse takes a column 1 to 80 and a row 1 to 25");
      }
    } else if (verb == "down" || verb == "up") {
      command.kind = verb == "down" ? Command::Kind::kButtonDown : Command::Kind::kButtonUp;
      command.a = ButtonBit(word);
      if (command.a == 0) fail("unknown mouse button '" + std::string(word) + "'");
    } else if (verb == "wait") {
      command.kind = Command::Kind::kWait;
      if (!ParseNumber(word, 0, 1 << 30, command.a)) fail("wait takes a number of milliseconds");
    } else if (verb == "dump" || verb == "shot" || verb == "font") {
      command.kind = verb == "dump"   ? Command::Kind::kDump
                     : verb == "shot" ? Command::Kind::kShot
                                      : Command::Kind::kFont;
      command.path = std::string(word);
      if (command.path.empty()) fail(std::string(verb) + " takes a file name");
    } else {
      fail("unknown command '" + std::string(verb) + "'");
    }
    commands_.push_back(std::move(command));
  }
}

void ScriptFront::RunDueCommands() {
  while (next_ < commands_.size() && now_ms_ >= wait_until_ms_) {
    const Command& command = commands_[next_++];
    if (command.kind == Command::Kind::kWait) {
      wait_until_ms_ = now_ms_ + static_cast<uint64_t>(command.a);
    } else {
      Run(command);
    }
  }
}

void ScriptFront::Run(const Command& command) {
  MouseDriver& mouse = machine_.mouse();
  switch (command.kind) {
    case Command::Kind::kKeys:
      for (KeyPair key : command.keys) machine_.keyboard().Push(key);
      break;
    case Command::Kind::kMouse:
      mouse.HostMoved((command.a - 1) * 8, (command.b - 1) * 8);
      mouse_settles_at_ms_ = now_ms_ + kMouseSettleMs;
      break;
    case Command::Kind::kButtonDown:
      mouse.HostButtons(static_cast<uint8_t>(mouse.buttons() | command.a));
      mouse_settles_at_ms_ = now_ms_ + kMouseSettleMs;
      break;
    case Command::Kind::kButtonUp:
      mouse.HostButtons(static_cast<uint8_t>(mouse.buttons() & ~command.a));
      mouse_settles_at_ms_ = now_ms_ + kMouseSettleMs;
      break;
    case Command::Kind::kDump:
      if (!WriteFile(command.path, ScreenDump(machine_.adapter(), mouse.column(), mouse.row()))) {
        std::fprintf(stderr, "script: cannot write the dump %s\n", command.path.c_str());
      }
      break;
    case Command::Kind::kShot: {
      std::vector<uint32_t> pixels(kPictureWidth * kPictureHeight);
      RenderScreen(ViewOf(machine_.adapter(), &mouse), BlinkOnAt(now_ms_), pixels.data());
      std::string error;
      if (!WritePng(command.path, pixels.data(), kPictureWidth, kPictureHeight, error)) {
        std::fprintf(stderr, "script: %s\n", error.c_str());
      }
      break;
    }
    case Command::Kind::kFont:
      if (!WriteFile(command.path, FontDump(machine_.adapter()))) {
        std::fprintf(stderr, "script: cannot write the font %s\n", command.path.c_str());
      }
      break;
    case Command::Kind::kWait:
      break;
  }
}

void ScriptFront::Advance(uint64_t ms) {
  uint64_t target = now_ms_ + ms;
  while (next_ < commands_.size() && wait_until_ms_ > now_ms_ && wait_until_ms_ <= target) {
    now_ms_ = wait_until_ms_;
    RunDueCommands();
  }
  now_ms_ = target;
  RunDueCommands();
}

void ScriptFront::PollFoundNothing() {
  // Keys still in the buffer and a mouse that has just changed are something left to give.
  if (Done() && !machine_.keyboard().HasQueued() && !MouseSettling()) {
    throw ProcessExit{kScriptDoneExitCode};
  }
  Advance(1);
}

void ScriptFront::WaitForInput(uint32_t timeout_ms) {
  if (machine_.keyboard().KeyPressed()) return;
  if (Done() && !MouseSettling()) throw ProcessExit{kScriptDoneExitCode};
  uint64_t until = wait_until_ms_ > now_ms_ ? wait_until_ms_ : now_ms_ + 1;
  Advance(std::min<uint64_t>(until - now_ms_, timeout_ms));
}

void ScriptFront::HostText(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace platform
