// The editing grid: its looks, the status refresh with the preview character, the pixel and
// mode commands, Clear, Flip, Copy and Paste.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::ButtonPressed;
using editor_test::GlyphcraftRun;
using editor_test::GridCoordinates;
using editor_test::Look;
using editor_test::PixelLook;
using editor_test::RowsWith;

TEST(EditGrid, TheCursorLookFollowsThePixelUnderIt) {
  GlyphcraftRun run;
  run.Start("key Space\nwait 300\ndump set.txt\nfont set.bin\nkey Right\nwait 300\ndump moved.txt\n");
  test_support::Dump set = run.Screen("set.txt");
  EXPECT_EQ(PixelLook(set, 4, 8), Look::kCursorOnSet);
  EXPECT_EQ(run.Shape("set.bin", 255), RowsWith({{4, 8}}));
  test_support::Dump moved = run.Screen("moved.txt");
  EXPECT_EQ(PixelLook(moved, 4, 8), Look::kSet);
  EXPECT_EQ(PixelLook(moved, 5, 8), Look::kCursorOnClear);
  EXPECT_EQ(GridCoordinates(moved), " 5/ 8");
  EXPECT_EQ(run.LowBeeps(), 1);  // the start's alone: the pixel commands are silent
}

TEST(EditGrid, DrawModeDrawsWhereTheCursorGoesAndKeepsItsButtonPressed) {
  GlyphcraftRun run;
  run.Start(
      "key d\nkey Right\nkey Right\nkey Right\nwait 300\ndump on.txt\nfont on.bin\n"
      "key d\nkey Right\nwait 300\ndump off.txt\nfont off.bin\n");
  test_support::Dump on = run.Screen("on.txt");
  EXPECT_TRUE(ButtonPressed(on, 4));
  EXPECT_FALSE(ButtonPressed(on, 5));
  EXPECT_EQ(PixelLook(on, 4, 8), Look::kSet);
  EXPECT_EQ(PixelLook(on, 6, 8), Look::kSet);
  EXPECT_EQ(PixelLook(on, 7, 8), Look::kCursorOnSet);
  RowBytes line = RowsWith({{4, 8}, {5, 8}, {6, 8}, {7, 8}});
  EXPECT_EQ(run.Shape("on.bin", 255), line);
  // D again ends drawing and leaves the pixels as they are.
  test_support::Dump off = run.Screen("off.txt");
  EXPECT_FALSE(ButtonPressed(off, 4));
  EXPECT_EQ(PixelLook(off, 7, 8), Look::kSet);
  EXPECT_EQ(PixelLook(off, 8, 8), Look::kCursorOnClear);
  EXPECT_EQ(run.Shape("off.bin", 255), line);
}

TEST(EditGrid, EraseModeSwitchesDrawOffAndClearsWhereTheCursorGoes) {
  GlyphcraftRun run;
  run.Start(
      "key d\nkey Right\nkey e\nwait 300\ndump erase.txt\nfont erase.bin\n"
      "key Left\nwait 300\nfont left.bin\n");
  test_support::Dump erase = run.Screen("erase.txt");
  EXPECT_FALSE(ButtonPressed(erase, 4));
  EXPECT_TRUE(ButtonPressed(erase, 5));
  EXPECT_EQ(run.Shape("erase.bin", 255), RowsWith({{4, 8}}));
  EXPECT_EQ(run.Shape("left.bin", 255), RowBytes{});
}

TEST(EditGrid, SpaceTogglesUnderTheCursorAndEndsBothModes) {
  GlyphcraftRun run;
  run.Start("key d\nkey Space\nkey Right\nwait 300\ndump space.txt\nfont space.bin\n");
  test_support::Dump screen = run.Screen("space.txt");
  for (int n : {3, 4, 5}) EXPECT_FALSE(ButtonPressed(screen, n)) << n;
  // D set the pixel, Space cleared it again, and the move drew nothing.
  EXPECT_EQ(run.Shape("space.bin", 255), RowBytes{});
}

TEST(EditGrid, ClearFromAKeyLeavesThePixelTheModeDrawsAfterIt) {
  GlyphcraftRun run;
  run.Start("key d\nkey Right\nkey Right\nkey r\nwait 600\ndump clear.txt\nfont clear.bin\n");
  EXPECT_EQ(run.Shape("clear.bin", 255), RowsWith({{6, 8}}));
  test_support::Dump screen = run.Screen("clear.txt");
  EXPECT_EQ(PixelLook(screen, 4, 8), Look::kClear);
  EXPECT_EQ(PixelLook(screen, 5, 8), Look::kClear);
  EXPECT_EQ(PixelLook(screen, 6, 8), Look::kCursorOnSet);
  EXPECT_EQ(screen.Char(2, 25), "A");
  EXPECT_FALSE(ButtonPressed(screen, 1));
}

