// ./run.sh builds only the program it starts, starts it at once while the build is up to date,
// builds again after a change, and shows a failed build's errors. It runs here from a tree of the
// test's own: run.sh and the package script beside a small project with the same shape as this
// one, so that each build takes a second, not the whole project's.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// vgactl prints its greeting, the source's generation and its arguments; glyphcraft does not
// compile, so a build of anything but the program asked for fails. Every build of vgactl adds a
// line to build/builds.
constexpr char kProject[] = R"(cmake_minimum_required(VERSION 3.22)
project(RunShTree LANGUAGES CXX)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_executable(vgactl vgactl.cpp)
add_custom_target(count_builds COMMAND sh -c "echo built >> ${CMAKE_BINARY_DIR}/builds" VERBATIM)
add_dependencies(vgactl count_builds)
add_executable(glyphcraft glyphcraft.cpp)
)";

std::string VgactlSource(int generation) {
  return "#include <cstdio>\n"
         "#ifndef GREETING\n#define GREETING \"vgactl\"\n#endif\n"
         "int main(int argc, char** argv) {\n"
         "  std::printf(\"%s " + std::to_string(generation) + ":\", GREETING);\n"
         "  for (int i = 1; i < argc; ++i) std::printf(\" %s\", argv[i]);\n"
         "  std::printf(\"\\n\");\n"
         "}\n";
}

class RunShTree : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir_.File("tree"));
    fs::create_directory(dir_.File("tree/scripts"));
    const std::string source = GLYPHCRAFT_SOURCE_DIR;
    fs::copy_file(source + "/run.sh", Path("run.sh"));
    fs::copy_file(source + "/scripts/ensure-packages.sh", Path("scripts/ensure-packages.sh"));
    test_support::WriteFile(Path("CMakeLists.txt"), kProject);
    test_support::WriteFile(Path("vgactl.cpp"), VgactlSource(1));
    test_support::WriteFile(Path("glyphcraft.cpp"), "not C++\n");
  }

  std::string Path(const std::string& name) const { return dir_.File("tree/" + name); }

  // Output to a pipe: the build keeps quiet.
  test_support::ProcessResult RunSh(const std::vector<std::string>& args) {
    test_support::Run run;
    run.program = Path("run.sh");
    run.args = args;
    run.cwd = dir_.path();
    run.adapter = dir_.File("adapter");
    run.timeout_s = 120;
    return test_support::RunProcess(run);
  }

  int Builds() const {
    if (!test_support::FileExists(Path("build/builds"))) return 0;
    std::string builds = test_support::ReadFile(Path("build/builds"));
    return static_cast<int>(std::count(builds.begin(), builds.end(), '\n'));
  }

  // Every file of the tree, the build's among them, dated a minute back: a file written next
  // is newer than all, however coarse the file system's clock.
  void AgeTree() const {
    const auto minute_ago = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    fs::last_write_time(Path(""), minute_ago);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Path(""))) {
      if (!entry.is_symlink()) fs::last_write_time(entry.path(), minute_ago);
    }
  }

 private:
  test_support::TempDir dir_;
};

TEST_F(RunShTree, BuildsOnlyTheProgramAndStartsItQuietlyWithItsArguments) {
  test_support::ProcessResult first = RunSh({"vgactl", "text", "two words"});
  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.out, "vgactl 1: text two words\n");
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(Builds(), 1);
  EXPECT_FALSE(test_support::FileExists(Path("build/glyphcraft")));
}

TEST_F(RunShTree, UpToDateStartsTheProgramWithoutBuilding) {
  ASSERT_EQ(RunSh({"vgactl"}).exit_code, 0);
  ASSERT_EQ(Builds(), 1);
  for (int call = 0; call < 2; ++call) {
    test_support::ProcessResult again = RunSh({"vgactl", "show"});
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.out, "vgactl 1: show\n");
    EXPECT_EQ(again.err, "");
  }
  EXPECT_EQ(Builds(), 1);
}

TEST_F(RunShTree, AChangedSourceOrCMakeFileIsBuiltBeforeTheProgramStarts) {
  ASSERT_EQ(RunSh({"vgactl"}).exit_code, 0);
  AgeTree();
  test_support::WriteFile(Path("vgactl.cpp"), VgactlSource(2));
  test_support::ProcessResult changed = RunSh({"vgactl", "text"});
  EXPECT_EQ(changed.exit_code, 0) << changed.err;
  EXPECT_EQ(changed.out, "vgactl 2: text\n");
  EXPECT_EQ(Builds(), 2);

  AgeTree();
  const std::string greeting = "add_compile_definitions(GREETING=\"changed\")\n";
  test_support::WriteFile(Path("CMakeLists.txt"), kProject + greeting);
  test_support::ProcessResult reconfigured = RunSh({"vgactl", "text"});
  EXPECT_EQ(reconfigured.exit_code, 0) << reconfigured.err;
  EXPECT_EQ(reconfigured.out, "changed 2: text\n");
  EXPECT_EQ(Builds(), 3);
  EXPECT_EQ(RunSh({"vgactl"}).out, "changed 2:\n");
  EXPECT_EQ(Builds(), 3);
}

TEST_F(RunShTree, AFailedBuildShowsItsErrorsAndStartsNothing) {
  ASSERT_EQ(RunSh({"vgactl"}).exit_code, 0);
  AgeTree();
  test_support::WriteFile(Path("vgactl.cpp"), "int main() { return undeclared_name; }\n");
  for (int call = 0; call < 2; ++call) {
    test_support::ProcessResult failed = RunSh({"vgactl"});
    EXPECT_NE(failed.exit_code, 0);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err.find("vgactl.cpp"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("undeclared_name"), std::string::npos) << failed.err;
  }
}

// Glyphcraft where there is no display and it is not run from a terminal: the message says what
// it needs and the setting that chooses the front.
TEST(NoFront, SaysWhatGlyphcraftNeedsAndTheSetting) {
  test_support::TempDir dir;
  test_support::Run run;
  run.program = "glyphcraft";
  run.cwd = dir.path();
  run.adapter = dir.File("adapter");
  run.env = {{"GLYPHCRAFT_FRONT", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
  test_support::ProcessResult result = test_support::RunProcess(run);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
#if GLYPHCRAFT_WINDOW_FRONT
  EXPECT_NE(result.err.find("a display for its window (DISPLAY or WAYLAND_DISPLAY)"),
            std::string::npos)
      << result.err;
#endif
#if GLYPHCRAFT_TERMINAL_FRONT
  EXPECT_NE(result.err.find("a terminal as standard input and output"), std::string::npos)
      << result.err;
#endif
  EXPECT_NE(result.err.find("GLYPHCRAFT_FRONT=window|terminal|script:PATH"), std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.rfind("glyphcraft: needs ", 0), 0u) << result.err;
}

}  // namespace
