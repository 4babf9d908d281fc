// The script front as a program meets it: a bad script stops the program before it starts.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

TEST(ScriptFrontProcess, ABadScriptStopsBeforeTheProgramStartsAndNamesTheLine) {
  test_support::TempDir dir;
  for (const char* script : {"wait 10\n\nkey Hyper\n", "# fine\nwait 10\nfly away\n"}) {
    test_support::Run run;
    run.program = "ramglyph";
    run.args = {"FONT.SCR"};
    run.cwd = dir.path();
    run.script = script;
    run.adapter = dir.File("adapter");
    run.trace = dir.File("trace");
    test_support::ProcessResult result = test_support::RunProcess(run);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");  // not even the banner
    EXPECT_NE(result.err.find(".script:3:"), std::string::npos) << result.err;
    EXPECT_EQ(test_support::ReadFile(dir.File("trace")), "");  // nothing ran
  }
}

TEST(ScriptFrontProcess, AMissingScriptOrABadSettingIsAClearError) {
  test_support::TempDir dir;
  test_support::Run run;
  run.program = "ramglyph";
  run.cwd = dir.path();
  run.adapter = dir.File("adapter");
  run.env = {{"GLYPHCRAFT_FRONT", "script:" + dir.File("none")}};
  test_support::ProcessResult missing = test_support::RunProcess(run);
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
  // A folder reads as nothing at all, which must not pass for an empty script.
  run.env = {{"GLYPHCRAFT_FRONT", "script:" + dir.path()}};
  test_support::ProcessResult folder = test_support::RunProcess(run);
  EXPECT_EQ(folder.exit_code, 2);
  EXPECT_NE(folder.err.find("cannot read the script"), std::string::npos) << folder.err;
  test_support::WriteFile(dir.File("empty"), "");
  run.env = {{"GLYPHCRAFT_FRONT", "script:" + dir.File("empty")}, {"GLYPHCRAFT_SOUND", "loud"}};
  test_support::ProcessResult sound = test_support::RunProcess(run);
  EXPECT_EQ(sound.exit_code, 2);
  EXPECT_NE(sound.err.find("GLYPHCRAFT_SOUND=loud: expected on or off"), std::string::npos);
  run.env = {{"GLYPHCRAFT_FRONT", "script:" + dir.File("empty")},
             {"GLYPHCRAFT_TRACE", dir.File("no/folder/trace")}};
  test_support::ProcessResult trace = test_support::RunProcess(run);
  EXPECT_EQ(trace.exit_code, 2);
  EXPECT_NE(trace.err.find("cannot write the trace"), std::string::npos) << trace.err;
  run.env = {{"GLYPHCRAFT_FRONT", "teletype"}};
  test_support::ProcessResult unknown = test_support::RunProcess(run);
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_NE(unknown.err.find("expected window, terminal or script:PATH"), std::string::npos);
}

}  // namespace
