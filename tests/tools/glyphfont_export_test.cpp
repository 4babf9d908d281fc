// glyphfont export: every format read back by glyphfont import and, where Debian has one, by the
// tool that people use it with.
#include <gtest/gtest.h>

#include "platform/builtin_font.h"
#include "platform/cp437.h"
#include "platform/png_image.h"
#include "tests/tools/glyphfont_support.h"

namespace glyphfont_test {
namespace {

// What a console font made from `glyphs` holds: the design at 33-126, a blank space, and the
// built-in font everywhere else.
std::string ExpectedConsoleGlyphs(const Glyphs& glyphs) {
  std::string bytes;
  for (int code = 0; code < 256; ++code) {
    Rows rows = code >= 33 && code <= 126 ? glyphs[code - 33]
                : code == 32                ? Rows{}
                                            : BuiltinRows(code);
    bytes.append(rows.begin(), rows.end());
  }
  return bytes;
}

class GlyphfontExport : public testing::Test {
 protected:
  void SetUp() override {
    // Set pixels as 7 rather than 1: any non-zero byte is a set pixel.
    WriteFile(dir_.File("design.scr"), FontFile(glyphs_, 7));
  }
  ProcessResult Export(std::vector<std::string> args) {
    args.insert(args.begin(), {"export", "design.scr"});
    return Glyphfont(dir_, args);
  }
  TempDir dir_;
  Glyphs glyphs_ = PatternGlyphs();
};

TEST_F(GlyphfontExport, EveryFormatThatImportReadsGivesTheSame94GlyphsBack) {
  const std::vector<std::vector<std::string>> cases = {
      {"font.psf"},
      {"font.psf", "--psf1"},
      {"font.bdf"},
      {"font.f16"},
      {"font.png"},
      {"font.png", "--scale", "1"},
      {"font.png", "--scale=7", "--text", "Sphinx of black quartz, judge my vow. \xE2\x98\xBA"},
      {"font.bin", "--format", "psf"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    ProcessResult exported = Export(args);
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    ProcessResult imported = Glyphfont(dir_, {"import", args[0], "back.scr"});
    ASSERT_EQ(imported.exit_code, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    // Written with 0 and 1, the form the editor writes.
    EXPECT_EQ(ReadFile(dir_.File("back.scr")), FontFile(glyphs_, 1));
  }
}

TEST_F(GlyphfontExport, Psf2HeaderGlyphsAndUnicodeTableForCodePage437) {
  ASSERT_EQ(Export({"font.psf"}).exit_code, 0);
  std::string psf = ReadFile(dir_.File("font.psf"));
  const std::string header("\x72\xB5\x4A\x86" "\0\0\0\0" "\x20\0\0\0" "\1\0\0\0"
                           "\0\1\0\0" "\x10\0\0\0" "\x10\0\0\0" "\x08\0\0\0", 32);
  ASSERT_GT(psf.size(), 32u + 4096u);
  EXPECT_EQ(psf.substr(0, 32), header);
  EXPECT_EQ(psf.substr(32, 4096), ExpectedConsoleGlyphs(glyphs_));

  std::vector<std::vector<char32_t>> table = PsfxtableTable(dir_, dir_.File("font.psf"));
  if (table.empty()) GTEST_SKIP() << "kbd's psfxtable is not installed";
  ASSERT_EQ(table.size(), 256u);
  int replacement_glyphs = 0;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const std::vector<char32_t>& characters = table[code];
    if (code == 0) {
      EXPECT_TRUE(characters.empty());
      continue;
    }
    ASSERT_FALSE(characters.empty());
    EXPECT_EQ(characters[0], static_cast<char32_t>(platform::kCp437ToUnicode[code]));
    for (char32_t character : characters) replacement_glyphs += character == 0xFFFD ? 1 : 0;
  }
  EXPECT_EQ(replacement_glyphs, 1);
}

TEST_F(GlyphfontExport, Psf1HasTheSameGlyphsAndTable) {
  ASSERT_EQ(Export({"font.psf"}).exit_code, 0);
  ASSERT_EQ(Export({"font1.psf", "--psf1"}).exit_code, 0);
  std::string psf = ReadFile(dir_.File("font1.psf"));
  ASSERT_GT(psf.size(), 4u + 4096u);
  EXPECT_EQ(psf.substr(0, 4), std::string("\x36\x04\x02\x10"));
  EXPECT_EQ(psf.substr(4, 4096), ExpectedConsoleGlyphs(glyphs_));
  // The table in UTF-16: one unit per character and FFFF after each of the 256 entries.
  EXPECT_EQ(psf.size() % 2, 0u);
  EXPECT_EQ(psf.substr(psf.size() - 2), std::string("\xFF\xFF"));

  std::vector<std::vector<char32_t>> table1 = PsfxtableTable(dir_, dir_.File("font1.psf"));
  if (table1.empty()) GTEST_SKIP() << "kbd's psfxtable is not installed";
  EXPECT_EQ(table1, PsfxtableTable(dir_, dir_.File("font.psf")));
}

TEST_F(GlyphfontExport, RawFontIsThe4096BytesOfTheConsoleFont) {
  ASSERT_EQ(Export({"font.f16"}).exit_code, 0);
  EXPECT_EQ(ReadFile(dir_.File("font.f16")), ExpectedConsoleGlyphs(glyphs_));
}

TEST_F(GlyphfontExport, BdfHasTheFieldsAndIsAcceptedByBdftopcf) {
  ASSERT_EQ(Export({"font.bdf"}).exit_code, 0);
  std::string bdf = ReadFile(dir_.File("font.bdf"));
  EXPECT_EQ(bdf.rfind("STARTFONT 2.1\n", 0), 0u);
  for (const char* field : {"\nFONT -", "\nSIZE 16 ", "\nFONTBOUNDINGBOX 8 16 0 -4\n",
                            "\nFONT_ASCENT 12\n", "\nFONT_DESCENT 4\n", "\nCHARS 95\n"}) {
    EXPECT_NE(bdf.find(field), std::string::npos) << field;
  }
  for (int code = 33; code <= 126; ++code) {
    const size_t start = bdf.find("\nENCODING " + std::to_string(code) + "\n");
    ASSERT_NE(start, std::string::npos) << code;
    const std::string character = bdf.substr(start, bdf.find("ENDCHAR", start) - start);
    for (const char* field : {"\nSWIDTH ", "\nDWIDTH 8 0\n", "\nBBX 8 16 0 -4\n", "\nBITMAP\n"}) {
      EXPECT_NE(character.find(field), std::string::npos) << code << " " << field;
    }
  }
  EXPECT_EQ(bdf.substr(bdf.size() - 8), "ENDFONT\n");

  std::string bdftopcf = FindProgram("bdftopcf");
  if (bdftopcf.empty()) GTEST_SKIP() << "bdftopcf (xfonts-utils) is not installed";
  test_support::Run run;
  run.program = bdftopcf;
  run.args = {"-o", dir_.File("font.pcf"), dir_.File("font.bdf")};
  run.adapter = dir_.File("adapter");
  ProcessResult converted = test_support::RunProcess(run);
  EXPECT_EQ(converted.exit_code, 0);
  EXPECT_EQ(converted.err, "");
  // A PCF file begins with "\1fcp".
  EXPECT_EQ(ReadFile(dir_.File("font.pcf")).substr(0, 4), std::string("\x01" "fcp"));
}

// The font's name comes from the file's; what a name may hold but a BDF or a C comment may
// not becomes _, one for each character, and the rest stays.
TEST_F(GlyphfontExport, ANameWithControlCharactersGivesValidFiles) {
  const std::string name = "My font\n-1?*,\"\x01\x7F\xC3\xA9\xFF";
  WriteFile(dir_.File(name + ".scr"), FontFile(glyphs_, 1));
  ASSERT_EQ(Glyphfont(dir_, {"export", name + ".scr", "font.bdf"}).exit_code, 0);
  ASSERT_EQ(Glyphfont(dir_, {"export", name + ".scr", "font.h"}).exit_code, 0);
  const std::string field = "My font__1________";
  const std::string bdf = ReadFile(dir_.File("font.bdf"));
  EXPECT_NE(bdf.find("\nFONT -Glyphcraft-" + field + "-Medium-R-"), std::string::npos) << bdf;
  EXPECT_NE(bdf.find("\nFAMILY_NAME \"" + field + "\"\n"), std::string::npos);
  for (char c : bdf) ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
  const std::string header = ReadFile(dir_.File("font.h"));
  EXPECT_EQ(header.rfind("/* my_font__1_________: the font My font_-1?*,\"__\xC3\xA9_ "
                         "from Glyphcraft.", 0),
            0u)
      << header.substr(0, 80);
  ProcessResult back = Glyphfont(dir_, {"import", "font.bdf", "back.scr"});
  ASSERT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(ReadFile(dir_.File("back.scr")), FontFile(glyphs_, 1));

  std::string bdftopcf = FindProgram("bdftopcf");
  if (bdftopcf.empty()) GTEST_SKIP() << "bdftopcf (xfonts-utils) is not installed";
  test_support::Run run;
  run.program = bdftopcf;
  run.args = {"-o", dir_.File("font.pcf"), dir_.File("font.bdf")};
  run.adapter = dir_.File("adapter");
  ProcessResult converted = test_support::RunProcess(run);
  EXPECT_EQ(converted.exit_code, 0) << converted.err;
  EXPECT_EQ(converted.err, "");
}

TEST_F(GlyphfontExport, CHeaderCompilesAndHoldsTheRowBytes) {
  ASSERT_EQ(Export({"font.h"}).exit_code, 0);
  std::string cc = FindProgram("cc");
  if (cc.empty()) GTEST_SKIP() << "no C compiler";
  WriteFile(dir_.File("print.c"),
            "#include <stdio.h>\n#include \"font.h\"\n"
            "int main(void) {\n"
            "  for (int g = 0; g < DESIGN_GLYPH_COUNT; ++g)\n"
            "    for (int r = 0; r < DESIGN_GLYPH_HEIGHT; ++r) putchar(design_glyphs[g][r]);\n"
            "  return DESIGN_FIRST_CODE == 33 ? 0 : 1;\n"
            "}\n");
  test_support::Run compile;
  compile.program = cc;
  compile.args = {"-std=c99", "-Wall", "-Wextra", "-Werror", "-o", dir_.File("print"),
                  dir_.File("print.c")};
  compile.adapter = dir_.File("adapter");
  ProcessResult compiled = test_support::RunProcess(compile);
  ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
  test_support::Run print;
  print.program = dir_.File("print");
  print.adapter = dir_.File("adapter");
  ProcessResult printed = test_support::RunProcess(print);
  ASSERT_EQ(printed.exit_code, 0);
  std::string expected;
  for (const Rows& rows : glyphs_) expected.append(rows.begin(), rows.end());
  EXPECT_EQ(printed.out, expected);
}

platform::PngPicture ReadPicture(const std::string& path) {
  platform::PngPicture picture;
  std::string error;
  EXPECT_TRUE(platform::ReadPng(path, picture, error)) << error;
  return picture;
}

TEST_F(GlyphfontExport, SheetSizeFollowsScaleAndLinesOfText) {
  struct Case {
    std::vector<std::string> args;
    int width, height;
  };
  // 229 x 147 dots for the grid, 20 more rows of dots per line of text, 28 characters a line.
  const std::vector<Case> cases = {
      {{"a.png"}, 229 * 4, 147 * 4},
      {{"a.png", "--scale", "1"}, 229, 147},
      {{"a.png", "--scale", "2", "--text", "Hello"}, 458, (147 + 20) * 2},
      {{"a.png", "--scale", "1", "--text", std::string(29, 'x')}, 229, 147 + 2 * 20},
      {{"a.png", "--scale", "1", "--text", "one\ntwo\nthree"}, 229, 147 + 3 * 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ASSERT_EQ(Export(c.args).exit_code, 0);
    platform::PngPicture picture = ReadPicture(dir_.File("a.png"));
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
  }
}

TEST_F(GlyphfontExport, SheetTextIsDrawnWithTheFontAndTheBuiltInFontForTheRest) {
  // "A" from the design, then the built-in block of code page 437 for U+2588.
  ASSERT_EQ(Export({"a.png", "--scale", "1", "--text", "A\xE2\x96\x88"}).exit_code, 0);
  platform::PngPicture picture = ReadPicture(dir_.File("a.png"));
  ASSERT_EQ(picture.height, 167);
  const Rows expected[2] = {glyphs_['A' - 33], BuiltinRows(0xDB)};
  for (int glyph = 0; glyph < 2; ++glyph) {
    for (int row = 0; row < 16; ++row) {
      for (int column = 0; column < 8; ++column) {
        // The text begins 2 dots in from the left, 2 below the grid.
        uint32_t pixel = picture.pixels[(149 + row) * 229 + 2 + 8 * glyph + column];
        bool set = expected[glyph][row] & (0x80 >> column);
        EXPECT_EQ(pixel, set ? 0xFFFFFFu : 0u) << glyph << " " << row << " " << column;
      }
    }
  }
}

TEST_F(GlyphfontExport, RetouchedSheetImportsWithItsChanges) {
  ASSERT_EQ(Export({"a.png", "--scale", "3"}).exit_code, 0);
  platform::PngPicture picture = ReadPicture(dir_.File("a.png"));
  // 'A' is 41h: row 4x, column 1. Paint its pixel at column 5, row 9 in a colour of our own,
  // bright enough to count as ink, and clear the one at column 1, row 1.
  const int glyph_x = 20 + 1 * 13 + 3, glyph_y = 20 + 2 * 21 + 3;
  auto paint = [&](int column, int row, uint32_t colour) {
    for (int dy = 0; dy < 3; ++dy) {
      for (int dx = 0; dx < 3; ++dx) {
        picture.pixels[((glyph_y + row) * 3 + dy) * picture.width + (glyph_x + column) * 3 + dx] =
            colour;
      }
    }
  };
  paint(4, 8, 0xE0C040);
  paint(0, 0, 0x101010);
  std::string error;
  ASSERT_TRUE(platform::WritePng(dir_.File("a.png"), picture.pixels.data(), picture.width,
                                 picture.height, error));
  ASSERT_EQ(Glyphfont(dir_, {"import", "a.png", "back.scr"}).exit_code, 0);
  Glyphs expected = glyphs_;
  expected['A' - 33][8] |= 0x08;
  expected['A' - 33][0] &= 0x7F;
  EXPECT_EQ(GlyphsOfFontFile(ReadFile(dir_.File("back.scr"))), expected);
}

TEST_F(GlyphfontExport, BytesAfterThe94thRecordAreIgnored) {
  WriteFile(dir_.File("long.scr"), FontFile(glyphs_) + std::string(128, '\xFF'));
  ASSERT_EQ(Glyphfont(dir_, {"export", "long.scr", "long.f16"}).exit_code, 0);
  EXPECT_EQ(ReadFile(dir_.File("long.f16")), ExpectedConsoleGlyphs(glyphs_));
}

}  // namespace
}  // namespace glyphfont_test
