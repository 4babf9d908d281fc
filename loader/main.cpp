#include "loader/ramglyph.h"
#include "platform/fronts/run_program.h"

namespace {

constexpr char kUsage[] =
    "usage: ramglyph FILE.SCR\n"
    "       ramglyph --help | --version\n"
    "Loads the 94 characters of the font file FILE.SCR, saved by Glyphcraft, into the\n"
    "adapter's characters 33 to 126, where they stay until the next mode set. Only the first\n"
    "word counts: the command tail is split at blanks, as DOS splits it, so a name ends at the\n"
    "first space or tab. A font of another format is refused; glyphfont import converts it.\n"
    "Exit codes: 0 loaded; 255 no name or no such file; 2, 3, 5 the file cannot be opened;\n"
    "100 it cannot be read whole as a font file; 101 disk write error; 1 the adapter file is\n"
    "refused. More in man ramglyph.\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = platform::AnswerHelpOrVersion("ramglyph", kUsage, argc, argv)) {
    return *answered;
  }
  return platform::RunProgram("ramglyph", platform::ProgramKind::kCommandLine, argc, argv,
                              RamglyphMain);
}
