#include "loader/ramglyph.h"
#include "platform/fronts/run_program.h"

int main(int argc, char** argv) {
  return platform::RunProgram("ramglyph", platform::ProgramKind::kCommandLine, argc, argv,
                              RamglyphMain);
}
