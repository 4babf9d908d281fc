// The keyboard commands: the grid cursor's moves and wrap, the extended keys by their
// upper-cased second code, and the keys without a command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::GlyphcraftRun;
using editor_test::Keys;
using editor_test::GridCoordinates;

struct Step {
  std::string keys;         // script lines
  const char* coordinates;  // the status field afterwards
};

void ExpectSteps(const std::vector<Step>& steps) {
  GlyphcraftRun run;
  std::string script;
  for (size_t i = 0; i < steps.size(); ++i) {
    script += steps[i].keys + "wait 200\ndump step" + std::to_string(i) + ".txt\n";
  }
  run.Start(script);
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(GridCoordinates(run.Screen("step" + std::to_string(i) + ".txt")),
              steps[i].coordinates)
        << "step " << i << ": " << steps[i].keys;
  }
}

TEST(Keyboard, TheGridCursorWrapsWithinItsRowAndColumn) {
  ExpectSteps({
      {Keys("Left", 4), " 8/ 8"},
      {Keys("Right", 1), " 1/ 8"},
      {Keys("Up", 8), " 1/16"},
      {Keys("Down", 1), " 1/ 1"},
      {Keys("Home", 1), " 8/16"},
      {Keys("PgDn", 1), " 1/ 1"},
      {Keys("End", 1), " 8/ 2"},
      {Keys("PgUp", 1), " 1/ 1"},
  });
}

TEST(Keyboard, ExtendedKeysMoveByTheirUpperCasedSecondCode) {
  ExpectSteps({
      {"key A-F9\n", " 4/ 9"},     // 112 as 80, Down
      {"key C-2\n", " 5/10"},      // 3, like PgDn
      {"key C-F10\n", " 4/ 9"},    // 103 as 71, Home
      {"key A-F1\n", " 4/ 8"},     // 104 as 72, Up
      {"key A-F2\n", " 5/ 7"},     // 105 as 73, PgUp
      {"key A-F4\n", " 4/ 7"},     // 107 as 75, Left
      {"key A-F6\n", " 5/ 7"},     // 109 as 77, Right
      {"key A-F8\n", " 4/ 8"},     // 111 as 79, End
      {"key A-F10\n", " 5/ 9"},    // 113 as 81, PgDn
      {"code 0 1\n", " 4/10"},     // the direction digits themselves
      {"code 0 7\n", " 3/ 9"},
      {"code 0 4\ncode 0 6\ncode 0 2\n", " 3/10"},
      {"code 0 8\n", " 3/10"},     // 8 maps to 108: no move
  });
}

TEST(Keyboard, KeysWithoutACommandOnlyRefreshTheStatus) {
  GlyphcraftRun run;
  run.Start(
      "wait 300\ndump before.txt\n" +
      std::string("key F1\nkey F4\nkey F7\nkey F8\nkey F9\nkey F11\nkey Ins\nkey Del\nkey Enter\n"
                  "key Esc\nkey x\nkey Backspace\n") +
      "wait 500\ndump after.txt\n");
  EXPECT_TRUE(editor_test::SameScreen(run.Screen("after.txt"), run.Screen("before.txt")));
  EXPECT_EQ(run.LowBeeps(), 1);
}

TEST(Keyboard, WithDrawOnAKeyWithoutACommandStillDraws) {
  GlyphcraftRun run;
  run.Start("key Right\nkey d\nkey d\nkey Left\nkey d\nkey F1\nwait 400\nfont after.bin\n");
  // D twice on (5, 8) leaves it set; Left, D and F1 set (4, 8).
  EXPECT_EQ(run.Shape("after.bin", 255), editor_test::RowsWith({{5, 8}, {4, 8}}));
}

TEST(Keyboard, KeysTypedAheadAreHandledOneAfterAnother) {
  GlyphcraftRun run;
  run.Start("type 666\ntype d\nkey Right\nkey Right\nwait 1500\ndump after.txt\nfont after.bin\n");
  test_support::Dump screen = run.Screen("after.txt");
  EXPECT_EQ(screen.Char(2, 25), "D");
  EXPECT_EQ(GridCoordinates(screen), " 6/ 8");
  EXPECT_EQ(run.Shape("after.bin", 255), editor_test::RowsWith({{4, 8}, {5, 8}, {6, 8}}));
}

}  // namespace