TEST(EditGrid, ClearFromTheMouseLeavesTheGlyphBlank) {
  GlyphcraftRun run;
  run.Start(
      "key d\nkey Right\nkey Right\nwait 300\nmouse 36 23\ndown left\nwait 100\nup left\n"
      "wait 600\ndump clear.txt\nfont clear.bin\n");
  EXPECT_EQ(run.Shape("clear.bin", 255), RowBytes{});
  EXPECT_TRUE(ButtonPressed(run.Screen("clear.txt"), 4));  // the mouse leaves the mode on
  EXPECT_EQ(run.LowBeeps(), 2);
}

TEST(EditGrid, FlipMirrorsAndFlipTwiceGivesTheGlyphBack) {
  GlyphcraftRun run;
  run.Start(
      "key Space\nkey Home\nkey Home\nkey Home\nkey Space\nwait 300\nfont start.bin\n"
      "key f\nwait 600\nfont once.bin\ndump once.txt\nkey f\nwait 600\nfont twice.bin\n");
  RowBytes original = RowsWith({{4, 8}, {1, 5}});
  EXPECT_EQ(run.Shape("start.bin", 255), original);
  EXPECT_EQ(run.Shape("once.bin", 255), RowsWith({{5, 8}, {8, 5}}));
  EXPECT_EQ(run.Shape("twice.bin", 255), original);
  test_support::Dump once = run.Screen("once.txt");
  EXPECT_EQ(PixelLook(once, 5, 8), Look::kSet);
  EXPECT_EQ(PixelLook(once, 8, 5), Look::kSet);
  EXPECT_EQ(PixelLook(once, 1, 5), Look::kCursorOnClear);
  EXPECT_EQ(once.Char(2, 25), "A");
}

TEST(EditGrid, PasteBeforeCopyBlanksAndCopyCarriesAGlyphToAnotherCharacter) {
  GlyphcraftRun run;
  run.Start(
      "key Space\nkey p\nwait 600\nfont blank.bin\n"
      "key Space\nkey c\nkey 6\nkey p\nwait 1200\nfont pasted.bin\ndump pasted.txt\n");
  EXPECT_EQ(run.Shape("blank.bin", 255), RowBytes{});
  EXPECT_EQ(run.Shape("pasted.bin", 255), RowsWith({{4, 8}}));
  test_support::Dump screen = run.Screen("pasted.txt");
  EXPECT_EQ(screen.Char(2, 25), "B");
  EXPECT_EQ(screen.Char(11, 25), "B");
}

TEST(EditGrid, EachCommandBeepsItsOwnCountAndLeavesItsButtonReleased) {
  struct Case {
    const char* key;
    int beeps;
    int button;
  } cases[] = {{"r", 1, 1}, {"f", 2, 2}, {"c", 1, 6}, {"p", 2, 7}, {"Space", 0, 3}};
  for (const Case& c : cases) {
    GlyphcraftRun run;
    run.Start(std::string("wait 300\nkey ") + c.key + "\nwait 600\ndump after.txt\n");
    EXPECT_EQ(run.LowBeeps() - 1, c.beeps) << c.key;
    EXPECT_FALSE(ButtonPressed(run.Screen("after.txt"), c.button)) << c.key;
  }
}

TEST(EditGrid, ThePreviewCellsShowCodeTwoHundredFiftyFive) {
  GlyphcraftRun run;
  run.Start("key Space\nkey 6\nkey Space\nwait 600\ndump after.txt\nfont after.bin\n");
  test_support::Dump screen = run.Screen("after.txt");
  EXPECT_EQ(run.Shape("after.bin", 255), RowsWith({{4, 8}}));
  for (auto [column, row] : {std::pair{39, 18}, {3, 25}, {10, 25}}) {
    EXPECT_EQ(run.FinalCode(column, row), 255) << column;
  }
  EXPECT_EQ(screen.Attr(39, 18), 0x07);
  EXPECT_EQ(screen.Attr(3, 25), 0x7E);
  EXPECT_EQ(screen.Attr(10, 25), 0x7E);
  EXPECT_EQ(screen.Char(11, 25), "B");
}

}  // namespace
