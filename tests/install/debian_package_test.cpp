// `cpack -G DEB` from a release build of its own: lintian finds nothing to complain about, the
// package holds what an install puts under /usr in the form Debian wants, its dependencies were
// worked out from the programs, and the programs run from the unpacked package.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/install/installed_tree.h"

namespace {

using install_test::RunSystemProgram;
using test_support::ReadFile;
using test_support::TempDir;

// A step of the package's making, which builds every program afresh.
test_support::ProcessResult RunBuildStep(const TempDir& dir, const std::string& program,
                                         const std::vector<std::string>& args) {
  test_support::Run run;
  run.program = program;
  run.args = args;
  run.cwd = dir.File("build");
  run.adapter = dir.File("adapter");
  run.timeout_s = 240;
  return test_support::RunProcess(run);
}

// Configures a build folder of its own in release for /usr, builds it and packs it: the path of
// the package, or empty after saying what failed.
std::string MakePackage(const TempDir& dir) {
  std::filesystem::create_directory(dir.File("build"));
  const std::string cmake = CMAKE_COMMAND;
  const std::string cpack = std::filesystem::path(cmake).replace_filename("cpack").string();
#if GLYPHCRAFT_WINDOW_FRONT
  const std::string window_front = "ON";
#else
  const std::string window_front = "OFF";
#endif
  const std::vector<std::pair<std::string, std::vector<std::string>>> steps = {
      {cmake,
       {"-S", GLYPHCRAFT_SOURCE_DIR, "-B", ".", "-DCMAKE_BUILD_TYPE=Release",
        "-DCMAKE_INSTALL_PREFIX=/usr", "-DGLYPHCRAFT_TESTS=OFF", "-DGLYPHCRAFT_BENCH=OFF",
        "-DGLYPHCRAFT_WINDOW_FRONT=" + window_front}},
      {cmake, {"--build", ".", "--parallel", "3"}},
      {cpack, {"-G", "DEB"}}};
  std::string packed;
  for (const auto& [program, args] : steps) {
    test_support::ProcessResult step = RunBuildStep(dir, program, args);
    if (step.exit_code != 0) {
      ADD_FAILURE() << program << " " << args[0] << " failed:\n" << step.out << step.err;
      return "";
    }
    packed = step.out;
  }
  std::string architecture = RunSystemProgram(dir, {"dpkg", "--print-architecture"}).out;
  architecture = architecture.substr(0, architecture.find('\n'));
  const std::string package = dir.File("build/glyphcraft_1.0_" + architecture + ".deb");
  if (!test_support::FileExists(package)) {
    ADD_FAILURE() << "no " << package << ":\n" << packed;
    return "";
  }
  return package;
}

std::string PackageField(const TempDir& dir, const std::string& package, const std::string& field) {
  std::string value = RunSystemProgram(dir, {"dpkg-deb", "--field", package, field}).out;
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// The names of the packages a Depends field lists, without their versions.
std::set<std::string> DependedOn(const std::string& depends) {
  std::set<std::string> names;
  std::istringstream entries(depends);
  for (std::string entry; std::getline(entries, entry, ',');) {
    std::istringstream words(entry);
    std::string name;
    words >> name;
    names.insert(name);
  }
  return names;
}

// What the package must hold: the files of an install under /usr, with the manual pages
// compressed, and Debian's own files beside the documentation.
std::set<std::string> ExpectedPackageFiles() {
  std::set<std::string> files = {"usr/share/doc/glyphcraft/copyright",
                                 "usr/share/doc/glyphcraft/changelog.gz",
                                 "usr/share/lintian/overrides/glyphcraft"};
  for (std::string file : install_test::ExpectedFiles()) {
    if (file.rfind("share/man/", 0) == 0) file += ".gz";
    files.insert("usr/" + file);
  }
  return files;
}

// The lines of lintian's report that tell of an error or a warning.
std::string Complaints(const std::string& report) {
  std::string complaints;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) complaints += line + "\n";
  }
  return complaints;
}

TEST(DebianPackage, IsCleanForLintianHoldsTheInstallAndItsProgramsRun) {
  if (test_support::kSanitizedBuild) {
    // The package is a release build of its own whatever this build's flags, so here it would
    // only be built and checked a second time.
    GTEST_SKIP() << "the package is built and checked in the ordinary build";
  }
  TempDir dir;
  for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "lintian", "appstreamcli"}) {
    ASSERT_NE(RunSystemProgram(dir, {tool, "--version"}).exit_code, 127)
        << tool << " is not installed";
  }
  const std::string package = MakePackage(dir);
  ASSERT_FALSE(package.empty());

  // lintian also tells of programs left unstripped and manual pages left uncompressed.
  test_support::ProcessResult lintian =
      RunSystemProgram(dir, {"lintian", "--fail-on", "error,warning", package});
  EXPECT_EQ(lintian.exit_code, 0) << lintian.out << lintian.err;
  EXPECT_EQ(Complaints(lintian.out), "");

  EXPECT_EQ(PackageField(dir, package, "Package"), "glyphcraft");
  EXPECT_EQ(PackageField(dir, package, "Version"), "1.0");
  EXPECT_EQ(PackageField(dir, package, "Section"), "fonts");
  EXPECT_NE(PackageField(dir, package, "Maintainer").find('@'), std::string::npos);
  EXPECT_NE(PackageField(dir, package, "Description").find("\n Glyphcraft is a"),
            std::string::npos);
  const std::string depends = PackageField(dir, package, "Depends");
  std::set<std::string> needed = {"libc6", "libstdc++6", "libpng16-16", "zlib1g"};
