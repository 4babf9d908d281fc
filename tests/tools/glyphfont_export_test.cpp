// glyphfont export: every format read back by glyphfont import and, where Debian has one, by the
// tool that people use it with.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "platform/internal/host/builtin_font.h"
#include "platform/internal/host/cp437.h"
#include "platform/internal/host/png_image.h"
#include "tests/support/glyphfont_support.h"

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

// `source` in `dir` compiled to the program `source` without ".c", strictly.
ProcessResult CompileC(const TempDir& dir, const std::string& source) {
  return RunConsumer(dir, "cc",
                     {"-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic", "-o",
                      source.substr(0, source.size() - 2), source});
}

std::string HexRow(uint16_t dots, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, digits == 2 ? dots >> 8 : dots);
  return text;
}

// One row of `code` in a cell `width` dots wide, bit 15 the leftmost dot, made here apart from
// the tool: in the 9-dot cell the 9th dot repeats the 8th for C0h-DFh only.
uint16_t ExpectedDots(uint8_t row, int code, int width) {
  const bool ninth = width == 9 && code >= 0xC0 && code <= 0xDF && (row & 1) != 0;
  return static_cast<uint16_t>(row << 8 | (ninth ? 0x80 : 0));
}

std::vector<std::string> ExpectedBdfRows(const Rows& rows, int code, int width) {
  std::vector<std::string> lines;
  for (uint8_t row : rows) {
    lines.push_back(HexRow(ExpectedDots(row, code, width), width == 9 ? 4 : 2));
  }
  return lines;
}

// A BDF as written: the lines before the first character by keyword, then the characters.
struct BdfCharacter {
  std::string name, encoding, dwidth, bbx;
  std::vector<std::string> rows;
};
struct ParsedBdf {
  std::map<std::string, std::string> header;
  std::vector<BdfCharacter> characters;
};

ParsedBdf ParseBdf(const std::string& text) {
  ParsedBdf bdf;
  std::istringstream lines(text);
  std::string line;
  bool in_character = false, in_bitmap = false;
  while (std::getline(lines, line)) {
    const size_t space = line.find(' ');
    const std::string keyword = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (keyword == "STARTCHAR") {
      bdf.characters.push_back({rest, "", "", "", {}});
      in_character = true;
    } else if (!in_character) {
      bdf.header[keyword] = rest;
    } else if (keyword == "ENDCHAR") {
      in_character = in_bitmap = false;
    } else if (in_bitmap) {
      bdf.characters.back().rows.push_back(line);
    } else if (keyword == "BITMAP") {
      in_bitmap = true;
    } else if (keyword == "ENCODING") {
      bdf.characters.back().encoding = rest;
    } else if (keyword == "DWIDTH") {
      bdf.characters.back().dwidth = rest;
    } else if (keyword == "BBX") {
      bdf.characters.back().bbx = rest;
    }
  }
  return bdf;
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
    // A BDF holds the space besides the 94, a sheet the 94 alone, the others all 256 codes.
    const std::string extension = args[0].substr(args[0].find('.') + 1);
    const std::string left_out = extension == "bdf"   ? "the space"
                                 : extension == "png" ? ""
                                                      : kConsoleFontLeftOut;
    EXPECT_EQ(imported.err, LeftOutLine(args[0], left_out));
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

  if (FindProgram("bdftopcf").empty()) GTEST_SKIP() << "bdftopcf (xfonts-utils) is not installed";
  ProcessResult converted = RunConsumer(dir_, "bdftopcf", {"-o", "font.pcf", "font.bdf"});
  EXPECT_EQ(converted.exit_code, 0);
  EXPECT_EQ(converted.err, "");
  // A PCF file begins with "\1fcp".
  EXPECT_EQ(ReadFile(dir_.File("font.pcf")).substr(0, 4), std::string("\x01" "fcp"));
}

