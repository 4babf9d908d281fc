// The load dialog: the list of font files, its keys, deletion, and the reading of the chosen
// file, which changes nothing unless all of it could be read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::Cells;
using editor_test::FontFile;
using editor_test::GlyphcraftRun;
using editor_test::RowsWith;
using editor_test::SameScreen;
using Files = std::vector<std::string>;

// The font files of the run's folder, all with 8.3 names, as the directory search lists them:
// upper case, in name order.
Files ListedNames(const GlyphcraftRun& run) {
  Files names;
  for (const auto& entry : std::filesystem::directory_iterator(run.dir().path())) {
    std::string name = entry.path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(), ::toupper);
    if (name.size() > 4 && name.size() <= 12 && name.substr(name.size() - 4) == ".SCR") {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// " -  " and the name in lower case without ".SCR", 17 cells.
std::string ListLine(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), ::tolower);
  std::string line = " -  " + name.substr(0, name.size() - 4);
  line.resize(17, ' ');
  return line;
}

// The row of the highlighted entry, 0 when none is.
int SelectedRow(const test_support::Dump& screen) {
  int selected = 0;
  for (int row = 5; row <= 22; ++row) {
    if (screen.Attr(5, row) == 0x30) selected = row;
  }
  return selected;
}

void WriteFonts(const GlyphcraftRun& run, const Files& names) {
  for (const std::string& name : names) test_support::WriteFile(run.dir().File(name), FontFile({}));
}

TEST(LoadDialog, ListsTheFontFilesInNameOrder) {
  GlyphcraftRun run;
  WriteFonts(run, {"ITALIC.SCR", "bold.scr", "Thin.Scr"});
  run.Start("wait 300\ndump before.txt\nkey F3\nwait 500\ndump list.txt\nkey Esc\nwait 500\n"
            "dump after.txt\n");
  test_support::Dump list = run.Screen("list.txt");
  EXPECT_EQ(Cells(list, 8, 2, 11), " Load font ");
  EXPECT_EQ(list.Attr(8, 2), 0x1F);
  EXPECT_EQ(Cells(list, 5, 3, 16), " d - delete font");
  EXPECT_EQ(list.Attr(5, 3), 0x1E);
  std::string separator = editor_test::Cp437(0xC7);
  for (int i = 0; i < 17; ++i) separator += editor_test::Cp437(0xC4);
  EXPECT_EQ(Cells(list, 4, 4, 19), separator + editor_test::Cp437(0xB6));
  EXPECT_EQ(list.Attr(4, 4), 0x17);
  Files names = ListedNames(run);
  ASSERT_EQ(names.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Cells(list, 5, 5 + i, 17), ListLine(names[i])) << i;
  EXPECT_EQ(list.Attr(5, 5), 0x30);
  EXPECT_EQ(list.Attr(21, 5), 0x30);
  EXPECT_EQ(list.Attr(5, 6), 0x1B);
  EXPECT_EQ(list.Attr(5, 8), 0x11);  // the window's fill below the list
  // Esc leaves everything as it was; only the two low tones of the dialog sound.
  EXPECT_TRUE(SameScreen(run.Screen("after.txt"), run.Screen("before.txt")));
  EXPECT_EQ(run.LowBeeps(), 3);
  EXPECT_EQ(run.Trace("tone 1300 ").size(), 0u);
}

TEST(LoadDialog, AnEmptyListSaysSoAndAnyKeyCloses) {
  GlyphcraftRun run;
  run.Start("wait 300\ndump before.txt\nkey F3\nwait 500\ndump list.txt\nkey x\nwait 500\n"
            "dump after.txt\n");
  test_support::Dump list = run.Screen("list.txt");
  EXPECT_EQ(Cells(list, 5, 5, 16), " 0 files found !");
  EXPECT_EQ(list.Attr(5, 5), 0x1B);
  EXPECT_TRUE(SameScreen(run.Screen("after.txt"), run.Screen("before.txt")));
  EXPECT_EQ(run.LowBeeps(), 3);
}

TEST(LoadDialog, AnExtendedKeyClosingTheEmptyListReachesNothingElse) {
  GlyphcraftRun run;
  // A pixel is copied to the clipboard, then cleared: a stray "P" would paste it back.
  run.Start("wait 300\nkey Space\nkey c\nkey Space\nwait 300\ndump before.txt\nkey F3\n"
            "wait 500\nkey Down\nwait 500\ndump after.txt\n");
  EXPECT_TRUE(SameScreen(run.Screen("after.txt"), run.Screen("before.txt")));
}

