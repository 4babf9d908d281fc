// Undo and redo (Ctrl+Z, Ctrl+Y): every kind of step, each character's own history, the depth
// the history keeps, a font load undone glyph by glyph, and nothing to undo or redo.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::ButtonPressed;
using editor_test::FontFile;
using editor_test::GlyphcraftRun;
using editor_test::Keys;
using editor_test::RowsWith;

TEST(EditHistory, EachKindOfStepIsUndoneAndRedoneWhole) {
  struct Case {
    const char* name;
    std::string before;  // script lines that make the pattern the step starts from
    std::string step;
  } cases[] = {
      {"toggle", "", "key Space\n"},
      {"draw run", "", "key d\nkey Right\nkey Right\nkey d\n"},
      {"erase run", "key d\nkey Right\nkey Right\nkey d\n", "key e\nkey Left\nkey Left\nkey e\n"},
      {"stroke", "",
       "mouse 3 2\ndown left\nwait 60\nmouse 7 3\nwait 60\nmouse 7 9\nwait 60\nup left\n"},
      {"erasing stroke", "key d\nkey Right\nkey Right\nkey d\n",
       "mouse 8 9\ndown right\nwait 60\nmouse 12 9\nwait 60\nup right\n"},
      {"clear", "key Space\nkey Up\nkey Space\n", "key r\n"},
      {"clear button", "key Space\n", "mouse 36 23\ndown left\nwait 100\nup left\n"},
      {"flip", "key Space\n", "key f\n"},
      {"paste", "key Space\nkey c\nkey Space\n", "key p\n"},
      {"roll", "key Space\n", "key A-Up\n"},
      {"invert", "key Space\n", "key i\n"},
      {"upside down", "key Space\n", "key v\n"},
      {"built-in glyph", "key Space\n", "key b\n"},
      {"load", "key Space\n", "key F3\nkey Enter\n"},
  };
  for (const Case& c : cases) {
    GlyphcraftRun run;
    test_support::WriteFile(run.dir().File("ONE.SCR"), FontFile({{'A', {{1, 1}, {2, 2}}}}));
    run.Start("wait 300\n" + c.before + "wait 600\nfont before.bin\n" + c.step +
              "wait 1000\nfont after.bin\nmouse 25 20\nkey C-z\nwait 300\nfont undone.bin\n"
              "key C-y\nwait 300\nfont redone.bin\nkey C-z\nkey 6\nkey 4\nwait 600\n"
              "font stored.bin\n");
    ASSERT_EQ(run.exit_code(), 124) << c.name << ": " << run.err();
    RowBytes before = run.Shape("before.bin", 255);
    RowBytes after = run.Shape("after.bin", 255);
    EXPECT_NE(after, before) << c.name;
    EXPECT_EQ(run.Shape("undone.bin", 255), before) << c.name;
    EXPECT_EQ(run.Shape("redone.bin", 255), after) << c.name;
    // The undone pattern is the character's own, kept when another is chosen and back again.
    EXPECT_EQ(run.Shape("stored.bin", 255), before) << c.name;
  }
}

TEST(EditHistory, UndoAndRedoSoundTheLowToneTwiceAndKeepTheModes) {
  GlyphcraftRun run;
  run.Start("wait 300\nkey Space\nkey Down\nkey d\nkey Right\nkey Right\nwait 300\n"
            "font drawn.bin\nkey C-z\nwait 300\nfont run.bin\ndump run.txt\nkey C-z\nwait 300\n"
            "font space.bin\nkey C-y\nkey C-y\nwait 600\nfont redone.bin\ndump redone.txt\n");
  // The run is undone whole; the mode effect of Ctrl+Z draws under the cursor as after Clear,
  // and that dot goes with the pattern the history gave back.
  EXPECT_EQ(run.Shape("run.bin", 255), RowsWith({{4, 8}, {6, 9}}));
  EXPECT_TRUE(ButtonPressed(run.Screen("run.txt"), 4));
  EXPECT_EQ(run.Shape("space.bin", 255), RowsWith({{6, 9}}));
  EXPECT_EQ(run.Shape("redone.bin", 255), run.Shape("drawn.bin", 255));
  EXPECT_TRUE(ButtonPressed(run.Screen("redone.txt"), 4));
  EXPECT_EQ(run.LowBeeps(), 1 + 4 * 2);
}

TEST(EditHistory, NothingToUndoOrRedoIsTheLowToneAloneAndANewChangeDropsTheRedo) {
  GlyphcraftRun run;
  run.Start("wait 300\ndump start.txt\nkey C-z\nkey C-y\nwait 300\ndump nothing.txt\n"
            "key Space\nkey C-z\nkey Right\nkey Space\nwait 300\nfont new.bin\n"
            "key C-y\nwait 300\nfont no_redo.bin\n");
  EXPECT_TRUE(editor_test::SameScreen(run.Screen("nothing.txt"), run.Screen("start.txt")));
  EXPECT_EQ(run.Shape("new.bin", 255), RowsWith({{5, 8}}));
  EXPECT_EQ(run.Shape("no_redo.bin", 255), RowsWith({{5, 8}}));
  // The start's tone, one each for the first two keys, two for the undo, one for the last redo.
  EXPECT_EQ(run.LowBeeps(), 1 + 1 + 1 + 2 + 1);
}

