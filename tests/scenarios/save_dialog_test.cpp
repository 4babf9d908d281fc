// The save dialog: the name field and its cleaning, the existence test with its two bars, and
// the font file it writes, with the backup of the font that Overwrite replaces.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::Cells;
using editor_test::FontFile;
using editor_test::GlyphcraftRun;
using editor_test::SameScreen;
using editor_test::SaveAs;
using Files = std::vector<std::string>;

TEST(SaveDialog, OpensWithTheFontNameInTheField) {
  GlyphcraftRun run;
  run.Start("wait 300\nkey F2\nwait 500\ndump open.txt\n");
  test_support::Dump screen = run.Screen("open.txt");
  EXPECT_EQ(Cells(screen, 35, 5, 11), " Save font ");
  EXPECT_EQ(screen.Attr(35, 5), 0x3E);
  EXPECT_EQ(Cells(screen, 32, 6, 17), "Save your font as");
  EXPECT_EQ(Cells(screen, 34, 8, 14), "NONAME  [.SCR]");
  EXPECT_EQ(screen.Attr(34, 8), 0x2F);
  EXPECT_EQ(screen.Attr(42, 8), 0x3F);
  EXPECT_EQ(Cells(screen, 28, 12, 25), "Save   Cancel   New name ");
  EXPECT_EQ(screen.cursor, "cursor 34 8 visible");
}

TEST(SaveDialog, ANewNameSavesEveryGlyphWithTheEditsOfTheCurrentOne) {
  GlyphcraftRun run;
  run.Start(
      "key Space\nkey 6\nkey Right\nkey Space\nwait 500\ndump before.txt\n"
      "key F2\nkey C-y\ntype italic\nkey Enter\nwait 300\ndump bar.txt\nkey Enter\nwait 1000\n"
      "dump after.txt\n");
  test_support::Dump bar = run.Screen("bar.txt");
  EXPECT_EQ(Cells(bar, 27, 12, 6), " Save ");
  EXPECT_EQ(bar.Attr(27, 12), 0x7F);
  EXPECT_EQ(bar.Attr(34, 12), 0x30);

  EXPECT_EQ(run.FolderFiles(), Files{"ITALIC.SCR"});
  EXPECT_EQ(run.ReadFolderFile("ITALIC.SCR"), FontFile({{'A', {{4, 8}}}, {'B', {{5, 8}}}}));
  test_support::Dump after = run.Screen("after.txt");
  EXPECT_EQ(Cells(after, 66, 7, 8), "italic  ");
  EXPECT_EQ(Cells(after, 6, 25, 4), "    ");
  EXPECT_EQ(after.cursor.substr(after.cursor.rfind(' ') + 1), "hidden");
  test_support::Dump before = run.Screen("before.txt");
  for (int row : {5, 6, 8, 10, 12, 13, 14, 25}) EXPECT_EQ(after.Row(row), before.Row(row)) << row;
  EXPECT_EQ(run.exit_code(), 124);
}

TEST(SaveDialog, TheNameIsCleanedOfLeadingBlanksAndDroppedCharacters) {
  struct Case {
    const char* typed;
    const char* file;
    const char* font_name;
  } cases[] = {
      {" myfont", "MYFONT.SCR", "myfont"},
      {"my font!", "MYFONT.SCR", "myfont"},
      {"stop", "STOP.SCR", "stop"},
      {"A_b^`@9", "A_B^`@9.SCR", "A_b^`@9"},
  };
  for (const Case& c : cases) {
    GlyphcraftRun run;
    run.Start("wait 300\n" + SaveAs(c.typed) + "dump after.txt\n");
    EXPECT_EQ(run.FolderFiles(), Files{c.file}) << c.typed;
    EXPECT_EQ(Cells(run.Screen("after.txt"), 66, 7, 8).substr(0, std::string(c.font_name).size()),
              c.font_name)
        << c.typed;
  }
}

TEST(SaveDialog, EscAnEmptyNameStopAndCancelWriteNothing) {
  for (const char* answer :
       {"key Esc", "key C-y\ntype ..--\nkey Enter", "key C-y\ntype STOP\nkey Enter",
        "key C-y\nkey Enter", "key C-y\ntype abc\nkey Enter\nkey Esc",
        "key C-y\ntype abc\nkey Enter\nkey Right\nkey Enter"}) {
    GlyphcraftRun run;
    run.Start("key Space\nwait 300\ndump before.txt\nkey F2\n" + std::string(answer) +
              "\nwait 1000\ndump after.txt\n");
    EXPECT_EQ(run.FolderFiles(), Files{}) << answer;
    EXPECT_TRUE(SameScreen(run.Screen("after.txt"), run.Screen("before.txt"))) << answer;
    EXPECT_EQ(run.LowBeeps(), 3) << answer;  // the start, the dialog's opening and its close
  }
}