TEST(LoadDialog, OnlyTheFirstEighteenOfTwentyAreListed) {
  GlyphcraftRun run;
  Files twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back("FONT" + std::to_string(100 + i) + ".SCR");
  WriteFonts(run, twenty);
  run.Start("wait 300\nkey F3\nwait 500\ndump list.txt\n");
  test_support::Dump list = run.Screen("list.txt");
  Files names = ListedNames(run);
  ASSERT_EQ(names.size(), 20u);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(Cells(list, 5, 5 + i, 17), ListLine(names[i])) << i;
  for (int i = 18; i < 20; ++i) {
    std::string shown;
    for (int row = 1; row <= 25; ++row) shown += list.Row(row);
    EXPECT_EQ(shown.find(ListLine(names[i]).substr(4, 7)), std::string::npos) << names[i];
  }
}

// Whatever order the host directory holds them in, the first 18 by name are listed.
TEST(LoadDialog, OfTwentyFiveTheFirstEighteenByNameAreListed) {
  GlyphcraftRun run;
  Files made;
  for (int i = 1; i <= 25; ++i) made.push_back((i < 10 ? "F0" : "F") + std::to_string(i) + ".SCR");
  std::shuffle(made.begin(), made.end(), std::mt19937(25));
  WriteFonts(run, made);
  run.Start("wait 300\nkey F3\nwait 500\ndump list.txt\n");
  test_support::Dump list = run.Screen("list.txt");
  for (int i = 1; i <= 18; ++i) {
    EXPECT_EQ(Cells(list, 5, 4 + i, 17), ListLine((i < 10 ? "F0" : "F") + std::to_string(i) + ".SCR"));
  }
}

// Long names are listed by their aliases among the 8.3 names, and the alias loads its file.
TEST(LoadDialog, ALongNameIsListedByItsAliasAndLoads) {
  GlyphcraftRun run;
  test_support::WriteFile(run.dir().File("verylongname.SCR"), FontFile({{'A', {{2, 3}}}}));
  test_support::WriteFile(run.dir().File("My Font.SCR"), FontFile({}));
  test_support::WriteFile(run.dir().File("VERYLONG.SCR"), FontFile({}));
  test_support::WriteFile(run.dir().File("notes.txt"), "");
  run.Start("wait 300\nkey F3\nwait 500\ndump list.txt\nkey Down\nkey Down\nkey Enter\n"
            "wait 1000\ndump loaded.txt\nfont loaded.bin\n");
  test_support::Dump list = run.Screen("list.txt");
  EXPECT_EQ(Cells(list, 5, 5, 17), ListLine("MYFONT~1.SCR"));
  EXPECT_EQ(Cells(list, 5, 6, 17), ListLine("VERYLONG.SCR"));
  EXPECT_EQ(Cells(list, 5, 7, 17), ListLine("VERYLO~1.SCR"));
  EXPECT_EQ(Cells(list, 5, 7, 17), " -  verylo~1     ");
  EXPECT_EQ(list.Attr(5, 8), 0x11);  // the window's fill below the list
  EXPECT_EQ(run.Shape("loaded.bin", 255), RowsWith({{2, 3}}));  // "A", the current character
  EXPECT_EQ(Cells(run.Screen("loaded.txt"), 66, 7, 8), "VERYLO~1");
}

TEST(LoadDialog, TheSelectionKeysWrapAroundTheList) {
  GlyphcraftRun run;
  WriteFonts(run, {"A.SCR", "B.SCR", "C.SCR"});
  struct Step {
    const char* key;
    int row;
  } steps[] = {{"Up", 7},   {"Down", 5}, {"End", 7},   {"Home", 5},  {"PgDn", 7},
               {"PgUp", 5}, {"Left", 7}, {"Right", 5}, {"Space", 6}, {"Space", 7},
               {"Space", 5}, {"x", 5},   {"F1", 5},    {"Down", 6}};
  std::string script = "wait 300\nkey F3\nwait 300\n";
  for (size_t i = 0; i < std::size(steps); ++i) {
    script += std::string("key ") + steps[i].key + "\nwait 100\ndump step" + std::to_string(i) +
              ".txt\n";
  }
  run.Start(script);
  for (size_t i = 0; i < std::size(steps); ++i) {
    test_support::Dump screen = run.Screen("step" + std::to_string(i) + ".txt");
    EXPECT_EQ(SelectedRow(screen), steps[i].row) << i << " " << steps[i].key;
    for (int row = 5; row <= 7; ++row) {
      if (row != steps[i].row) {
        EXPECT_EQ(screen.Attr(5, row), 0x1B) << i << " row " << row;
      }
    }
  }
}

