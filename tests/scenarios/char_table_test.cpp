// The character table: the ring of 94 characters, the keys that move on it, and how a change of
// character carries glyphs between the grid and the font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::ButtonPressed;
using editor_test::GlyphcraftRun;
using editor_test::RowsWith;

std::string Keys(const std::vector<std::string>& names) {
  std::string script;
  for (const std::string& name : names) script += "key " + name + "\n";
  return script;
}

std::vector<std::string> Repeat(const std::string& name, int times) {
  return std::vector<std::string>(static_cast<size_t>(times), name);
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(CharTable, TheKeysMoveOnTheRing) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    const char* current;
    int column, row;  // the highlighted cell
  } cases[] = {
      {"4 on ! gives ~", Join({Repeat("S-Tab", 5), Repeat("4", 3)}), "~", 78, 3},
      {"6 on ~ gives !", Join({{"8"}, Repeat("Tab", 2), Repeat("6", 3)}), "!", 32, 2},
      {"6 on O gives P", Join({Repeat("Tab", 2), Repeat("6", 3)}), "P", 32, 3},
      {"4 on P gives O", Join({{"8"}, Repeat("S-Tab", 5), Repeat("4", 3)}), "O", 78, 2},
      {"8 on A gives p", {"8"}, "p", 64, 3},
      {"2 on p gives A", {"8", "2"}, "A", 64, 2},
      {"Tab on y gives !", Join({{"8", "Tab"}, Repeat("6", 3), {"Tab"}}), "!", 32, 2},
      {"Tab from column 41 gives O", Join({Repeat("6", 8), {"Tab"}}), "O", 78, 2},
      {"Tab from column 42 gives P", Join({Repeat("6", 9), {"Tab"}}), "P", 32, 3},
      {"Shift+Tab from column 3 of row 2 gives O", Join({{"8"}, Repeat("S-Tab", 6)}), "O", 78, 2},
  };
  for (const Case& c : cases) {
    GlyphcraftRun run;
    run.Start(Keys(c.keys) + "wait 2000\ndump after.txt\n");
    test_support::Dump screen = run.Screen("after.txt");
    EXPECT_EQ(screen.Char(2, 25), c.current) << c.what;
    EXPECT_EQ(screen.Char(11, 25), c.current) << c.what;
    EXPECT_EQ(screen.Char(c.column, c.row), c.current) << c.what;
    EXPECT_EQ(screen.Attr(c.column, c.row), 0x34) << c.what;
    if (std::string(c.current) != "A") {
      EXPECT_EQ(screen.Attr(64, 2), 0x70) << c.what;
    }
  }
}

TEST(CharTable, EditsStayWithTheirCharacter) {
  GlyphcraftRun run;
  run.Start(
      "key Space\nkey 6\nwait 300\nfont b.bin\nkey 4\nwait 300\nfont a.bin\n"
      "key 6\nwait 300\nfont b2.bin\n");
  EXPECT_EQ(run.Shape("b.bin", 255), RowBytes{});
  EXPECT_EQ(run.Shape("a.bin", 255), RowsWith({{4, 8}}));
  EXPECT_EQ(run.Shape("b2.bin", 255), RowBytes{});
}

TEST(CharTable, FiveKeepsTheEditsEndsDrawAndChangesNoOtherGlyph) {
  GlyphcraftRun run;
  run.Start(
      "key d\nkey Right\nkey 5\nwait 400\ndump five.txt\nfont five.bin\n"
      "key F6\nwait 600\nfont applied.bin\n");
  test_support::Dump screen = run.Screen("five.txt");
  EXPECT_FALSE(ButtonPressed(screen, 4));
  EXPECT_EQ(screen.Attr(64, 2), 0x34);
  RowBytes edited = RowsWith({{4, 8}, {5, 8}});
  EXPECT_EQ(run.Shape("five.bin", 255), edited);
  EXPECT_EQ(run.Shape("applied.bin", 'A'), edited);
  EXPECT_EQ(run.Shape("applied.bin", 'B'), RowBytes{});
  EXPECT_EQ(run.Shape("applied.bin", '@'), RowBytes{});
  EXPECT_EQ(run.LowBeeps(), 3);  // start, "5", Apply
}

TEST(CharTable, KeysWithoutAMoveSelectTheCurrentCharacterAgain) {
  for (const char* key : {"3", "7", "C-o", "A-m", "A-,", "A-.", "A-/"}) {
    GlyphcraftRun run;
    run.Start(std::string("key d\nkey ") + key + "\nwait 400\ndump after.txt\nfont after.bin\n");
    test_support::Dump screen = run.Screen("after.txt");
    EXPECT_EQ(screen.Char(2, 25), "A") << key;
    EXPECT_FALSE(ButtonPressed(screen, 4)) << key;
    EXPECT_EQ(run.Shape("after.bin", 255), RowsWith({{4, 8}})) << key;
    EXPECT_EQ(run.LowBeeps(), 2) << key;
  }
}

TEST(CharTable, ThePixelDrawnByTheSelectingKeyStaysWithTheGlyphLeftBehind) {
  GlyphcraftRun run;
  run.Start(
      "key Right\nkey d\nkey 6\nwait 400\ndump b.txt\nfont b.bin\n"
      "key Left\nkey 4\nwait 400\nfont a.bin\n");
  test_support::Dump b = run.Screen("b.txt");
  EXPECT_FALSE(ButtonPressed(b, 4));
  EXPECT_EQ(b.Char(2, 25), "B");
  EXPECT_EQ(run.Shape("b.bin", 255), RowBytes{});
  EXPECT_EQ(run.Shape("a.bin", 255), RowsWith({{5, 8}}));
}

}  // namespace
