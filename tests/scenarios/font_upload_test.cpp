// Apply loads the 94 glyphs into the adapter; Reset brings back the built-in font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/font_files.h"
#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::ButtonPressed;
using editor_test::GlyphcraftRun;
using editor_test::RowsWith;

// The int10 1100 calls of the trace other than those for the preview character.
std::vector<std::string> UploadCalls(const GlyphcraftRun& run) {
  std::vector<std::string> calls;
  for (const std::string& line : run.Trace("int10 1100")) {
    if (line.find(" dx=255 ") == std::string::npos) calls.push_back(line);
  }
  return calls;
}

std::string Call(int code, const RowBytes& rows) {
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t byte : rows) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return "int10 1100 bh=16 bl=0 cx=1 dx=" + std::to_string(code) + " rows=" + hex;
}

TEST(FontUpload, ApplyRightAfterStartBlanksEveryPrintableCharacter) {
  GlyphcraftRun run;
  run.Start("wait 300\nfont before.bin\nkey F6\nwait 600\nfont after.bin\ndump after.txt\n");
  std::vector<std::string> expected;
  for (int code = 33; code <= 126; ++code) expected.push_back(Call(code, RowBytes{}));
  EXPECT_EQ(UploadCalls(run), expected);
  for (int code = 33; code <= 126; ++code) {
    EXPECT_EQ(run.Shape("after.bin", static_cast<uint8_t>(code)), RowBytes{}) << code;
  }
  // The frames, shades and blocks keep their shapes.
  for (uint8_t code : {0xB0, 0xB1, 0xC4, 0xDB, 0xDC, 0xDF}) {
    EXPECT_EQ(run.Shape("after.bin", code), run.Shape("before.bin", code)) << int{code};
  }
  EXPECT_FALSE(ButtonPressed(run.Screen("after.txt"), 10));
  EXPECT_EQ(run.LowBeeps(), 2);
}

TEST(FontUpload, ApplyTakesTheEditsOfTheCurrentCharacter) {
  GlyphcraftRun run;
  run.Start(
      "key Space\nkey F6\nwait 600\nfont applied.bin\ndump applied.txt\n"
      "key 6\nkey 4\nwait 600\nfont back.bin\nkey F6\nwait 600\n");
  RowBytes edited = RowsWith({{4, 8}});
  EXPECT_EQ(run.Shape("applied.bin", 'A'), edited);
  EXPECT_EQ(editor_test::PixelLook(run.Screen("applied.txt"), 4, 8),
            editor_test::Look::kCursorOnSet);
  // The edits reached the slot of "A", so they come back after a move away and back.
  EXPECT_EQ(run.Shape("back.bin", 255), edited);
  // The second Apply loads the same shapes again.
  std::vector<std::string> calls = UploadCalls(run);
  ASSERT_EQ(calls.size(), 188u);
  EXPECT_TRUE(std::equal(calls.begin(), calls.begin() + 94, calls.begin() + 94));
  EXPECT_EQ(calls[32], Call('A', edited));
}

TEST(FontUpload, ResetBringsBackTheBuiltInFontAndTheStartScreen) {
  for (const char* key : {"F5", "s", "S"}) {
    GlyphcraftRun run;
    run.Start(std::string("wait 300\nfont start.bin\ndump start.txt\nkey F6\nwait 600\nkey ") +
              key + "\nwait 600\nfont reset.bin\ndump reset.txt\n");
    EXPECT_EQ(run.Trace("int10 00"), std::vector<std::string>{"int10 00 al=03"}) << key;
    EXPECT_EQ(test_support::ReadFile(run.dir().File("reset.bin")),
              test_support::ReadFile(run.dir().File("start.bin")))
        << key;
    EXPECT_TRUE(editor_test::SameScreen(run.Screen("reset.txt"), run.Screen("start.txt"))) << key;
  }
}

TEST(FontUpload, ResetKeepsAModeOnButDrawsItsButtonReleased) {
  GlyphcraftRun run;
  run.Start("key d\nwait 200\nkey F5\nwait 600\ndump reset.txt\nkey Right\nwait 300\nfont after.bin\n");
  EXPECT_FALSE(ButtonPressed(run.Screen("reset.txt"), 4));
  EXPECT_EQ(run.Shape("after.bin", 255), RowsWith({{4, 8}, {5, 8}}));
}

// Reset repaints from the state and changes none of it: the edited glyph of another character,
// its highlight, the grid cursor, the clipboard and the font's name stay.
TEST(FontUpload, ResetKeepsTheFontTheClipboardTheCursorsAndTheName) {
  GlyphcraftRun run;
  run.Start(
      "key 6\nkey Space\nkey c\nkey Right\nkey F2\nkey C-y\ntype kept\nkey Enter\nkey Enter\n"
      "wait 1000\ndump before.txt\nkey F5\nwait 600\ndump reset.txt\nfont reset.bin\n"
      "key r\nkey p\nwait 600\ndump pasted.txt\n");
  EXPECT_TRUE(editor_test::SameScreen(run.Screen("reset.txt"), run.Screen("before.txt")));
  EXPECT_EQ(editor_test::Cells(run.Screen("reset.txt"), 66, 7, 8), "kept    ");
  EXPECT_EQ(editor_test::GridCoordinates(run.Screen("reset.txt")), " 5/ 8");
  EXPECT_EQ(run.Shape("reset.bin", 255), RowsWith({{4, 8}}));
  EXPECT_EQ(editor_test::PixelLook(run.Screen("pasted.txt"), 4, 8), editor_test::Look::kSet);
  EXPECT_EQ(run.ReadFolderFile("KEPT.SCR").size(), test_support::kFontFileBytes);
}

}  // namespace
