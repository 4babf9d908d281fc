// `cmake --install`: every file in its place under the prefix and nothing outside it, a staged
// install for a package, and the installed programs run from where they were put.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "platform/internal/host/png_image.h"
#include "tests/install/installed_tree.h"
#include "tests/support/font_files.h"

namespace {

using install_test::ExpectedFiles;
using install_test::FilesUnder;
using install_test::InstalledTree;
using install_test::kPrograms;
using install_test::SourceFile;
using test_support::FileExists;
using test_support::ReadFile;

TEST(Install, PutsEveryFileInItsPlaceUnderThePrefixAndNothingElse) {
  InstalledTree tree;
  ASSERT_EQ(tree.result().exit_code, 0) << tree.result().out << tree.result().err;
  EXPECT_EQ(FilesUnder(tree.prefix()), ExpectedFiles());
  std::vector<std::string> reported = tree.ReportedPaths();
  EXPECT_EQ(reported.size(), ExpectedFiles().size()) << tree.result().out;
  for (const std::string& path : reported) {
    EXPECT_EQ(path.rfind(tree.prefix() + "/", 0), 0u) << path;
  }

  for (const std::string& program : kPrograms) {
    EXPECT_EQ(access(tree.Path("bin/" + program).c_str(), X_OK), 0) << program;
    EXPECT_EQ(ReadFile(tree.Path("share/man/man1/" + program + ".1")),
              SourceFile("docs/man/" + program + ".1"))
        << program;
  }
  EXPECT_EQ(ReadFile(tree.Path("share/doc/glyphcraft/README.md")), SourceFile("README.md"));
  for (const char* picture : {"start.png", "dialog.png"}) {
    EXPECT_EQ(ReadFile(tree.Path(std::string("share/doc/glyphcraft/docs/pictures/") + picture)),
              SourceFile(std::string("docs/pictures/") + picture));
  }
#if GLYPHCRAFT_WINDOW_FRONT
  // The icon is the one the build drew: a square picture of more than one colour.
  std::string icon = tree.Path("share/icons/hicolor/64x64/apps/glyphcraft.png");
  EXPECT_EQ(ReadFile(icon), ReadFile(std::string(GLYPHCRAFT_BUILD_DIR) + "/docs/glyphcraft.png"));
  platform::PngPicture picture;
  std::string error;
  ASSERT_TRUE(platform::ReadPng(icon, picture, error)) << error;
  EXPECT_EQ(picture.width, 64);
  EXPECT_EQ(picture.height, 64);
  std::set<uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
  EXPECT_GE(colours.size(), 3u);
#endif
}

// The installed README is the user's guide: every picture it shows is beside it, where its link
// points.
TEST(Install, TheInstalledReadmeFindsItsPictures) {
  InstalledTree tree;
  ASSERT_EQ(tree.result().exit_code, 0) << tree.result().out << tree.result().err;
  const std::string doc = "share/doc/glyphcraft/";
  const std::string readme = ReadFile(tree.Path(doc + "README.md"));
  int pictures = 0;
  for (size_t start = readme.find("!["); start != std::string::npos;
       start = readme.find("![", start + 2)) {
    size_t link = readme.find("](", start);
    size_t end = readme.find(')', link);
    ASSERT_NE(end, std::string::npos) << readme.substr(start, 80);
    const std::string target = readme.substr(link + 2, end - link - 2);
    EXPECT_TRUE(FileExists(tree.Path(doc + target))) << target;
    ++pictures;
  }
  EXPECT_GT(pictures, 0);
}

TEST(Install, AStagedInstallKeepsToItsFolderAndNamesTheFinalPrefix) {
  InstalledTree tree("/usr/local");
  ASSERT_EQ(tree.result().exit_code, 0) << tree.result().out << tree.result().err;
  EXPECT_EQ(FilesUnder(tree.dir().File("stage/usr/local")), ExpectedFiles());
  EXPECT_EQ(FilesUnder(tree.dir().File("stage")).size(), ExpectedFiles().size());
#if GLYPHCRAFT_WINDOW_FRONT
  std::string entry = ReadFile(tree.Path("share/applications/glyphcraft.desktop"));
  EXPECT_NE(entry.find("\nExec=env GLYPHCRAFT_FRONT=window /usr/local/bin/glyphcraft\n"),
            std::string::npos)
      << entry;
#endif
}

TEST(Install, TheInstalledProgramsRunFromThePrefix) {
  InstalledTree tree;
  ASSERT_EQ(tree.result().exit_code, 0) << tree.result().out << tree.result().err;
  test_support::Run run;
  run.cwd = tree.dir().path();
  run.adapter = tree.dir().File("adapter");

  // Glyphcraft paints its screen and waits for a key the empty script never gives.
  run.program = tree.Path("bin/glyphcraft");
  test_support::ProcessResult glyphcraft = test_support::RunProcess(run);
  EXPECT_EQ(glyphcraft.exit_code, 124) << glyphcraft.err;

  run.program = tree.Path("bin/ramglyph");
  test_support::ProcessResult ramglyph = test_support::RunProcess(run);
  EXPECT_EQ(ramglyph.exit_code, 255);
  EXPECT_NE(ramglyph.out.find("RAMGLYPH  for  VGA adapters"), std::string::npos) << ramglyph.out;
  EXPECT_NE(ramglyph.out.find(" FATAL: font name missing"), std::string::npos) << ramglyph.out;

  run.program = tree.Path("bin/vgactl");
  test_support::ProcessResult vgactl = test_support::RunProcess(run);
  EXPECT_EQ(vgactl.exit_code, 2);
  EXPECT_EQ(vgactl.err.rfind("usage: vgactl", 0), 0u) << vgactl.err;

  run.program = tree.Path("bin/glyphfont");
  run.args = {"--help"};
  test_support::ProcessResult glyphfont = test_support::RunProcess(run);
  EXPECT_EQ(glyphfont.exit_code, 0) << glyphfont.err;
  EXPECT_EQ(glyphfont.out.rfind("usage: glyphfont export", 0), 0u) << glyphfont.out;

  // Together on one adapter: a font whose every character is a bar in its left column, loaded
  // by RAMGLYPH and read back by vgactl.
  test_support::FontPatterns bars{};
  for (GlyphGrid& pattern : bars) {
    for (int row = 1; row <= kGlyphRows; ++row) GridCell(pattern, 1, row) = 1;
  }
  test_support::WriteFile(tree.dir().File("BARS.SCR"), test_support::FontFileOf(bars));
  run.program = tree.Path("bin/ramglyph");
  run.args = {"bars.scr"};
  test_support::ProcessResult loaded = test_support::RunProcess(run);
  EXPECT_EQ(loaded.exit_code, 0) << loaded.out;
  EXPECT_NE(loaded.out.find("BARS.SCR was loaded into Video RAM."), std::string::npos);
  run.program = tree.Path("bin/vgactl");
  run.args = {"font", tree.dir().File("font.bin")};
  ASSERT_EQ(test_support::RunProcess(run).exit_code, 0);
  std::string font = ReadFile(tree.dir().File("font.bin"));
  ASSERT_EQ(font.size(), 4096u);
  EXPECT_EQ(font.substr(16 * 'A', 16), std::string(16, '\x80'));
}

}  // namespace
