#pragma once
// Where a program starts: the machine is built with the front that GLYPHCRAFT_FRONT chooses,
// the program runs, and whichever way it ends the front and the trace are closed properly.
#include <memory>

#include "platform/internal/help_and_version.h"
#include "platform/internal/machine.h"

namespace platform {

// GLYPHCRAFT_FRONT: window, terminal or script:PATH; see the README for the defaults.
std::unique_ptr<Front> SelectFront(Machine& machine, ProgramKind kind);

// Runs `body` on a machine of its own and returns the process's exit code.
int RunProgram(const char* program_name, ProgramKind kind, int argc, char** argv, void (*body)());

}  // namespace platform
