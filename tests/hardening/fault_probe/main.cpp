// Glyphcraft or RAMGLYPH with one planned failure of the DOS file services, for the tests of what
// each does when a write, read, rename or close goes wrong:
//   fault_probe glyphcraft|ramglyph FAULT AFTER [ARGUMENTS...]
// FAULT is short-write, full-disk, failing-rename, failing-close or short-read; AFTER is the
// number of bytes or calls that succeed first. The arguments after AFTER are the program's own.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/main_loop.h"
#include "loader/ramglyph.h"
#include "platform/fronts/run_program.h"
#include "platform/internal/machine.h"

namespace {

platform::DosFaultPlan plan;

bool ParseFault(std::string_view name, platform::DosFault& fault) {
  using platform::DosFault;
  struct Named {
    std::string_view name;
    DosFault fault;
  };
  static constexpr Named kFaults[] = {
      {"short-write", DosFault::kShortWrite},       {"full-disk", DosFault::kFullDisk},
      {"failing-rename", DosFault::kFailingRename}, {"failing-close", DosFault::kFailingClose},
      {"short-read", DosFault::kShortRead},
  };
  for (const Named& named : kFaults) {
    if (named.name == name) {
      fault = named.fault;
      return true;
    }
  }
  return false;
}

// The plan is in place before the program makes its first DOS call.
void Glyphcraft() {
  platform::machine().dos().SetFaultPlan(plan);
  RunEditor();
}

void Ramglyph() {
  platform::machine().dos().SetFaultPlan(plan);
  RamglyphMain();
}

bool ParseArguments(int argc, char** argv) {
  if (argc < 4) return false;
  std::string_view program = argv[1];
  if (program != "glyphcraft" && program != "ramglyph") return false;
  if (!ParseFault(argv[2], plan.fault)) return false;
  char* end = nullptr;
  plan.after = std::strtoull(argv[3], &end, 10);
  return *argv[3] != '\0' && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  if (!ParseArguments(argc, argv)) {
    std::fprintf(stderr, "usage: fault_probe glyphcraft|ramglyph FAULT AFTER [ARGUMENTS...]\n");
    return 2;
  }
  std::vector<char*> program_argv = {argv[0]};
  program_argv.insert(program_argv.end(), argv + 4, argv + argc);
  int program_argc = static_cast<int>(program_argv.size());
  program_argv.push_back(nullptr);
  if (std::string_view(argv[1]) == "glyphcraft") {
    return platform::RunProgram("glyphcraft", platform::ProgramKind::kInteractive, program_argc,
                                program_argv.data(), Glyphcraft);
  }
  return platform::RunProgram("ramglyph", platform::ProgramKind::kCommandLine, program_argc,
                              program_argv.data(), Ramglyph);
}
