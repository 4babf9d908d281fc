#include "platform/fronts/script_front.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/internal/devices/screen_dump.h"
#include "platform/internal/devices/vga_renderer.h"
#include "platform/internal/host/png_image.h"
#include "platform/internal/machine.h"

namespace platform {
namespace {

bool WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out.flush());
}

// The whole script. Only a regular file is a script: a folder would read as an empty one, and a
// FIFO or a device could block or never end, so the open does not wait and nothing else is read.
std::string ReadScript(const std::string& path) {
  const std::string cannot = "cannot read the script " + path + ": ";
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw FrontError{cannot + std::strerror(errno), 2};
  struct stat st {};
  std::string text;
  std::string why;
  if (fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
  } else {
    // One byte past the limit tells a script that is too long, even one still growing.
    text.resize(kMaxScriptBytes + 1);
    size_t length = 0;
    ssize_t got = 0;
    while (length < text.size() &&
           (got = read(fd, text.data() + length, text.size() - length)) != 0) {
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) break;
      length += static_cast<size_t>(got);
    }
    if (got < 0) {
      why = std::strerror(errno);
    } else if (length > kMaxScriptBytes) {
      why = "a script may hold at most " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
    }
    text.resize(length);
  }
  close(fd);
  if (!why.empty()) throw FrontError{cannot + why, 2};
  return text;
}

}  // namespace

ScriptFront::ScriptFront(Machine& machine, const std::string& script_path)
    : machine_(machine), commands_(ParseScript(ReadScript(script_path), script_path)) {
  RunDueCommands();
}

void ScriptFront::RunDueCommands() {
  while (next_ < commands_.size() && now_ms_ >= wait_until_ms_) {
    const ScriptCommand& command = commands_[next_++];
    if (command.kind == ScriptCommand::Kind::kWait) {
      wait_until_ms_ = now_ms_ + static_cast<uint64_t>(command.a);
    } else {
      Run(command);
    }
  }
}

void ScriptFront::Run(const ScriptCommand& command) {
  MouseDriver& mouse = machine_.mouse();
  switch (command.kind) {
    case ScriptCommand::Kind::kKeys:
      for (KeyPair key : command.keys) machine_.keyboard().Push(key);
      break;
    case ScriptCommand::Kind::kMouse:
      mouse.HostMoved((command.a - 1) * 8, (command.b - 1) * 8);
      mouse_settles_at_ms_ = now_ms_ + kMouseSettleMs;
      break;
    case ScriptCommand::Kind::kButtonDown:
      mouse.HostButtons(static_cast<uint8_t>(mouse.buttons() | command.a));
      mouse_settles_at_ms_ = now_ms_ + kMouseSettleMs;
      break;
    case ScriptCommand::Kind::kButtonUp:
      mouse.HostButtons(static_cast<uint8_t>(mouse.buttons() & ~command.a));
      mouse_settles_at_ms_ = now_ms_ + kMouseSettleMs;
      break;
    case ScriptCommand::Kind::kDump:
      if (!WriteFile(command.path, ScreenDump(machine_.adapter(), mouse.column(), mouse.row()))) {
        std::fprintf(stderr, "script: cannot write the dump %s\n", command.path.c_str());
      }
      break;
    case ScriptCommand::Kind::kShot: {
      std::vector<uint32_t> pixels(kPictureWidth * kPictureHeight);
      RenderScreen(ViewOf(machine_.adapter(), &mouse), BlinkOnAt(now_ms_), pixels.data());
      std::string error;
      if (!WritePng(command.path, pixels.data(), kPictureWidth, kPictureHeight, error)) {
        std::fprintf(stderr, "script: %s\n", error.c_str());
      }
      break;
    }
    case ScriptCommand::Kind::kFont:
      if (!WriteFile(command.path, FontDump(machine_.adapter()))) {
        std::fprintf(stderr, "script: cannot write the font %s\n", command.path.c_str());
      }
      break;
    case ScriptCommand::Kind::kWait:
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
