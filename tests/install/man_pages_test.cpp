// The installed manual pages: groff finds nothing to warn about, man renders them from the file
// and finds them by name under the prefix, and each says what a reader looks for.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/install/installed_tree.h"

namespace {

using install_test::InstalledTree;
using install_test::RunSystemProgram;

const std::vector<std::string> kPages = {"glyphcraft", "ramglyph", "vgactl", "glyphfont"};

// man's plain text at a fixed width, whatever the terminal and pager of the user running the test.
const install_test::Settings kPlainMan = {{"MANWIDTH", "80"}, {"MANPAGER", "cat"},
                                          {"PAGER", "cat"},   {"LC_ALL", "C.UTF-8"},
                                          {"MANOPT", ""}};

std::string PagePath(const InstalledTree& tree, const std::string& page) {
  return tree.Path("share/man/man1/" + page + ".1");
}

TEST(ManPages, GroffFindsNothingToWarnAbout) {
  InstalledTree tree;
  ASSERT_EQ(tree.result().exit_code, 0) << tree.result().err;
  for (const std::string& page : kPages) {
    test_support::ProcessResult checked =
        RunSystemProgram(tree.dir(), {"groff", "-man", "-ww", "-z", PagePath(tree, page)});
    ASSERT_NE(checked.exit_code, 127) << "groff is not installed";
    EXPECT_EQ(checked.exit_code, 0) << page;
    EXPECT_EQ(checked.err, "") << page;
  }
}

TEST(ManPages, ManRendersEachPageFromItsFileAndByItsName) {
  InstalledTree tree;
  ASSERT_EQ(tree.result().exit_code, 0) << tree.result().err;
  if (RunSystemProgram(tree.dir(), {"man", "--version"}).exit_code == 127) {
    GTEST_SKIP() << "man (man-db) is not installed; groff alone checked the pages";
  }
  for (const std::string& page : kPages) {
    test_support::ProcessResult from_file =
        RunSystemProgram(tree.dir(), {"man", "-l", PagePath(tree, page)}, kPlainMan);
    EXPECT_EQ(from_file.exit_code, 0) << page << from_file.err;
    EXPECT_EQ(from_file.err, "") << page;
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "ENVIRONMENT", "FILES",
                                "EXIT STATUS", "EXAMPLES", "SEE ALSO"}) {
      EXPECT_NE(from_file.out.find("\n" + std::string(section) + "\n"), std::string::npos)
          << page << " has no " << section;
    }
    // Under the prefix, man finds the page by name as it will under /usr/local.
    test_support::ProcessResult by_name = RunSystemProgram(
        tree.dir(), {"man", "-M", tree.Path("share/man"), "1", page}, kPlainMan);
    EXPECT_EQ(by_name.exit_code, 0) << page << by_name.err;
    EXPECT_EQ(by_name.out, from_file.out) << page;
  }
}

// The text of one section of a page as groff renders it: from its heading to the next one, the
// next line that starts without an indent.
std::string Section(const std::string& page, const std::string& heading) {
  size_t start = page.find("\n" + heading + "\n");
  if (start == std::string::npos) return "";
  size_t end = start + heading.size() + 1;
  while ((end = page.find('\n', end + 1)) != std::string::npos && end + 1 < page.size() &&
         !std::isupper(static_cast<unsigned char>(page[end + 1]))) {
  }
  return page.substr(start, end == std::string::npos ? end : end - start);
}

TEST(ManPages, TellTheKeysTheSettingsAndTheExitCodes) {
  InstalledTree tree;
  ASSERT_EQ(tree.result().exit_code, 0) << tree.result().err;
  auto rendered = [&](const std::string& page) {
    return RunSystemProgram(tree.dir(), {"groff", "-man", "-Tutf8", "-P-c", "-P-b", "-P-u",
                                         "-rLL=80n", PagePath(tree, page)})
        .out;
  };
  std::string glyphcraft = rendered("glyphcraft");
  std::string keys = Section(glyphcraft, "KEYS");
  for (const char* key : {"Up", "Down", "Left", "Right", "Home", "PgUp", "End", "PgDn", "Space",
                          "Tab", "Shift+Tab", "F2", "F3", "F5", "F6", "F10", "Alt+F9", "Ctrl+O"}) {
    EXPECT_NE(keys.find(key), std::string::npos) << key;
  }
  std::string mouse = Section(glyphcraft, "MOUSE");
  for (const char* action : {"Left button on the grid", "Right button on the grid",
                             "on the table", "on a screen button", "middle"}) {
    EXPECT_NE(mouse.find(action), std::string::npos) << action;
  }
  for (const char* page : {"glyphcraft", "ramglyph", "vgactl"}) {
    std::string environment = Section(rendered(page), "ENVIRONMENT");
    EXPECT_NE(environment.find("GLYPHCRAFT_ADAPTER"), std::string::npos) << page;
  }
  for (const char* setting : {"GLYPHCRAFT_FRONT", "GLYPHCRAFT_SOUND", "GLYPHCRAFT_TRACE",
                              "GLYPHCRAFT_CONSOLE", "GLYPHCRAFT_SCALE", "GLYPHCRAFT_ASPECT"}) {
    EXPECT_NE(Section(glyphcraft, "ENVIRONMENT").find(setting), std::string::npos) << setting;
  }
  EXPECT_NE(Section(glyphcraft, "EXIT STATUS").find("124"), std::string::npos);
  std::string ramglyph_exits = Section(rendered("ramglyph"), "EXIT STATUS");
  for (const char* code : {"0", "2", "3", "5", "100", "101", "255"}) {
    EXPECT_NE(ramglyph_exits.find("\n       " + std::string(code) + " "), std::string::npos)
        << code << ramglyph_exits;
  }
}

}  // namespace