// X gives a character that a core font lacks no width unless the font has a default character,
// and bdf2psf warns of a font without a space; every form has both, and the glyphs of its width.
TEST_F(GlyphfontExport, EveryBdfFormHasTheSpaceAsDefaultCharacterAndItsGlyphs) {
  struct Case {
    std::vector<std::string> args;
    int width;
    bool full;
  };
  const std::vector<Case> cases = {
      {{"font.bdf"}, 8, false},
      {{"font.bdf", "--width", "9"}, 9, false},
      {{"font.bdf", "--full"}, 8, true},
      {{"font.bdf", "--full", "--width=9"}, 9, true},
      {{"font.bdf", "--width", "8", "--name", "Other"}, 8, false},
  };
  const std::string equivalents = "/usr/share/bdf2psf/standard.equivalents";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ProcessResult exported = Export(c.args);
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    const ParsedBdf bdf = ParseBdf(ReadFile(dir_.File("font.bdf")));
    const std::string box = std::to_string(c.width) + " 16 0 -4";
    EXPECT_EQ(bdf.header.at("DEFAULT_CHAR"), "32");
    EXPECT_EQ(bdf.header.at("FONTBOUNDINGBOX"), box);
    const size_t count = c.full ? 256 : 95;
    EXPECT_EQ(bdf.header.at("CHARS"), std::to_string(count));
    ASSERT_EQ(bdf.characters.size(), count);
    std::set<std::string> encodings;
    for (size_t at = 0; at < count; ++at) {
      // By code: 0 to 255, or the space and 33 to 126.
      const int code = static_cast<int>(c.full ? at : at + 32);
      SCOPED_TRACE(code);
      const BdfCharacter& character = bdf.characters[at];
      const std::string encoding =
          code == 0 ? "-1" : std::to_string(platform::kCp437ToUnicode[code]);
      EXPECT_EQ(character.encoding, encoding);
      encodings.insert(character.encoding);
      EXPECT_EQ(character.dwidth, std::to_string(c.width) + " 0");
      EXPECT_EQ(character.bbx, box);
      const Rows rows = code >= 33 && code <= 126 ? glyphs_[code - 33]
                        : code == 32               ? Rows{}
                                                   : BuiltinRows(code);
      EXPECT_EQ(character.rows, ExpectedBdfRows(rows, code, c.width));
    }
    EXPECT_EQ(encodings.size(), count);

    if (FindProgram("bdftopcf").empty()) GTEST_SKIP() << "bdftopcf (xfonts-utils) is not installed";
    ProcessResult pcf = RunConsumer(dir_, "bdftopcf", {"-o", "font.pcf", "font.bdf"});
    EXPECT_EQ(pcf.exit_code, 0);
    EXPECT_EQ(pcf.err, "");
    if (FindProgram("bdf2psf").empty()) GTEST_SKIP() << "bdf2psf is not installed";
    ProcessResult psf = RunConsumer(
        dir_, "bdf2psf",
        {"--fb", "font.bdf", equivalents, "/usr/share/bdf2psf/ascii.set", "256", "font.psf"});
    EXPECT_EQ(psf.exit_code, 0);
    EXPECT_EQ(psf.out + psf.err, "");
    // Its console font of 8-dot glyphs gives the design back.
    if (c.width == 9) continue;
    ProcessResult imported = Glyphfont(dir_, {"import", "font.psf", "back.scr"});
    ASSERT_EQ(imported.exit_code, 0) << imported.err;
    EXPECT_EQ(imported.err, LeftOutLine("font.psf", kConsoleFontLeftOut));
    EXPECT_EQ(ReadFile(dir_.File("back.scr")), FontFile(glyphs_, 1));
  }
}

TEST_F(GlyphfontExport, BdfGlyphsHaveTheNamesFontToolsShow) {
  ASSERT_EQ(Export({"font.bdf", "--full"}).exit_code, 0);
  std::map<std::string, std::string> names;  // by ENCODING
  for (const BdfCharacter& character : ParseBdf(ReadFile(dir_.File("font.bdf"))).characters) {
    names[character.encoding] = character.name;
  }
  const std::vector<std::pair<int, std::string>> cases = {
      {0x20, "space"},     {0x30, "zero"},    {0x41, "A"},         {0x7E, "asciitilde"},
      {0x27, "quotesingle"}, {0xE9, "eacute"}, {0xDF, "germandbls"}, {0xB5, "mu"},
      {0xA0, "uni00A0"},   {0x2502, "uni2502"}, {0x263A, "uni263A"}, {-1, ".notdef"},
  };
  for (const auto& [encoding, name] : cases) {
    EXPECT_EQ(names[std::to_string(encoding)], name) << encoding;
  }
}

