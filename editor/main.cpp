#include "editor/main_loop.h"
#include "platform/fronts/run_program.h"

int main(int argc, char** argv) {
  return platform::RunProgram("glyphcraft", platform::ProgramKind::kInteractive, argc, argv,
                              RunEditor);
}
