#include "tests/install/installed_tree.h"

#include <sstream>

namespace install_test {

InstalledTree::InstalledTree(const std::string& staged_prefix) {
  test_support::Run run;
  run.program = CMAKE_COMMAND;
  run.cwd = dir_.path();
  run.adapter = dir_.File("adapter");
  if (staged_prefix.empty()) {
    prefix_ = dir_.File("prefix");
    root_ = prefix_;
  } else {
    prefix_ = staged_prefix;
    root_ = dir_.File("stage") + prefix_;
    run.env = {{"DESTDIR", dir_.File("stage")}};
  }
  run.args = {"--install", GLYPHCRAFT_BUILD_DIR, "--prefix", prefix_};
  result_ = test_support::RunProcess(run);
}

std::vector<std::string> InstalledTree::ReportedPaths() const {
  std::vector<std::string> paths;
  std::istringstream lines(result_.out);
  std::string line;
  while (std::getline(lines, line)) {
    for (const std::string lead : {"-- Installing: ", "-- Up-to-date: "}) {
      if (line.rfind(lead, 0) == 0) paths.push_back(line.substr(lead.size()));
    }
  }
  return paths;
}

test_support::ProcessResult RunSystemProgram(const test_support::TempDir& dir,
                                             const std::vector<std::string>& command,
                                             const Settings& settings) {
  test_support::Run run;
  run.program = "/usr/bin/env";
  run.args = command;
  run.cwd = dir.path();
  run.adapter = dir.File("adapter");
  run.env = settings;
  return test_support::RunProcess(run);
}

}  // namespace install_test
