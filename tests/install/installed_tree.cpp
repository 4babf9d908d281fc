#include "tests/install/installed_tree.h"

#include <filesystem>
#include <sstream>

namespace install_test {

const std::vector<std::string> kPrograms = {"glyphcraft", "ramglyph", "vgactl", "glyphfont"};

std::string MetainfoFile() {
  return "share/metainfo/" + std::string(kAppstreamId) + ".metainfo.xml";
}

std::set<std::string> ExpectedFiles() {
  std::set<std::string> files = {"share/doc/glyphcraft/README.md",
                                 "share/doc/glyphcraft/docs/pictures/start.png",
                                 "share/doc/glyphcraft/docs/pictures/dialog.png"};
  for (const std::string& program : kPrograms) {
    files.insert("bin/" + program);
    files.insert("share/man/man1/" + program + ".1");
  }
#if GLYPHCRAFT_WINDOW_FRONT
  files.insert("libexec/glyphcraft/vgactl-show");  // `vgactl show`'s window
  files.insert("share/applications/glyphcraft.desktop");
  files.insert("share/icons/hicolor/64x64/apps/glyphcraft.png");
  files.insert(MetainfoFile());
#endif
  return files;
}

std::string SourceFile(const std::string& relative) {
  return test_support::ReadFile(std::string(GLYPHCRAFT_SOURCE_DIR) + "/" + relative);
}

std::set<std::string> FilesUnder(const std::string& root) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) {
      files.insert(std::filesystem::relative(entry.path(), root).string());
    }
  }
  return files;
}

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
