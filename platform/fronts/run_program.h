#pragma once
// Where a program starts: the machine is built with the front that GLYPHCRAFT_FRONT chooses,
// the program runs, and whichever way it ends the front and the trace are closed properly.
#include <memory>
#include <optional>

#include "platform/internal/machine.h"

namespace platform {

// GLYPHCRAFT_FRONT: window, terminal or script:PATH; see the README for the defaults.
std::unique_ptr<Front> SelectFront(Machine& machine, ProgramKind kind);

// --help or --version as the first word of the command tail, as GNU programs take them: `usage`
// or the version line on standard output, and the exit code, 0 (1 when standard output cannot
// take it); nothing when the first word is neither. No machine is built for it, so nothing is
// drawn, sounded or loaded.
std::optional<int> AnswerHelpOrVersion(const char* program_name, const char* usage, int argc,
                                       char** argv);

// Runs `body` on a machine of its own and returns the process's exit code.
int RunProgram(const char* program_name, ProgramKind kind, int argc, char** argv, void (*body)());

}  // namespace platform
