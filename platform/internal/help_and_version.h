#pragma once
// --help and --version, which every program answers before it builds a machine.
#include <optional>

#include "platform/internal/internals.h"

namespace platform {

// --help or --version as the first word of the command tail, as GNU programs take them: `usage`
// or the version line on standard output, and the exit code, 0 (1 when standard output cannot
// take it); nothing when the first word is neither. No machine is built for it, so nothing is
// drawn, sounded or loaded.
std::optional<int> AnswerHelpOrVersion(const char* program_name, const char* usage, int argc,
                                       char** argv);

}  // namespace platform