#if GLYPHCRAFT_WINDOW_FRONT
  needed.insert("libsdl2-2.0-0");
#endif
#if GLYPHCRAFT_TERMINAL_FRONT
  // The terminal's strings come from terminfo, which is libtinfo6 whether or not ncursesw's own
  // library is needed beside it.
  needed.insert("libtinfo6");
#endif
  std::set<std::string> depended_on = DependedOn(depends);
  for (const std::string& library : needed) {
    EXPECT_EQ(depended_on.count(library), 1u) << library << " is not in: " << depends;
  }

  const std::string root = dir.File("root");
  ASSERT_EQ(RunSystemProgram(dir, {"dpkg-deb", "-x", package, root}).exit_code, 0);
  EXPECT_EQ(install_test::FilesUnder(root), ExpectedPackageFiles());
  for (const std::string& program : install_test::kPrograms) {
    // gzip -9n: best compression, and no name or time in the header.
    const std::string page = root + "/usr/share/man/man1/" + program + ".1.gz";
    const std::string header = ReadFile(page).substr(0, 10);
    ASSERT_EQ(header.size(), 10u) << program;
    EXPECT_EQ(header[3] & 0x08, 0) << program << ": the page's name is inside";
    EXPECT_EQ(header.substr(4, 4), std::string(4, '\0')) << program << ": a time is inside";
    EXPECT_EQ(header[8], 2) << program;
    EXPECT_EQ(RunSystemProgram(dir, {"gzip", "-dc", page}).out,
              install_test::SourceFile("docs/man/" + program + ".1"))
        << program;
  }
  EXPECT_EQ(ReadFile(root + "/usr/share/doc/glyphcraft/README.md"),
            install_test::SourceFile("README.md"));
  EXPECT_NE(ReadFile(root + "/usr/share/doc/glyphcraft/copyright").find("\nCopyright: "),
            std::string::npos);
#if GLYPHCRAFT_WINDOW_FRONT
  EXPECT_NE(ReadFile(root + "/usr/share/applications/glyphcraft.desktop")
                .find("\nExec=env GLYPHCRAFT_FRONT=window /usr/bin/glyphcraft\n"),
            std::string::npos);
  // The metainfo finds the desktop entry and the icon it names in the package.
  test_support::ProcessResult validated =
      RunSystemProgram(dir, {"appstreamcli", "validate-tree", "--no-net", root});
  EXPECT_EQ(validated.exit_code, 0) << validated.out << validated.err;
#endif

  // The programs, from where the package puts them, on one adapter.
  test_support::Run run;
  run.cwd = dir.path();
  run.adapter = dir.File("adapter");
  run.env = {{"GLYPHCRAFT_SOUND", "off"}};
  auto run_program = [&](const std::string& program, const std::vector<std::string>& args,
                         const std::string& script = "") {
    run.program = root + "/usr/bin/" + program;
    run.args = args;
    run.script = script;
    return test_support::RunProcess(run);
  };
  // F10 asks whether to quit; Enter takes its Yes.
  test_support::ProcessResult glyphcraft =
      run_program("glyphcraft", {}, "wait 300\nkey F10\nkey Enter\nwait 1000\n");
  EXPECT_EQ(glyphcraft.exit_code, 0) << glyphcraft.err;
  EXPECT_NE(glyphcraft.out.find(" Font Name: NONAME"), std::string::npos) << glyphcraft.out;
  test_support::ProcessResult text = run_program("vgactl", {"text"});
  EXPECT_EQ(text.exit_code, 0) << text.err;
  EXPECT_NE(text.out.find("\n Font Name: NONAME "), std::string::npos) << text.out;

  test_support::ProcessResult builtin = run_program("glyphfont", {"builtin", "VGA.SCR"});
  EXPECT_EQ(builtin.exit_code, 0) << builtin.err;
  // 94 characters of 8×16 dots, a byte each.
  EXPECT_EQ(ReadFile(dir.File("VGA.SCR")).size(), 94u * 128u);
  test_support::ProcessResult loaded = run_program("ramglyph", {"VGA.SCR"});
  EXPECT_EQ(loaded.exit_code, 0) << loaded.out << loaded.err;
  EXPECT_NE(loaded.out.find("VGA.SCR was loaded into Video RAM."), std::string::npos)
      << loaded.out;
  ASSERT_EQ(run_program("vgactl", {"font", dir.File("font.bin")}).exit_code, 0);
  EXPECT_EQ(ReadFile(dir.File("font.bin")).substr(16 * 'A', 16),
            std::string("\0\0\x10\x38\x6c\xc6\xc6\xfe\xc6\xc6\xc6\xc6\0\0\0\0", 16));
}

}  // namespace