// What a name may hold but an XLFD name or a C identifier may not is made safe: the XLFD in
// ISO 8859-1 (here ASCII), the identifiers none that C or C++ keeps for itself.
TEST_F(GlyphfontExport, OddNamesGiveAValidXlfdNameAndCIdentifiers) {
  struct Case {
    std::string file;  // without .scr
    std::string name_option;
    std::string family;
    std::string identifier;
  };
  const std::vector<Case> cases = {
      {"Gr\xC3\xB6\xC3\x9F" "e", "", "Gr__e", "gr_e"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "", "__", "font"},
      {"8x16 VGA", "", "8x16 VGA", "font_8x16_vga"},
      {"__init__", "", "__init__", "init"},
      {"_Upper", "", "_Upper", "upper"},
      {"a--b", "", "a__b", "a_b"},
      {"int", "", "int", "int"},
      {"design", "My Font", "My Font", "my_font"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(dir_.File(c.file + ".scr"), FontFile(glyphs_, 1));
    std::vector<std::string> name;
    if (!c.name_option.empty()) name = {"--name", c.name_option};
    for (const char* out : {"font.bdf", "font.h"}) {
      std::vector<std::string> args = {"export", c.file + ".scr", out};
      args.insert(args.end(), name.begin(), name.end());
      ProcessResult exported = Glyphfont(dir_, args);
      ASSERT_EQ(exported.exit_code, 0) << exported.err;
    }
    const std::string bdf = ReadFile(dir_.File("font.bdf"));
    EXPECT_EQ(ParseBdf(bdf).header.at("FONT"),
              "-Glyphcraft-" + c.family + "-Medium-R-Normal--16-160-72-72-C-80-ISO10646-1");
    for (char byte : bdf) ASSERT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << int(byte);

    std::string macro = c.identifier;
    for (char& letter : macro) letter = static_cast<char>(std::toupper(letter));
    WriteFile(dir_.File("use.c"), "#include \"font.h\"\nint main(void) { return " + c.identifier +
                                      "_glyphs[0][0] + " + macro + "_FIRST_CODE - 33; }\n");
    if (FindProgram("cc").empty()) GTEST_SKIP() << "no C compiler";
    ProcessResult compiled = CompileC(dir_, "use.c");
    EXPECT_EQ(compiled.exit_code, 0) << compiled.err;
    if (FindProgram("bdftopcf").empty()) GTEST_SKIP() << "bdftopcf (xfonts-utils) is not installed";
    ProcessResult pcf = RunConsumer(dir_, "bdftopcf", {"-o", "font.pcf", "font.bdf"});
    EXPECT_EQ(pcf.exit_code, 0) << pcf.err;
  }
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
  EXPECT_EQ(header.rfind("/* my_font_1: the font My font_-1?*,\"__\xC3\xA9_ "
                         "from Glyphcraft.", 0),
            0u)
      << header.substr(0, 80);
  ProcessResult back = Glyphfont(dir_, {"import", "font.bdf", "back.scr"});
  ASSERT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(ReadFile(dir_.File("back.scr")), FontFile(glyphs_, 1));

  if (FindProgram("bdftopcf").empty()) GTEST_SKIP() << "bdftopcf (xfonts-utils) is not installed";
  ProcessResult converted = RunConsumer(dir_, "bdftopcf", {"-o", "font.pcf", "font.bdf"});
  EXPECT_EQ(converted.exit_code, 0) << converted.err;
  EXPECT_EQ(converted.err, "");
}

TEST_F(GlyphfontExport, CHeaderCompilesAndHoldsTheRowBytes) {
  ASSERT_EQ(Export({"font.h"}).exit_code, 0);
  if (FindProgram("cc").empty()) GTEST_SKIP() << "no C compiler";
  WriteFile(dir_.File("print.c"),
            "#include <stdio.h>\n#include \"font.h\"\n"
            "int main(void) {\n"
            "  for (int g = 0; g < DESIGN_GLYPH_COUNT; ++g)\n"
            "    for (int r = 0; r < DESIGN_GLYPH_HEIGHT; ++r) putchar(design_glyphs[g][r]);\n"
            "  return DESIGN_FIRST_CODE == 33 ? 0 : 1;\n"
            "}\n");
  ProcessResult compiled = CompileC(dir_, "print.c");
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

// In the 9-dot sheet a cell is 9 dots wide, 14 with its grid line and padding; the sample text
// shows the 9th dot of a frame joining its neighbour, and the sheet reads back.
TEST_F(GlyphfontExport, NineDotSheetHasTheVgasNinthColumn) {
  ASSERT_EQ(Export({"a.png", "--width", "9", "--scale", "1", "--text",
                    "A\xE2\x94\x80"}).exit_code,
            0);
  platform::PngPicture picture = ReadPicture(dir_.File("a.png"));
  ASSERT_EQ(picture.width, 20 + 16 * 14 + 1);
  ASSERT_EQ(picture.height, 167);
  struct Glyph {
    int code;
    Rows rows;
    int x, y;  // the top left dot
  };
  // 'A' in its cell, row 4x and column 1, then in the text; U+2500 is C4h.
  const Glyph glyphs[] = {
      {'A', glyphs_['A' - 33], 20 + 14 + 3, 20 + 2 * 21 + 3},
      {'A', glyphs_['A' - 33], 2, 149},
      {0xC4, BuiltinRows(0xC4), 2 + 9, 149},
  };
  for (const Glyph& glyph : glyphs) {
    for (int row = 0; row < 16; ++row) {
      const uint16_t dots = ExpectedDots(glyph.rows[row], glyph.code, 9);
      for (int column = 0; column < 9; ++column) {
        uint32_t pixel = picture.pixels[(glyph.y + row) * picture.width + glyph.x + column];
        bool set = dots & (0x8000 >> column);
        EXPECT_EQ(pixel, set ? 0xFFFFFFu : 0u) << glyph.code << " " << row << " " << column;
      }
    }
  }
  ASSERT_EQ(Export({"b.png", "--width", "9", "--scale", "3"}).exit_code, 0);
  for (const char* sheet : {"a.png", "b.png"}) {
    ProcessResult imported = Glyphfont(dir_, {"import", sheet, "back.scr"});
    ASSERT_EQ(imported.exit_code, 0) << imported.err;
    EXPECT_EQ(ReadFile(dir_.File("back.scr")), FontFile(glyphs_, 1)) << sheet;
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
