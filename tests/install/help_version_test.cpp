// --help and --version on every program, as GNU programs answer them: on standard output, exit
// code 0, nothing else done. Other arguments are taken as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyphcraft_version.h"
#include "tests/support/test_support.h"

namespace {

using test_support::FileExists;
using test_support::ProcessResult;

constexpr const char* kProgramNames[] = {"glyphcraft", "ramglyph", "vgactl", "glyphfont"};

ProcessResult RunIn(const test_support::TempDir& dir, const std::string& program,
                    const std::vector<std::string>& args, const std::string& script = "") {
  test_support::Run run;
  run.program = program;
  run.args = args;
  run.cwd = dir.path();
  run.adapter = dir.File("adapter");
  run.script = script;
  return test_support::RunProcess(run);
}

TEST(HelpAndVersion, EveryProgramAnswersOnStandardOutputAndDoesNothingElse) {
  for (const std::string program : kProgramNames) {
    test_support::TempDir dir;
    const ProcessResult help = RunIn(dir, program, {"--help"});
    EXPECT_EQ(help.exit_code, 0) << program << help.err;
    EXPECT_EQ(help.err, "") << program;
    EXPECT_EQ(help.out.rfind("usage: " + program, 0), 0u) << program << ":\n" << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << program << ":\n" << help.out;

    const ProcessResult version = RunIn(dir, program, {"--version"});
    EXPECT_EQ(version.exit_code, 0) << program << version.err;
    EXPECT_EQ(version.err, "") << program;
    EXPECT_EQ(version.out, program + " (Glyphcraft) " + kGlyphcraftVersion + "\n");
    // No machine was started: no adapter was made, nothing was drawn or loaded.
    EXPECT_FALSE(FileExists(dir.File("adapter"))) << program;
  }
}

// RAMGLYPH looks at its first word alone, Glyphcraft at none: an option elsewhere changes
// nothing, and a word that only begins like one is a name.
TEST(HelpAndVersion, OtherArgumentsAreTakenAsBefore) {
  test_support::TempDir dir;
  const ProcessResult builtin = RunIn(dir, "glyphfont", {"builtin", dir.File("FONT.SCR")});
  ASSERT_EQ(builtin.exit_code, 0) << builtin.err;

  const ProcessResult loaded = RunIn(dir, "ramglyph", {"font.scr", "--help"});
  EXPECT_EQ(loaded.exit_code, 0) << loaded.out;
  EXPECT_NE(loaded.out.find("FONT.SCR was loaded into Video RAM."), std::string::npos);

  const ProcessResult named = RunIn(dir, "ramglyph", {"--helpful"});
  EXPECT_EQ(named.exit_code, 255);
  EXPECT_NE(named.out.find(" FATAL: file '--helpful' not found"), std::string::npos) << named.out;

  const ProcessResult edited =
      RunIn(dir, "glyphcraft", {"extra", "--version"}, "key F10\nkey Enter\n");
  EXPECT_EQ(edited.exit_code, 0) << edited.err;
  EXPECT_EQ(edited.out.find("Glyphcraft) "), std::string::npos) << edited.out;
}

}  // namespace
