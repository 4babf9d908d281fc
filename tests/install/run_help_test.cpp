// ./run.sh --help: what run.sh can start, told at once, without installing or building anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace {

TEST(RunHelp, SaysWhatRunShCanStartAndTheSettings) {
  test_support::TempDir dir;
  std::filesystem::create_directory(dir.File("bin"));
  for (const char* tool : {"bash", "cat"}) {
    std::filesystem::create_symlink(std::filesystem::path("/bin") / tool, dir.File("bin/") + tool);
  }
  std::string help;
  for (const char* option : {"--help", "-h"}) {
    test_support::Run run;
    run.program = std::string(GLYPHCRAFT_SOURCE_DIR) + "/run.sh";
    run.args = {option};
    run.cwd = dir.path();
    run.adapter = dir.File("adapter");
    // Only bash and cat on PATH, no package tool, no cmake: help needs neither.
    run.env = {{"PATH", dir.File("bin")}};
    run.timeout_s = 10;
    test_support::ProcessResult result = test_support::RunProcess(run);
    EXPECT_EQ(result.exit_code, 0) << option << result.err;
    EXPECT_EQ(result.err, "") << option;
    if (help.empty()) help = result.out;
    EXPECT_EQ(result.out, help) << option;
  }
  for (const char* text : {"./run.sh", "build/", "ramglyph FILE", "vgactl", "glyphfont", "--help",
                           "GLYPHCRAFT_FRONT", "GLYPHCRAFT_ADAPTER", "GLYPHCRAFT_SOUND",
                           "GLYPHCRAFT_TRACE", "GLYPHCRAFT_CONSOLE", "GLYPHCRAFT_SCALE",
                           "GLYPHCRAFT_ASPECT"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text << " in\n" << help;
  }
}

}  // namespace
