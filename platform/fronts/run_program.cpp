#include "platform/fronts/run_program.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fronts/host_sound.h"
#include "platform/fronts/plain_front.h"
#include "platform/fronts/script_front.h"
#if GLYPHCRAFT_WINDOW_FRONT
#include "platform/fronts/window_front.h"
#endif
#if GLYPHCRAFT_TERMINAL_FRONT
#include <unistd.h>

#include "platform/fronts/terminal_front.h"
#endif

namespace platform {
namespace {

#if GLYPHCRAFT_WINDOW_FRONT
bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}
#endif

// What a full-screen program needs when no front is asked for: what this build's fronts run on.
std::string FrontsNeed() {
#if GLYPHCRAFT_WINDOW_FRONT && GLYPHCRAFT_TERMINAL_FRONT
  return "a display for its window (DISPLAY or WAYLAND_DISPLAY) or a terminal as standard input and "
         "output";
#elif GLYPHCRAFT_WINDOW_FRONT
  return "a display for its window (DISPLAY or WAYLAND_DISPLAY)";
#elif GLYPHCRAFT_TERMINAL_FRONT
  return "a terminal as standard input and output";
#else
  return "a script, this build having neither the window nor the terminal front";
#endif
}

}  // namespace

std::unique_ptr<Front> SelectFront(Machine& machine, ProgramKind kind) {
  const char* setting = std::getenv("GLYPHCRAFT_FRONT");
  std::string front = setting != nullptr ? setting : "";
  if (front.rfind("script:", 0) == 0) {
    SoundSettingOn();  // silent in virtual time, but a bad setting is told on every front
    return std::make_unique<ScriptFront>(machine, front.substr(7));
  }
  if (!front.empty() && front != "window" && front != "terminal") {
    throw FrontError{"GLYPHCRAFT_FRONT=" + front + ": expected window, terminal or script:PATH", 2};
  }
  // A command-line program takes only its time and sound from the front.
  if (kind == ProgramKind::kCommandLine) return std::make_unique<PlainFront>(OpenHostSound());
#if GLYPHCRAFT_TERMINAL_FRONT
  [[maybe_unused]] const bool in_terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
#else
  [[maybe_unused]] const bool in_terminal = false;
#endif
#if GLYPHCRAFT_WINDOW_FRONT
  if (front == "window" || (front.empty() && DisplayAvailable())) {
    try {
      return std::make_unique<WindowFront>(machine, OpenHostSound());
    } catch (const FrontError&) {
      // Unasked for, a display that does not answer (a stale DISPLAY over SSH) is no display.
      if (!front.empty() || !in_terminal) throw;
    }
  }
#endif
#if GLYPHCRAFT_TERMINAL_FRONT
  if (front == "terminal" || (front.empty() && in_terminal)) {
    return std::make_unique<TerminalFront>(machine, OpenHostSound());
  }
#endif
  if (!front.empty()) throw FrontError{"the " + front + " front is not part of this build", 1};
  throw FrontError{
      "needs " + FrontsNeed() + "; GLYPHCRAFT_FRONT=window|terminal|script:PATH chooses the front",
      1};
}

int RunProgram(const char* program_name, ProgramKind kind, int argc, char** argv, void (*body)()) {
  MachineSetup setup;
  setup.kind = kind;
  const char* trace = std::getenv("GLYPHCRAFT_TRACE");
  setup.trace_path = trace != nullptr ? trace : "";
  setup.arguments = CommandTailWords(argc, argv);
  try {
    setup.console = ParseConsoleSetting(std::getenv("GLYPHCRAFT_CONSOLE"));
    Machine machine(setup, [kind](Machine& m) { return SelectFront(m, kind); });
    ScopedMachine running(machine);
    int code = 0;
    try {
      body();
    } catch (const ProcessExit& exit) {
      code = exit.code;
    }
    machine.Finish(code);
    return code;
  } catch (const FrontError& error) {
    std::fprintf(stderr, "%s: %s\n", program_name, error.message.c_str());
    return error.exit_code;
  } catch (const AdapterError& error) {
    std::fprintf(stderr, "%s: %s\n", program_name, error.message.c_str());
    return 1;
  }
}

}  // namespace platform