// N, or an extended key, whose second code must not count as a key of the list: that of F10
// is "D", which would ask again, so that the Y after it would delete.
TEST(LoadDialog, DThenNDeletesNothingAndTheListStartsAgain) {
  for (const std::string answer : {"key n\n", "key F10\nkey y\n", "key A-]\n"}) {
    SCOPED_TRACE(answer);
    GlyphcraftRun run;
    WriteFonts(run, {"A.SCR", "B.SCR", "C.SCR"});
    run.Start("wait 300\nkey F3\nkey Down\nkey d\nwait 300\ndump question.txt\n" + answer +
              "wait 300\ndump again.txt\n");
    test_support::Dump question = run.Screen("question.txt");
    EXPECT_EQ(Cells(question, 5, 3, 16), " Are you sure ? ");
    EXPECT_EQ(question.Attr(5, 3), 0x1C);
    test_support::Dump again = run.Screen("again.txt");
    EXPECT_EQ(Cells(again, 5, 3, 16), " d - delete font");
    EXPECT_EQ(SelectedRow(again), 5);
    EXPECT_EQ(run.FolderFiles(), (Files{"A.SCR", "B.SCR", "C.SCR"}));
  }
}

TEST(LoadDialog, DThenYDeletesTheSelectedFile) {
  GlyphcraftRun run;
  WriteFonts(run, {"A.SCR", "B.SCR", "C.SCR"});
  Files order = ListedNames(run);
  run.Start("wait 300\nkey F3\nkey Down\nkey d\nkey y\nwait 300\ndump two.txt\n");
  Files left = {order[0], order[2]};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(run.FolderFiles(), left);
  test_support::Dump two = run.Screen("two.txt");
  EXPECT_EQ(Cells(two, 5, 5, 17), ListLine(order[0]));
  EXPECT_EQ(Cells(two, 5, 6, 17), ListLine(order[2]));
  EXPECT_EQ(SelectedRow(two), 5);
  EXPECT_EQ(two.Attr(5, 7), 0x11);
}

TEST(LoadDialog, DThenYDeletesALongNamedFileThroughItsAlias) {
  GlyphcraftRun run;
  WriteFonts(run, {"verylongname1.scr", "verylongname2.scr"});
  run.Start("wait 300\nkey F3\nkey Down\nkey d\nkey y\nwait 300\ndump one.txt\n");
  EXPECT_EQ(run.FolderFiles(), Files{"verylongname1.scr"});
  EXPECT_EQ(Cells(run.Screen("one.txt"), 5, 5, 17), ListLine("VERYLO~1.SCR"));
  EXPECT_EQ(run.Screen("one.txt").Attr(5, 6), 0x11);
}

TEST(LoadDialog, DeletingTheOnlyFileLeavesAnEmptyList) {
  GlyphcraftRun run;
  WriteFonts(run, {"ONLY.SCR"});
  run.Start("wait 300\nkey F3\nkey D\nkey Y\nwait 300\ndump empty.txt\n");
  EXPECT_EQ(run.FolderFiles(), Files{});
  EXPECT_EQ(Cells(run.Screen("empty.txt"), 5, 5, 16), " 0 files found !");
}

// A file that cannot be opened for writing is not deleted: a read-only one, and a link to one,
// which would otherwise be removed while the warning says the deletion failed.
TEST(LoadDialog, AFailedDeletionSoundsTheWarningAndTheFileStays) {
  for (bool through_link : {false, true}) {
    SCOPED_TRACE(through_link ? "link" : "file");
    GlyphcraftRun run;
    Files files;
    if (through_link) {
      WriteFonts(run, {"locked"});
      chmod(run.dir().File("locked").c_str(), 0444);
      std::filesystem::create_symlink("locked", run.dir().File("KEEP.SCR"));
      files = {"KEEP.SCR", "locked"};
    } else {
      WriteFonts(run, {"KEEP.SCR"});
      chmod(run.dir().File("KEEP.SCR").c_str(), 0444);
      files = {"KEEP.SCR"};
    }
    run.Start("wait 300\nkey F3\nkey d\nkey a\nwait 600\ndump again.txt\n");
    EXPECT_EQ(run.FolderFiles(), files);
    std::vector<std::string> tones = run.Trace("tone ");
    std::vector<std::string> warning = {"tone 800 30"};
    for (int i = 0; i < 5; ++i) warning.push_back("tone 1300 30");
    warning.push_back("tone 800 30");
    warning.push_back("tone 1300 30");
    EXPECT_NE(std::search(tones.begin(), tones.end(), warning.begin(), warning.end()),
              tones.end());
    EXPECT_EQ(Cells(run.Screen("again.txt"), 5, 5, 17), ListLine("KEEP.SCR"));
  }
}

