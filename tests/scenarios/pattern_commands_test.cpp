// The commands on the whole pattern that have no button: the rolls (Alt with the arrows), invert
// (I), the upside-down mirror (V) and the built-in font's glyph (B).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::ButtonPressed;
using editor_test::GlyphcraftRun;
using editor_test::Keys;
using editor_test::Look;
using editor_test::PixelLook;
using editor_test::RowsWith;

using Pixels = std::vector<std::pair<int, int>>;

// The rows come in by value, so the caller's pattern stays as it was. The cast is needed because ~
// works on an int: 0x80 turns into 0xFFFFFF7F and is cut back to 0x7F.
RowBytes Inverted(RowBytes rows) {
  for (uint8_t& row : rows) row = static_cast<uint8_t>(~row);
  return rows;
}

// Columns and rows count from 1, so the result holds 8 * 16 = 128 pairs.
Pixels EveryPixel() {
  Pixels pixels;
  for (int column = 1; column <= 8; ++column) {
    for (int row = 1; row <= 16; ++row) pixels.push_back({column, row});
  }
  return pixels;
}

// One command `times` times, then the preview's pattern written to NAME.bin.
std::string Then(const std::string& key, int times, const std::string& name) {
  // The wait grows with the presses so that the last one is done before the font is written: one
  // press waits 400 ms, fifteen wait 1800 ms.
  return Keys(key, times) + "wait " + std::to_string(100 * times + 300) + "\nfont " + name +
         ".bin\n";
}

TEST(PatternCommands, EachGivesItsPatternAndAWholeTurnOrATwiceGivesItBack) {
  struct Case {
    const char* name;
    Pixels pattern;
    // A roll wraps at the edge: up takes row 1 to row 16, left takes column 1 to column 8. Upside
    // down takes row r to 17 - r, so (5, 9) in "shape" becomes (5, 8).
    Pixels up, down, left, right, upside_down;
  } cases[] = {
      {"corner", {{1, 1}}, {{1, 16}}, {{1, 2}}, {{8, 1}}, {{2, 1}}, {{1, 16}}},
      {"shape",
       {{1, 1}, {2, 1}, {1, 2}, {8, 16}, {5, 9}},
       {{1, 16}, {2, 16}, {1, 1}, {8, 15}, {5, 8}},
       {{1, 2}, {2, 2}, {1, 3}, {8, 1}, {5, 10}},
       {{8, 1}, {1, 1}, {8, 2}, {7, 16}, {4, 9}},
       {{2, 1}, {3, 1}, {2, 2}, {1, 16}, {6, 9}},
       {{1, 16}, {2, 16}, {1, 15}, {8, 1}, {5, 8}}},
      {"blank", {}, {}, {}, {}, {}, {}},
      {"full", EveryPixel(), EveryPixel(), EveryPixel(), EveryPixel(), EveryPixel(), EveryPixel()},
  };
  for (const Case& c : cases) {
    GlyphcraftRun run;
    test_support::WriteFile(run.dir().File("SHAPES.SCR"),
                            editor_test::FontFile({{'A', c.pattern}}));
    run.Start("wait 300\nkey F3\nkey Enter\nwait 1000\nfont start.bin\n" +
              Then("A-Up", 1, "up") + Then("A-Up", 15, "up_turn") +
              Then("A-Down", 1, "down") + "dump down.txt\n" + Then("A-Down", 15, "down_turn") +
              Then("A-Left", 1, "left") + Then("A-Left", 7, "left_turn") +
              Then("A-Right", 1, "right") + Then("A-Right", 7, "right_turn") +
              Then("i", 1, "inverted") + Then("i", 1, "inverted_twice") +
              Then("v", 1, "upside_down") + Then("v", 1, "upside_down_twice"));
    ASSERT_EQ(run.exit_code(), 124) << c.name << ": " << run.err();
    const RowBytes start = RowsWith(c.pattern);
    EXPECT_EQ(run.Shape("start.bin", 255), start) << c.name;
    EXPECT_EQ(run.Shape("up.bin", 255), RowsWith(c.up)) << c.name;
    EXPECT_EQ(run.Shape("down.bin", 255), RowsWith(c.down)) << c.name;
    EXPECT_EQ(run.Shape("left.bin", 255), RowsWith(c.left)) << c.name;
    EXPECT_EQ(run.Shape("right.bin", 255), RowsWith(c.right)) << c.name;
    EXPECT_EQ(run.Shape("inverted.bin", 255), Inverted(start)) << c.name;
    EXPECT_EQ(run.Shape("upside_down.bin", 255), RowsWith(c.upside_down)) << c.name;
    for (const char* turn : {"up_turn", "down_turn", "left_turn", "right_turn", "inverted_twice",
                             "upside_down_twice"}) {
      EXPECT_EQ(run.Shape(std::string(turn) + ".bin", 255), start) << c.name << " " << turn;
    }
    // The grid shows the rolled pattern too.
    test_support::Dump down = run.Screen("down.txt");
    for (auto [column, row] : c.down) {
      // Only "full" has this dot in its `down` list.
      if (column == 4 && row == 8) continue;  // under the grid cursor
      EXPECT_EQ(PixelLook(down, column, row), Look::kSet) << c.name;
    }
  }
}

