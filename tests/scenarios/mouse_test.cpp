// The mouse commands: the status fields, painting pixels, the table pick and the screen buttons,
// which repeat while a mouse button is held.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::ButtonPressed;
using editor_test::GlyphcraftRun;
using editor_test::GridCoordinates;
using editor_test::RowsWith;

std::string MouseFields(const test_support::Dump& screen) {
  return editor_test::Cells(screen, 24, 25, 7);
}

// A click: the button goes down on the cell and comes up `held_ms` later.
std::string Click(int column, int row, const char* button = "left", int held_ms = 20) {
  return "mouse " + std::to_string(column) + " " + std::to_string(row) + "\ndown " + button +
         "\nwait " + std::to_string(held_ms) + "\nup " + button + "\nwait 400\n";
}

TEST(Mouse, TheStatusLineShowsTheMouseCellAndButtons) {
  GlyphcraftRun run;
  run.Start(
      "wait 200\ndump start.txt\n"
      "mouse 40 13\nwait 100\ndump a.txt\n"
      "mouse 5 9\nwait 100\ndump b.txt\n"
      "mouse 25 20\ndown left\nwait 100\ndump c.txt\n"
      "down right\nwait 100\ndump d.txt\nup left\nup right\n"
      "down middle\nwait 100\ndump e.txt\nup middle\nwait 100\n");
  EXPECT_EQ(MouseFields(run.Screen("a.txt")), "40/13  ");
  EXPECT_EQ(MouseFields(run.Screen("b.txt")), " 5/ 9  ");
  EXPECT_EQ(MouseFields(run.Screen("c.txt")), "25/20+ ");
  EXPECT_EQ(MouseFields(run.Screen("d.txt")), "25/20 -");
  EXPECT_EQ(MouseFields(run.Screen("e.txt")), "25/20  ");
  EXPECT_EQ(run.Screen("a.txt").Attr(24, 25), 0x7F);
  // A button pressed outside every region changes nothing above the status line.
  test_support::Dump start = run.Screen("start.txt");
  test_support::Dump pressed = run.Screen("e.txt");
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(pressed.Row(row), start.Row(row)) << row;
    EXPECT_EQ(pressed.attribute[row - 1], start.attribute[row - 1]) << row;
  }
  EXPECT_EQ(run.LowBeeps(), 1);
}

TEST(Mouse, LeftSetsAndRightClearsThePixelUnderTheMouse) {
  GlyphcraftRun run;
  // Erase mode on: the mouse sets pixels all the same.
  run.Start("key e\nwait 200\n" + Click(3, 2) + "font a.bin\n" + Click(17, 17) +
            "font b.bin\ndump b.txt\n" + Click(3, 2, "right") + "font c.bin\n" +
            Click(17, 17, "right") + "font d.bin\n" + Click(3, 2, "middle") + "font e.bin\n");
  EXPECT_EQ(run.Shape("a.bin", 255), RowsWith({{1, 1}}));
  EXPECT_EQ(run.Shape("b.bin", 255), RowsWith({{1, 1}, {8, 16}}));
  EXPECT_EQ(run.Shape("c.bin", 255), RowsWith({{8, 16}}));
  EXPECT_EQ(run.Shape("d.bin", 255), RowBytes{});
  EXPECT_EQ(run.Shape("e.bin", 255), RowBytes{});  // the middle button paints nothing
  test_support::Dump b = run.Screen("b.txt");
  EXPECT_EQ(GridCoordinates(b), " 4/ 8");  // the grid cursor stays where it was
  EXPECT_EQ(editor_test::PixelLook(b, 8, 16), editor_test::Look::kSet);
  EXPECT_TRUE(ButtonPressed(b, 5));
}

TEST(Mouse, AHeldButtonDrawsATrailAsTheMouseMoves) {
  GlyphcraftRun run;
  run.Start(
      "wait 200\nmouse 4 5\ndown left\nwait 20\nmouse 6 5\nwait 20\nmouse 9 6\nwait 20\nup left\n"
      "wait 300\nfont trail.bin\n");
  EXPECT_EQ(run.Shape("trail.bin", 255), RowsWith({{2, 4}, {3, 4}, {4, 5}}));
}

// A stroke from the cell pair of dot `from` to that of dot `to` with the mouse moved in one
// jump between two passes.
std::string Stroke(std::pair<int, int> from, std::pair<int, int> to, const char* button = "left") {
  auto mouse = [](std::pair<int, int> dot) {
    return "mouse " + std::to_string(2 * dot.first) + " " + std::to_string(dot.second + 1) + "\n";
  };
  return mouse(from) + "down " + button + "\nwait 60\n" + mouse(to) + "wait 60\nup " + button +
         "\nwait 100\n";
}

