#include "editor/main_loop.h"
#include "platform/fronts/run_program.h"

namespace {

constexpr char kUsage[] =
    "usage: glyphcraft\n"
    "       glyphcraft --help | --version\n"
    "The character set editor for VGA text mode: edits the 8x16 patterns of the 94 printable\n"
    "characters and saves them as font files (NAME.SCR) in the current folder. It takes no\n"
    "arguments; the environment chooses where it runs:\n"
    "  GLYPHCRAFT_FRONT     window, terminal or script:PATH\n"
    "  GLYPHCRAFT_ADAPTER   the adapter file the programs share\n"
    "  GLYPHCRAFT_SOUND     on or off\n"
    "  GLYPHCRAFT_TRACE     a file that gets a line for each video BIOS call and tone\n"
    "  GLYPHCRAFT_SCALE     1 to 8, the window's first scale\n"
    "  GLYPHCRAFT_ASPECT    square or 4:3\n"
    "The keys and the rest are in man glyphcraft.\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = platform::AnswerHelpOrVersion("glyphcraft", kUsage, argc, argv)) {
    return *answered;
  }
  return platform::RunProgram("glyphcraft", platform::ProgramKind::kInteractive, argc, argv,
                              RunEditor);
}