TEST(PatternCommands, EachSoundsTheLowToneTwiceAndKeepsDrawOn) {
  struct Case {
    const char* key;
    RowBytes drawn;  // (4, 8), set by D, after the command and the mode effect of its key
  } cases[] = {
      {"A-Up", RowsWith({{4, 7}, {4, 8}})},   {"A-Down", RowsWith({{4, 9}, {4, 8}})},
      {"A-Left", RowsWith({{3, 8}, {4, 8}})}, {"A-Right", RowsWith({{5, 8}, {4, 8}})},
      {"i", Inverted(RowBytes{})},            {"v", RowsWith({{4, 9}, {4, 8}})},
  };
  for (const Case& c : cases) {
    GlyphcraftRun run;
    run.Start(std::string("wait 300\nkey d\nkey ") + c.key + "\nwait 600\ndump after.txt\n"
              "font after.bin\n");
    EXPECT_EQ(run.Shape("after.bin", 255), c.drawn) << c.key;
    // One tone is the start's and two are the command's; D adds none.
    EXPECT_EQ(run.LowBeeps(), 1 + 2) << c.key;
    test_support::Dump after = run.Screen("after.txt");
    EXPECT_TRUE(ButtonPressed(after, 4)) << c.key;
    for (int n : {1, 2, 3, 5, 6, 7}) EXPECT_FALSE(ButtonPressed(after, n)) << c.key << " " << n;
  }
}

TEST(PatternCommands, BStartsABlankFontFromTheBuiltInGlyphs) {
  GlyphcraftRun run;
  // "8" chooses "p", the character below "A".
  run.Start("wait 300\nfont rom.bin\nkey b\nwait 600\nfont a.bin\ndump a.txt\n"
            "key 6\nkey b\nwait 900\nfont b.bin\nkey 4\nwait 300\nfont a_again.bin\n"
            "key 8\nkey b\nwait 900\nfont p.bin\ndump p.txt\n");
  // rom.bin was written before the first B, so it holds the reference for every glyph compared
  // below. Were this glyph blank, a B that did nothing would pass.
  const RowBytes rom_a = run.Shape("rom.bin", 'A');
  ASSERT_NE(rom_a, RowBytes{});
  EXPECT_EQ(run.Shape("a.bin", 255), rom_a);
  EXPECT_EQ(run.Shape("b.bin", 255), run.Shape("rom.bin", 'B'));
  EXPECT_EQ(run.Shape("a_again.bin", 255), rom_a);  // kept with "A" as any edit
  EXPECT_EQ(run.Shape("p.bin", 255), run.Shape("rom.bin", 'p'));
  EXPECT_EQ(run.Screen("p.txt").Char(2, 25), "p");
  // The grid shows the glyph: the top of the built-in "A" is the dot (4, 3).
  test_support::Dump a = run.Screen("a.txt");
  // Index 2 is row 3, and the high bit is column 1: 0x10 is binary 00010000, so column 4 is set
  // and column 3 is clear.
  EXPECT_EQ(rom_a[2], 0x10);
  EXPECT_EQ(PixelLook(a, 4, 3), Look::kSet);
  EXPECT_EQ(PixelLook(a, 3, 3), Look::kClear);
  // In the order of the script: the start 1, B 2, "6" and B 3, "4" 1, "8" and B 3, which makes 10.
  EXPECT_EQ(run.LowBeeps(), 1 + 2 + (2 + 1) + 1 + (1 + 2));  // B twice each, the selections once
}

}  // namespace
