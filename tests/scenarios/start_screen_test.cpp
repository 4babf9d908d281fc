// Glyphcraft's start: the state it begins in and the main screen it paints.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::ButtonPressed;
using editor_test::Cells;
using editor_test::Cp437;
using editor_test::GlyphcraftRun;
using editor_test::GridCoordinates;
using editor_test::Look;
using editor_test::PixelLook;

// The whole screen right after start, compared with the golden dump kept beside the tests.
TEST(StartScreen, MatchesTheGoldenDump) {
  GlyphcraftRun run;
  run.Start("wait 300\ndump start.txt\n");
  ASSERT_EQ(run.exit_code(), 124) << run.err();
  EXPECT_TRUE(editor_test::MatchesGolden(run, "start.txt", "start_screen.txt"));
}

TEST(StartScreen, ShowsTheStartState) {
  GlyphcraftRun run;
  run.Start("wait 300\ndump start.txt\nfont font.bin\n");
  test_support::Dump screen = run.Screen("start.txt");

  // "A" is current and highlighted red on cyan; the grid cursor stands on (4, 8).
  EXPECT_EQ(screen.Char(64, 2), "A");
  EXPECT_EQ(screen.Attr(64, 2), 0x34);
  EXPECT_EQ(screen.Char(2, 25), "A");
  EXPECT_EQ(screen.Char(11, 25), "A");
  EXPECT_EQ(GridCoordinates(screen), " 4/ 8");
  for (int column = 1; column <= 8; ++column) {
    for (int row = 1; row <= 16; ++row) {
      Look expected = column == 4 && row == 8 ? Look::kCursorOnClear : Look::kClear;
      EXPECT_EQ(PixelLook(screen, column, row), expected) << column << "," << row;
    }
  }
  // The font name, the title and the table ends.
  EXPECT_EQ(Cells(screen, 51, 7, 11), "Font name :");
  EXPECT_EQ(Cells(screen, 66, 7, 8), "NONAME  ");
  EXPECT_EQ(screen.Attr(66, 7), 0x7E);
  EXPECT_EQ(Cells(screen, 50, 25, 12), "'Glyphcraft'");
  EXPECT_EQ(screen.Char(32, 2), "!");
  EXPECT_EQ(screen.Char(78, 2), "O");
  EXPECT_EQ(screen.Char(32, 3), "P");
  EXPECT_EQ(screen.Char(78, 3), "~");
  // Neither Draw nor Erase is on; the text cursor is hidden.
  for (int n = 1; n <= 12; ++n) EXPECT_FALSE(ButtonPressed(screen, n)) << n;
  EXPECT_EQ(screen.cursor.substr(screen.cursor.rfind(' ') + 1), "hidden");
  // The preview character shows the blank glyph in the three cells that hold code 255.
  EXPECT_EQ(run.Shape("font.bin", 255), RowBytes{});
  for (auto [column, row] : {std::pair{3, 25}, {10, 25}, {39, 18}}) {
    EXPECT_EQ(screen.Char(column, row), Cp437(255)) << column;
  }
  EXPECT_EQ(screen.Attr(39, 18), 0x07);
  EXPECT_EQ(screen.Attr(3, 25), 0x7E);
}

TEST(StartScreen, HidesTheCursorClicksAndBeepsOnce) {
  GlyphcraftRun run;
  run.Start("wait 300\n");
  std::vector<std::string> events;
  for (const std::string& line : run.Trace()) {
    if (line.rfind("int10 01", 0) == 0 || line.rfind("tone", 0) == 0) events.push_back(line);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"int10 01 cx=2000", "tone 30 0", "tone 800 30"}));
  // Only the preview character is loaded at start.
  for (const std::string& line : run.Trace("int10 1100")) {
    EXPECT_NE(line.find("dx=255 "), std::string::npos) << line;
  }
}

TEST(StartScreen, CtrlBreakAndCtrlCAreKeysWithoutACommand) {
  GlyphcraftRun run;
  run.Start("wait 300\ndump before.txt\nkey C-Break\nkey C-c\nwait 300\ndump after.txt\n");
  EXPECT_EQ(run.exit_code(), 124);
  EXPECT_TRUE(editor_test::SameScreen(run.Screen("after.txt"), run.Screen("before.txt")));
}

}  // namespace
