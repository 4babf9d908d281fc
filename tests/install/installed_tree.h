#pragma once
// `cmake --install` of the build folder into a folder of the test's own, and the programs of the
// system that the installed files are checked with.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace install_test {

using Settings = std::vector<std::pair<std::string, std::string>>;

// The programs, as installed into bin/.
extern const std::vector<std::string> kPrograms;

// The AppStream component of the application, and where an install puts its metainfo.
constexpr char kAppstreamId[] = "org.example.Glyphcraft";
std::string MetainfoFile();

// The files an install puts under its prefix, as paths relative to it.
std::set<std::string> ExpectedFiles();

// A file of the source tree, by its path there.
std::string SourceFile(const std::string& relative);

// Every file under `root` that is not a folder, as paths relative to it.
std::set<std::string> FilesUnder(const std::string& root);

class InstalledTree {
 public:
  // With no prefix, installs with --prefix set to a folder of its own. With one, stages the
  // install of that prefix under DESTDIR, as a package build does.
  explicit InstalledTree(const std::string& staged_prefix = "");

  const test_support::ProcessResult& result() const { return result_; }
  // The prefix the files were installed for, and where they are on this machine now.
  const std::string& prefix() const { return prefix_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  // The paths cmake reported as installed.
  std::vector<std::string> ReportedPaths() const;
  const test_support::TempDir& dir() const { return dir_; }

 private:
  test_support::TempDir dir_;
  std::string prefix_;
  std::string root_;
  test_support::ProcessResult result_;
};

// A program of the system found on PATH through env(1), run in `dir` with `settings` added;
// exit code 127 when it is not installed.
test_support::ProcessResult RunSystemProgram(const test_support::TempDir& dir,
                                             const std::vector<std::string>& command,
                                             const Settings& settings = {});

}  // namespace install_test
