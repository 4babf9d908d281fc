// The script front as a program meets it: a bad script stops the program before it starts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/fronts/script_front.h"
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
    EXPECT_NE(result.err.find("-script:3:"), std::string::npos) << result.err;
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

// Only a regular file of at most 1 MiB is a script: a device or a FIFO is refused at once,
// without reading or waiting for a writer, and a longer file is refused by its size.
TEST(ScriptFrontProcess, AScriptThatIsNoRegularFileOrTooLongIsRefused) {
  test_support::TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  test_support::WriteFile(dir.File("long"), std::string(platform::kMaxScriptBytes + 1, '\n'));
  struct Case {
    std::string path;
    const char* why;
  } cases[] = {
      {"/dev/zero", "it is not a regular file"},
      {dir.File("fifo"), "it is not a regular file"},
      {dir.path(), "it is not a regular file"},
      {dir.File("long"), "a script may hold at most 1 MiB"},
  };
  for (const Case& c : cases) {
    test_support::Run run;
    run.program = "glyphcraft";
    run.cwd = dir.path();
    run.adapter = dir.File("adapter");
    run.env = {{"GLYPHCRAFT_FRONT", "script:" + c.path}};
    test_support::ProcessResult result = test_support::RunProcess(run);
    EXPECT_EQ(result.exit_code, 2) << c.path;
    EXPECT_EQ(result.err, "glyphcraft: cannot read the script " + c.path + ": " + c.why + "\n");
  }
}

// RAMGLYPH in a folder of its own with the script `script`.
test_support::Run RamglyphRun(const test_support::TempDir& dir, const std::string& script) {
  test_support::Run run;
  run.program = "ramglyph";
  run.cwd = dir.path();
  run.adapter = dir.File("adapter");
  run.script = script;
  return run;
}

// A script saved on Windows (a byte-order mark, CR LF line ends, tabs and spaces as they come),
// and one of the longest length, run: each writes its dump at the start.
TEST(ScriptFrontProcess, AScriptSavedOnWindowsOrOfTheLongestLengthRuns) {
  test_support::TempDir dir;
  const std::string dump = dir.File("start.txt");
  std::string longest = "dump " + dump + "\n#";
  longest += std::string(platform::kMaxScriptBytes - longest.size() - 1, 'x') + "\n";
  const std::string windows =
      "\xEF\xBB\xBF# screen at the start\r\n\tdump  \t" + dump + "\r\nwait\t 10\r\n";
  for (const std::string& script : {windows, longest}) {
    std::remove(dump.c_str());
    test_support::ProcessResult result = test_support::RunProcess(RamglyphRun(dir, script));
    EXPECT_EQ(result.err.find("script"), std::string::npos) << result.err;
    EXPECT_TRUE(test_support::FileExists(dump)) << script.substr(0, 40);
  }
}

TEST(ScriptFrontProcess, AWrongLineShowsItsUnprintableBytesEscaped) {
  using namespace std::string_literals;
  test_support::TempDir dir;
  test_support::ProcessResult result =
      test_support::RunProcess(RamglyphRun(dir, "wait 1\nkey \0\r\x01\r\n"s));
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err, "ramglyph: " + dir.File("adapter-script") +
                            ":2: unknown key name '\\x00\\r\\x01'\n");
}

}  // namespace
