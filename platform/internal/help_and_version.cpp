/*
 * Answers a leading --help or --version on standard output and returns the exit code, or returns
 * nothing so that the caller can carry on.
 */
#include "platform/internal/help_and_version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "glyphcraft_version.h"
#include "platform/internal/machine.h"

namespace platform {

std::optional<int> AnswerHelpOrVersion(const char* program_name, const char* usage, int argc,
                                       char** argv) {
  const std::vector<std::string> words = CommandTailWords(argc, argv);
  if (words.empty() || (words[0] != "--help" && words[0] != "--version")) return std::nullopt;
  const std::string answer = words[0] == "--help" ? usage : VersionLine(program_name);
  // Buffered text can pass fputs and fail only when flushed, as on a full disk, so both results
  // count.
  if (std::fputs(answer.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program_name,
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace platform