TEST(SaveDialog, AnExistingFileIsOverwrittenUnderTheNameItHas) {
  GlyphcraftRun run;
  test_support::WriteFile(run.dir().File("italic.scr"), FontFile({{'~', {{8, 16}}}}));
  run.Start(
      "key Space\nwait 300\nkey F2\nkey C-y\ntype ITALIC\nkey Enter\nwait 300\ndump warning.txt\n"
      "key Enter\nwait 1000\ndump after.txt\n");
  test_support::Dump warning = run.Screen("warning.txt");
  EXPECT_EQ(Cells(warning, 30, 10, 26), "The File allready EXIST ! ");
  EXPECT_EQ(warning.Attr(30, 10), 0x3E);
  EXPECT_EQ(Cells(warning, 24, 12, 11), " Overwrite ");
  EXPECT_EQ(warning.Attr(24, 12), 0x7F);
  EXPECT_EQ(run.Trace("tone 1300 ").size(), 1u);

  EXPECT_EQ(run.FolderFiles(), (Files{"ITALIC.BAK", "italic.scr"}));
  EXPECT_EQ(run.ReadFolderFile("italic.scr"), FontFile({{'A', {{4, 8}}}}));
  EXPECT_EQ(run.ReadFolderFile("ITALIC.BAK"), FontFile({{'~', {{8, 16}}}}));
  EXPECT_EQ(Cells(run.Screen("after.txt"), 66, 7, 8), "ITALIC  ");
}

// One generation: each Overwrite keeps the font it replaces as NAME.BAK, over the backup before,
// with the permissions of the font; the load dialog lists the font alone.
TEST(SaveDialog, EachOverwriteKeepsTheReplacedFontAsNameBak) {
  GlyphcraftRun run;
  const std::string first = FontFile({{'~', {{8, 16}}}});
  test_support::WriteFile(run.dir().File("FONT.SCR"), first);
  chmod(run.dir().File("FONT.SCR").c_str(), 0600);
  test_support::WriteFile(run.dir().File("font.bak"), "an older backup");
  chmod(run.dir().File("font.bak").c_str(), 0644);
  run.Start("key Space\nwait 300\n" + SaveAs("font") + "key Space\nkey Right\n"
            "key Space\nwait 300\n" + SaveAs("font") + "key F3\nwait 500\ndump list.txt\n");
  const std::string second = FontFile({{'A', {{4, 8}}}});
  EXPECT_EQ(run.FolderFiles(), (Files{"FONT.SCR", "font.bak"}));
  EXPECT_EQ(run.ReadFolderFile("FONT.SCR"), FontFile({{'A', {{5, 8}}}}));
  EXPECT_EQ(run.ReadFolderFile("font.bak"), second);
  struct stat st {};
  ASSERT_EQ(stat(run.dir().File("font.bak").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  test_support::Dump list = run.Screen("list.txt");
  EXPECT_EQ(Cells(list, 5, 5, 17), " -  font         ");
  EXPECT_EQ(list.Attr(5, 6), 0x11);
}

TEST(SaveDialog, CancelAndEscInTheOverwriteBarKeepTheFile) {
  for (const char* answer : {"key Right\nkey Enter", "key Esc"}) {
    GlyphcraftRun run;
    std::string old = FontFile({{'~', {{8, 16}}}});
    test_support::WriteFile(run.dir().File("ITALIC.SCR"), old);
    run.Start("key Space\nwait 300\ndump before.txt\nkey F2\nkey C-y\ntype italic\nkey Enter\n" +
              std::string(answer) + "\nwait 1000\ndump after.txt\n");
    EXPECT_EQ(run.ReadFolderFile("ITALIC.SCR"), old) << answer;
    EXPECT_TRUE(SameScreen(run.Screen("after.txt"), run.Screen("before.txt"))) << answer;
  }
}

TEST(SaveDialog, NewNameGoesBackToTheFieldStartingFromTheFontName) {
  GlyphcraftRun run;
  std::string old = FontFile({{'~', {{8, 16}}}});
  test_support::WriteFile(run.dir().File("ITALIC.SCR"), old);
  run.Start(
      "wait 300\nkey F2\nkey C-y\ntype italic\nkey Enter\nkey Left\nkey Enter\nwait 300\n"
      "dump again.txt\nkey C-y\ntype other\nkey Enter\nkey Right\nkey Right\nkey Enter\n"
      "wait 300\ndump bar.txt\nkey Enter\nkey Enter\nwait 1000\n");
  test_support::Dump again = run.Screen("again.txt");
  EXPECT_EQ(Cells(again, 34, 8, 8), "NONAME  ");
  EXPECT_EQ(Cells(again, 30, 10, 26), std::string(26, ' '));
  EXPECT_EQ(Cells(again, 25, 12, 34), std::string(34, ' '));
  // A new name's bar stays with its last choice while the field is edited again.
  test_support::Dump bar = run.Screen("bar.txt");
  EXPECT_EQ(Cells(bar, 43, 12, 10), " New name ");
  EXPECT_EQ(bar.Attr(43, 12), 0x7F);
  EXPECT_EQ(Cells(bar, 34, 8, 8), "NONAME  ");
  EXPECT_EQ(run.FolderFiles(), (Files{"ITALIC.SCR", "NONAME.SCR"}));
  EXPECT_EQ(run.ReadFolderFile("ITALIC.SCR"), old);
}

TEST(SaveDialog, TheDialogOpensFromItsButtonToo) {
  GlyphcraftRun run;
  run.Start("wait 300\ndump before.txt\nmouse 52 11\ndown left\nwait 20\nup left\nwait 500\n"
            "dump open.txt\nkey Esc\nwait 500\ndump closed.txt\n");
  EXPECT_EQ(Cells(run.Screen("open.txt"), 35, 5, 11), " Save font ");
  test_support::Dump before = run.Screen("before.txt");
  test_support::Dump closed = run.Screen("closed.txt");
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(closed.Row(row), before.Row(row)) << row;
  EXPECT_EQ(run.FolderFiles(), Files{});
}

}  // namespace