TEST(EditHistory, KeysWithoutACommandApplyAndResetAreNoSteps) {
  GlyphcraftRun run;
  run.Start("wait 300\nkey Space\nkey F1\nkey F4\nkey F7\nkey F8\nkey F9\nkey Ins\nkey Del\n"
            "key Enter\nkey Esc\nkey F6\nwait 600\nkey s\nwait 600\nkey C-z\nwait 300\n"
            "font undone.bin\nkey C-z\nwait 300\nfont nothing.bin\n");
  EXPECT_EQ(run.Shape("undone.bin", 255), RowBytes{});
  EXPECT_EQ(run.Shape("nothing.bin", 255), RowBytes{});
  // The start, Apply, Reset's screen drawn anew, the undo, and the last Ctrl+Z alone.
  EXPECT_EQ(run.LowBeeps(), 1 + 1 + 1 + 2 + 1);
}

TEST(EditHistory, EachCharacterKeepsItsOwnHistory) {
  GlyphcraftRun run;
  // A gets (4, 8), B (5, 8) and (5, 9); the mouse picks A again in the table.
  run.Start("wait 300\nkey Space\nkey 6\nkey Right\nkey Space\nkey Down\nkey Space\nwait 600\n"
            "mouse 64 2\ndown left\nwait 20\nup left\nwait 300\nmouse 25 20\nwait 100\n"
            "key C-z\nwait 300\nfont a_undone.bin\nkey C-z\nwait 300\nfont a_again.bin\n"
            "key 6\nwait 300\nfont b.bin\nkey C-z\nwait 300\nfont b_undone.bin\n"
            "key 4\nkey C-y\nwait 600\nfont a_redone.bin\n");
  EXPECT_EQ(run.Shape("a_undone.bin", 255), RowBytes{});
  EXPECT_EQ(run.Shape("a_again.bin", 255), RowBytes{});  // A's one step is undone already
  EXPECT_EQ(run.Shape("b.bin", 255), RowsWith({{5, 8}, {5, 9}}));
  EXPECT_EQ(run.Shape("b_undone.bin", 255), RowsWith({{5, 8}}));
  EXPECT_EQ(run.Shape("a_redone.bin", 255), RowsWith({{4, 8}}));
}

TEST(EditHistory, TheHistoryKeepsTheLastThousandTwentyFourSteps) {
  constexpr int kDepth = 1024;
  GlyphcraftRun run;
  // The first step sets (4, 8); the next kDepth toggle (5, 8), which ends clear.
  run.Start("wait 300\nkey Space\nkey Right\n" + Keys("Space", kDepth) + "wait 3000\n" +
            Keys("C-z", kDepth) + "wait 70000\nfont deepest.bin\nkey C-z\nwait 300\n"
            "font beyond.bin\n" + Keys("C-y", kDepth) + "wait 70000\nfont redone.bin\n"
            "key C-y\nwait 300\n");
  ASSERT_EQ(run.exit_code(), 124) << run.err();
  EXPECT_EQ(run.Shape("deepest.bin", 255), RowsWith({{4, 8}}));
  EXPECT_EQ(run.Shape("beyond.bin", 255), RowsWith({{4, 8}}));  // the first step is gone
  EXPECT_EQ(run.Shape("redone.bin", 255), RowsWith({{4, 8}}));
  // Two tones for every undo and redo that changes the pattern, one for the two that cannot.
  EXPECT_EQ(run.LowBeeps(), 1 + 2 * kDepth + 1 + 2 * kDepth + 1);
}

TEST(EditHistory, AFontLoadIsOneStepInEveryCharacterItChanges) {
  GlyphcraftRun run;
  test_support::WriteFile(run.dir().File("ITALIC.SCR"),
                          FontFile({{'A', {{1, 1}}}, {'B', {{8, 16}}}, {'C', {{3, 3}}}}));
  // Before the load, A holds an edit not yet stored and C one that is; B and D are blank.
  run.Start("wait 300\nkey 6\nkey 6\nkey Space\nkey 4\nkey 4\nkey Space\nwait 600\n"
            "key F3\nkey Enter\nwait 1000\nfont loaded.bin\n"
            "key C-z\nwait 300\nfont a.bin\ndump a.txt\nkey 6\nkey C-z\nwait 600\nfont b.bin\n"
            "key 6\nkey C-z\nwait 600\nfont c.bin\nkey C-z\nwait 300\nfont c_older.bin\n"
            "key 4\nkey C-y\nwait 600\nfont b_redone.bin\n");
  EXPECT_EQ(run.Shape("loaded.bin", 255), RowsWith({{1, 1}}));
  EXPECT_EQ(run.Shape("a.bin", 255), RowsWith({{4, 8}}));
  EXPECT_EQ(editor_test::Cells(run.Screen("a.txt"), 66, 7, 8), "ITALIC  ");  // the name stays
  EXPECT_EQ(run.Shape("b.bin", 255), RowBytes{});
  EXPECT_EQ(run.Shape("c.bin", 255), RowsWith({{4, 8}}));
  EXPECT_EQ(run.Shape("c_older.bin", 255), RowBytes{});
  EXPECT_EQ(run.Shape("b_redone.bin", 255), RowsWith({{8, 16}}));
}

}  // namespace
