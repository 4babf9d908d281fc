#pragma once
// The virtual PC: one adapter, its BIOS, the console, keyboard, mouse, speaker, DOS and the
// trace, with the front that connects them to the host. The programs reach the one running
// machine through the calls of platform/pc.h; tests build a fresh machine for every case.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/internal/bios/video_bios.h"
#include "platform/internal/devices/adapter.h"
#include "platform/internal/devices/console_font.h"
#include "platform/internal/devices/keyboard.h"
#include "platform/internal/devices/mouse_driver.h"
#include "platform/internal/devices/speaker.h"
#include "platform/internal/dos/console.h"
#include "platform/internal/dos/dos.h"
#include "platform/internal/front/front.h"
#include "platform/internal/front/front_error.h"
#include "platform/internal/internals.h"
#include "platform/internal/trace.h"

namespace platform {

// How a program meets the machine: Glyphcraft owns the screen and the input; RAMGLYPH's console
// is the host's standard output and it reads no input.
enum class ProgramKind { kInteractive, kCommandLine };

struct MachineSetup {
  ProgramKind kind = ProgramKind::kInteractive;
  std::string adapter_path;
  std::string trace_path;
  std::vector<std::string> arguments;  // the words after the program name
  ConsoleSetting console{ConsoleSetting::Kind::kOff, ""};  // GLYPHCRAFT_CONSOLE
};

// The end of the process: thrown by Halt and caught where the program was started, so that the
// fronts and tests always clean up.
struct ProcessExit {
  int code = 0;
};

class Machine;
using FrontFactory = std::function<std::unique_ptr<Front>(Machine&)>;

class Machine {
 public:
  Machine(const MachineSetup& setup, const FrontFactory& make_front);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  ProgramKind kind() const { return kind_; }
  Adapter& adapter() { return adapter_; }
  Trace& trace() { return trace_; }
  Keyboard& keyboard() { return keyboard_; }
  MouseDriver& mouse() { return mouse_; }
  VideoBios& bios() { return bios_; }
  Dos& dos() { return dos_; }
  Front& front() { return *front_; }
  Speaker& speaker() { return *speaker_; }
  Console& console() { return *console_; }
  const std::vector<std::string>& arguments() const { return arguments_; }

  // The process ends with `code`: the tone stops, the trace gets its last line, the front lets
  // the host have its terminal or window back.
  void Finish(int code);

 private:
  // Built in this order and torn down in the reverse: the front is made with the devices it feeds
  // already in place (the script front pushes its first keys while it is built), the console's
  // font is found on the front's terminal, the speaker and the console are made over the front
  // they talk to, and all three go before it does.
  ProgramKind kind_;
  std::vector<std::string> arguments_;
  Adapter adapter_;
  Trace trace_;
  Keyboard keyboard_;
  MouseDriver mouse_;
  VideoBios bios_;
  Dos dos_;
  std::unique_ptr<Front> front_;
  std::unique_ptr<ConsoleFont> console_font_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<Console> console_;
  bool finished_ = false;
};

// The running machine. Only valid inside a ScopedMachine.
Machine& machine();

// Makes `machine` the running one for the lifetime of the scope.
class ScopedMachine {
 public:
  explicit ScopedMachine(Machine& machine);
  ~ScopedMachine();
  ScopedMachine(const ScopedMachine&) = delete;
  ScopedMachine& operator=(const ScopedMachine&) = delete;

 private:
  Machine* previous_;
};

// The DOS command tail of `argv`: the arguments joined by blanks and split again at blanks, as
// DOS hands them to a program.
std::vector<std::string> CommandTailWords(int argc, char** argv);

}  // namespace platform