TEST(LoadDialog, EnterLoadsEverySlotAndTheCurrentGlyphReplacesItsEdits) {
  GlyphcraftRun run;
  test_support::WriteFile(run.dir().File("ITALIC.SCR"),
                          FontFile({{'A', {{1, 1}}}, {'B', {{8, 16}}}, {'~', {{2, 2}}}}));
  chmod(run.dir().File("ITALIC.SCR").c_str(), 0444);  // a read-only font loads as well
  run.Start(
      "key Space\nwait 300\nkey F3\nkey Enter\nwait 1000\ndump loaded.txt\nfont loaded.bin\n"
      "key 6\nwait 300\nfont b.bin\nkey F6\nwait 600\nfont applied.bin\n");
  EXPECT_EQ(run.Shape("loaded.bin", 255), RowsWith({{1, 1}}));
  test_support::Dump loaded = run.Screen("loaded.txt");
  EXPECT_EQ(Cells(loaded, 66, 7, 8), "ITALIC  ");
  EXPECT_EQ(Cells(loaded, 6, 25, 4), "    ");
  EXPECT_EQ(loaded.Char(2, 25), "A");
  EXPECT_EQ(editor_test::GridCoordinates(loaded), " 4/ 8");
  EXPECT_EQ(editor_test::PixelLook(loaded, 1, 1), editor_test::Look::kSet);
  EXPECT_EQ(editor_test::PixelLook(loaded, 4, 8), editor_test::Look::kCursorOnClear);
  EXPECT_EQ(run.Shape("b.bin", 255), RowsWith({{8, 16}}));
  EXPECT_EQ(run.Shape("applied.bin", '~'), RowsWith({{2, 2}}));
  EXPECT_EQ(run.Shape("applied.bin", '!'), RowBytes{});
}

TEST(LoadDialog, TheDialogOpensFromItsButtonToo) {
  GlyphcraftRun run;
  run.Start("wait 300\nmouse 67 11\ndown left\nwait 20\nup left\nwait 500\ndump open.txt\n");
  EXPECT_EQ(Cells(run.Screen("open.txt"), 8, 2, 11), " Load font ");
}

// Reads the only listed file after editing "A"; the error window is closed with Down, whose
// second code must not reach the editor.
std::string FailingLoad() {
  return "key Space\nwait 300\ndump before.txt\nkey F3\nkey Enter\nwait 1000\ndump error.txt\n"
         "key Down\nwait 500\ndump after.txt\nfont after.bin\nkey F6\nwait 600\nfont applied.bin\n";
}

void ExpectNothingChanged(const GlyphcraftRun& run) {
  EXPECT_TRUE(SameScreen(run.Screen("after.txt"), run.Screen("before.txt")));
  EXPECT_EQ(run.Shape("after.bin", 255), RowsWith({{4, 8}}));
  EXPECT_EQ(run.Shape("applied.bin", 'B'), RowBytes{});
  EXPECT_EQ(run.exit_code(), 124) << run.err();
}

TEST(LoadFailure, AShortFileIsToldAndChangesNothing) {
  GlyphcraftRun run;
  std::string font = FontFile({{'A', {{1, 1}}}, {'B', {{8, 16}}}});
  test_support::WriteFile(run.dir().File("SHORT.SCR"), font.substr(0, font.size() - 1));
  run.Start(FailingLoad());
  EXPECT_TRUE(editor_test::ShowsFileError(run.Screen("error.txt"),
                                          "Cannot load SHORT.SCR: disk read error"));
  ExpectNothingChanged(run);
}

TEST(LoadFailure, AFolderInTheListIsToldAndChangesNothing) {
  GlyphcraftRun run;
  std::filesystem::create_directory(run.dir().File("DIR.SCR"));
  run.Start(FailingLoad());
  EXPECT_TRUE(editor_test::ShowsFileError(run.Screen("error.txt"),
                                          "Cannot load DIR.SCR: access denied"));
  ExpectNothingChanged(run);
}

TEST(LoadDialog, ALongerFileLoadsItsFirstNinetyFourRecords) {
  GlyphcraftRun run;
  std::string font = FontFile({{'A', {{3, 3}}}}) + std::string(128, '\x01');
  test_support::WriteFile(run.dir().File("LONG.SCR"), font);
  run.Start("wait 300\nkey F3\nkey Enter\nwait 1000\nfont loaded.bin\ndump loaded.txt\n");
  EXPECT_EQ(run.Shape("loaded.bin", 255), RowsWith({{3, 3}}));
  EXPECT_EQ(Cells(run.Screen("loaded.txt"), 66, 7, 8), "LONG    ");
}

}  // namespace