TEST(Mouse, AFastStrokePaintsEveryDotOnTheLine) {
  struct Case {
    const char* name;
    std::string script;
    RowBytes expected;
  } cases[] = {
      {"across", Stroke({1, 1}, {8, 1}), RowsWith({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1},
                                                  {7, 1}, {8, 1}})},
      {"down", Stroke({2, 16}, {2, 11}),
       RowsWith({{2, 11}, {2, 12}, {2, 13}, {2, 14}, {2, 15}, {2, 16}})},
      {"diagonal", Stroke({8, 1}, {4, 5}), RowsWith({{8, 1}, {7, 2}, {6, 3}, {5, 4}, {4, 5}})},
      {"erased", Stroke({1, 1}, {8, 1}) + Stroke({7, 1}, {2, 1}, "right"),
       RowsWith({{1, 1}, {8, 1}})},
      // Off the grid the line breaks, and a stroke never joins the one before it.
      {"left the grid", "mouse 3 2\ndown left\nwait 60\nmouse 25 2\nwait 60\nmouse 17 2\nwait 60\n"
                        "up left\nwait 100\n",
       RowsWith({{1, 1}, {8, 1}})},
      {"two clicks", "mouse 3 2\ndown left\nwait 60\nup left\nwait 20\nmouse 17 2\ndown left\n"
                     "wait 60\nup left\nwait 100\n",
       RowsWith({{1, 1}, {8, 1}})},
  };
  for (const Case& c : cases) {
    GlyphcraftRun run;
    run.Start("wait 200\n" + c.script + "font after.bin\n");
    EXPECT_EQ(run.Shape("after.bin", 255), c.expected) << c.name;
  }
}

TEST(Mouse, AShallowStrokeIsOneUnbrokenDotAColumn) {
  GlyphcraftRun run;
  run.Start("wait 200\n" + Stroke({1, 16}, {8, 13}) + "font after.bin\n");
  RowBytes rows = run.Shape("after.bin", 255);
  // The row of the one dot of each column, from (1, 16) up to (8, 13) by steps of at most one.
  std::vector<int> dot_rows;
  for (int column = 1; column <= 8; ++column) {
    std::vector<int> set_rows;
    for (int row = 1; row <= 16; ++row) {
      if (rows[row - 1] & (0x80 >> (column - 1))) set_rows.push_back(row);
    }
    ASSERT_EQ(set_rows.size(), 1u) << "column " << column;
    dot_rows.push_back(set_rows[0]);
  }
  EXPECT_EQ(dot_rows.front(), 16);
  EXPECT_EQ(dot_rows.back(), 13);
  for (size_t i = 1; i < dot_rows.size(); ++i) {
    EXPECT_LE(dot_rows[i], dot_rows[i - 1]) << "column " << i + 1;
    EXPECT_GE(dot_rows[i], dot_rows[i - 1] - 1) << "column " << i + 1;
  }
}

TEST(Mouse, TheTableFrameSelectsNothingAndColumnThirtyTwoOfRowThreeIsP) {
  GlyphcraftRun run;
  run.Start("wait 200\n" + Click(31, 2) + Click(79, 2) + Click(31, 3) + Click(79, 3) +
            "dump frame.txt\n" + Click(32, 3) + "dump p.txt\n");
  test_support::Dump frame = run.Screen("frame.txt");
  EXPECT_EQ(frame.Char(2, 25), "A");
  EXPECT_EQ(frame.Attr(64, 2), 0x34);
  test_support::Dump p = run.Screen("p.txt");
  EXPECT_EQ(p.Char(2, 25), "P");
  EXPECT_EQ(p.Attr(32, 3), 0x34);
  EXPECT_EQ(p.Attr(64, 2), 0x70);
}

TEST(Mouse, APickInTheTableKeepsDrawModeOn) {
  GlyphcraftRun run;
  run.Start("key Space\nkey d\nwait 200\n" + Click(40, 2) +
            "dump pick.txt\nkey Right\nwait 300\nfont after.bin\n");
  test_support::Dump pick = run.Screen("pick.txt");
  EXPECT_EQ(pick.Char(2, 25), ")");
  EXPECT_TRUE(ButtonPressed(pick, 4));
  // The new character's grid is blank; the move draws into it.
  EXPECT_EQ(run.Shape("after.bin", 255), RowsWith({{5, 8}}));
}

TEST(Mouse, TheSpaceButtonTogglesUnderTheGridCursorAndEndsTheModes) {
  GlyphcraftRun run;
  run.Start("key d\nkey Right\nwait 200\n" + Click(36, 14) + "wait 400\ndump after.txt\n" +
            "font after.bin\n");
  EXPECT_EQ(run.Shape("after.bin", 255), RowsWith({{4, 8}}));
  test_support::Dump screen = run.Screen("after.txt");
  for (int n : {3, 4, 5}) EXPECT_FALSE(ButtonPressed(screen, n)) << n;
}

TEST(Mouse, AButtonHeldOnFlipMirrorsAgainOnEveryPass) {
  GlyphcraftRun run;
  run.Start("key Space\nwait 200\nmouse 36 21\ndown left\nwait 1000\nup left\nwait 500\n");
  int flips = (run.LowBeeps() - 1) / 2;
  EXPECT_EQ((run.LowBeeps() - 1) % 2, 0);
  // In virtual time the count is exact: a pass is two 30 ms tones and the 160 ms flash, and five
  // of them begin in the 1000 ms held.
  EXPECT_EQ(flips, 5);
}

TEST(Mouse, AButtonHeldOnTheTablePicksAgainOnEveryPass) {
  GlyphcraftRun run;
  run.Start("wait 200\nmouse 40 2\ndown left\nwait 1000\nup left\nwait 500\n");
  // Each pick beeps once and waits 100 ms.
  // In virtual time the count is exact: eight picks of 30 ms and 100 ms begin in the 1000 ms held.
  EXPECT_EQ(run.LowBeeps() - 1, 8);
}

}  // namespace
