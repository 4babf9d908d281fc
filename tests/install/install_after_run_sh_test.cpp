// The README's way to install, tried as a new user would: in a fresh copy of the tree, ./run.sh
// builds one program; an install then refuses, installing nothing; the README's install lines,
// run as written, build the rest and install it all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "glyphcraft_version.h"
#include "tests/install/installed_tree.h"

namespace {

namespace fs = std::filesystem;
using install_test::ExpectedFiles;
using install_test::FilesUnder;
using test_support::ProcessResult;

// The lines of the code block under "### Installing", as they stand.
std::vector<std::string> ReadmeInstallLines() {
  std::istringstream readme(install_test::SourceFile("README.md"));
  std::vector<std::string> lines;
  bool section = false, block = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("### ", 0) == 0) section = line == "### Installing";
    if (!section) continue;
    if (line.rfind("```", 0) == 0) {
      if (block) break;
      block = true;
    } else if (block) {
      lines.push_back(line);
    }
  }
  return lines;
}

class FreshTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every file git keeps, as the working tree holds it: a clone of what would be committed.
    const ProcessResult listed = Run({"git", "-C", GLYPHCRAFT_SOURCE_DIR, "ls-files", "-z"});
    if (listed.exit_code != 0) GTEST_SKIP() << "the source is no git checkout: " << listed.err;
    const fs::path source = GLYPHCRAFT_SOURCE_DIR;
    std::istringstream names(listed.out);
    for (std::string name; std::getline(names, name, '\0');) {
      if (!fs::is_regular_file(source / name)) continue;
      fs::create_directories(fs::path(Tree(name)).parent_path());
      fs::copy_file(source / name, Tree(name));
    }
    // Six jobs where the README's build and run.sh ask nproc, as the machine is shared.
    fs::create_directory(dir_.File("bin"));
    test_support::WriteFile(dir_.File("bin/nproc"), "#!/bin/sh\necho 6\n");
    fs::permissions(dir_.File("bin/nproc"), fs::perms::owner_all);
    fs::create_directory(dir_.File("home"));
  }

  std::string Tree(const std::string& name) const { return dir_.File("tree/" + name); }

  ProcessResult Run(const std::vector<std::string>& command) {
    test_support::Run run;
    run.program = "/usr/bin/env";
    run.args = command;
    run.cwd = dir_.File("tree");
    if (!fs::exists(run.cwd)) run.cwd = dir_.path();
    run.adapter = dir_.File("adapter");
    run.env = {{"HOME", dir_.File("home")},
               {"PATH", dir_.File("bin") + ":" + std::string(std::getenv("PATH"))}};
    run.timeout_s = 280;
    return test_support::RunProcess(run);
  }

  test_support::TempDir dir_;
};

TEST_F(FreshTree, AnInstallAfterRunShRefusesWholeAndTheReadmesLinesInstallEverything) {
  const ProcessResult started = Run({"./run.sh", "ramglyph", "--version"});
  ASSERT_EQ(started.exit_code, 0) << started.err;
  EXPECT_EQ(started.out, std::string("ramglyph (Glyphcraft) ") + kGlyphcraftVersion + "\n");
  ASSERT_FALSE(fs::exists(Tree("build/glyphcraft")));

  const std::string refused_prefix = dir_.File("refused");
  const ProcessResult refused = Run({"cmake", "--install", "build", "--prefix", refused_prefix});
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_NE(refused.err.find("Nothing was installed: the build lacks"), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find(Tree("build/glyphcraft")), std::string::npos) << refused.err;
  EXPECT_EQ(refused.err.find(Tree("build/ramglyph")), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("cmake --build " + Tree("build")), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(refused_prefix));

  const std::vector<std::string> lines = ReadmeInstallLines();
  ASSERT_GE(lines.size(), 3u);
  for (const std::string& line : lines) {
    // Into /usr/local as the superuser: the line into ~/.local stands for it here.
    if (line.rfind("sudo ", 0) == 0) continue;
    const ProcessResult step = Run({"bash", "-c", line});
    ASSERT_EQ(step.exit_code, 0) << line << "\n" << step.out << step.err;
  }
  EXPECT_EQ(FilesUnder(dir_.File("home/.local")), ExpectedFiles());
}

}  // namespace
