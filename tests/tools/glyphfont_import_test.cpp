// glyphfont import: Debian's console fonts, fonts whose Unicode table puts the characters
// elsewhere, raw fonts of other heights, and bad input of every kind.
#include <sys/stat.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/internal/host/png_image.h"
#include "tests/support/glyphfont_support.h"
#include "tests/tools/glyphfont_in_process.h"

namespace glyphfont_test {
namespace {

TEST(GlyphfontImport, DebianConsoleFontsGiveTheirGlyphsForCodes33To126) {
  const std::string folder = "/usr/share/consolefonts/";
  // With and without a Unicode table, 256 and 512 glyphs.
  const std::vector<std::string> names = {"default8x16.psf.gz",  "lat1-16.psf.gz",
                                          "lat9w-16.psf.gz",     "iso01.f16.psf.gz",
                                          "cp850-8x16.psf.gz",   "LatArCyrHeb-16.psf.gz",
                                          "Lat15-Fixed16.psf.gz", "Lat2-Terminus16.psf.gz"};
  int imported = 0;
  for (const std::string& name : names) {
    if (!test_support::FileExists(folder + name)) continue;
    SCOPED_TRACE(name);
    TempDir dir;
    ProcessResult result = Glyphfont(dir, {"import", folder + name, "font.scr"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // No warning: only the line that counts the glyphs of the other codes.
    const std::string lead = "glyphfont: " + folder + name + ": ";
    EXPECT_EQ(result.err.rfind(lead, 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find(" outside codes 33-126 "), std::string::npos) << result.err;
    const Glyphs expected = PsfGlyphs(dir, Gunzip(folder + name), 0, 16);
    EXPECT_EQ(GlyphsOfFontFile(ReadFile(dir.File("font.scr"))), expected);
    if (name == "default8x16.psf.gz") {
      EXPECT_EQ(expected, BuiltinGlyphs());
    }
    ++imported;
  }
  EXPECT_GE(imported, 4) << "console-data's fonts are missing";
}

TEST(GlyphfontImport, UnicodeTableFindsCharactersAwayFromTheirPositions) {
  TempDir dir;
  // 300 glyphs; the table puts 'A' at glyph 290 and 'B' at 7, and lists 'C' at its own
  // position 67 as well as at 250, where the own position wins, and 'E' at 210 and 220, where
  // the first does; a character held twice is no warning. Every other glyph's entry is
  // empty; 'D' and all the rest are then taken by position, with a warning each.
  Psf2 font;
  font.count = 300;
  font.glyphs = NumberedGlyphs(300);
  for (uint32_t glyph = 0; glyph < font.count; ++glyph) {
    if (glyph == 290) font.table += "A";
    if (glyph == 7) font.table += "B\xFE" "B\xCC\x81";  // and a sequence, B with an acute
    if (glyph == 67 || glyph == 250) font.table += "C";
    if (glyph == 210 || glyph == 220) font.table += "E";
    if (glyph == 40) font.table += "\xE2\x98\xBA";  // a character other than ASCII
    font.table += '\xFF';
  }
  WriteFile(dir.File("font.psf"), font.Bytes());
  ProcessResult result = Glyphfont(dir, {"import", "font.psf", "font.scr"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  Glyphs glyphs = GlyphsOfFontFile(ReadFile(dir.File("font.scr")));
  EXPECT_EQ(glyphs['A' - 33], RowsOf(font.glyphs, 290));
  EXPECT_EQ(glyphs['B' - 33], RowsOf(font.glyphs, 7));
  EXPECT_EQ(glyphs['C' - 33], RowsOf(font.glyphs, 67));
  EXPECT_EQ(glyphs['D' - 33], RowsOf(font.glyphs, 68));
  EXPECT_EQ(glyphs['E' - 33], RowsOf(font.glyphs, 210));
  EXPECT_NE(result.err.find("warning: font.psf: the Unicode table has no 'D' (68)"),
            std::string::npos)
      << result.err;
  for (const char* held : {"'A'", "'B'", "'C'", "'E'"}) {
    EXPECT_EQ(result.err.find(held), std::string::npos) << held;
  }
}

TEST(GlyphfontImport, GzipCompressedPsfAndFontsWithFewerGlyphs) {
  TempDir dir;
  Psf2 font;
  font.count = 100;  // codes 100 to 126 have no glyph
  font.glyphs = NumberedGlyphs(100);
  Gzip(dir.File("small.psf.gz"), font.Bytes());
  ProcessResult result = Glyphfont(dir, {"import", "small.psf.gz", "font.scr"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  Glyphs glyphs = GlyphsOfFontFile(ReadFile(dir.File("font.scr")));
  EXPECT_EQ(glyphs['a' - 33], RowsOf(font.glyphs, 'a'));
  EXPECT_EQ(glyphs['~' - 33], Rows{});
  EXPECT_NE(result.err.find("no glyph for '~' (126); left it blank"), std::string::npos);

  // Two members, as `cat` makes of two gzip files, unpack as one font, as gzip -d reads them.
  const std::string whole = font.Bytes();
  Gzip(dir.File("head.gz"), whole.substr(0, 1000));
  Gzip(dir.File("tail.gz"), whole.substr(1000));
  WriteFile(dir.File("two.psf.gz"), ReadFile(dir.File("head.gz")) + ReadFile(dir.File("tail.gz")));
  ProcessResult two = Glyphfont(dir, {"import", "two.psf.gz", "two.scr"});
  ASSERT_EQ(two.exit_code, 0) << two.err;
  EXPECT_EQ(ReadFile(dir.File("two.scr")), ReadFile(dir.File("font.scr")));
}

TEST(GlyphfontImport, RawFontsOfOtherHeightsSitInTheMiddleOfTheCell) {
  struct Case {
    std::string name;
    int height;
    int top;
  };
  for (const Case& c : std::vector<Case>{{"font.f16", 16, 0}, {"font.f14", 14, 1},
                                         {"font.F08", 8, 4}, {"font.raw", 10, 3}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string raw;
    for (int glyph = 0; glyph < 256; ++glyph) {
      for (int row = 0; row < c.height; ++row) raw += static_cast<char>(glyph ^ (row * 16));
    }
    WriteFile(dir.File(c.name), raw);
    std::vector<std::string> args = {"import", c.name, "font.scr"};
    if (c.name == "font.raw") args.push_back("--format=raw");  // the height from the size
    ProcessResult result = Glyphfont(dir, args);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    Glyphs glyphs = GlyphsOfFontFile(ReadFile(dir.File("font.scr")));
    for (int code = 33; code <= 126; ++code) {
      Rows expected{};
      for (int row = 0; row < c.height; ++row) expected[c.top + row] = code ^ (row * 16);
      ASSERT_EQ(glyphs[code - 33], expected) << code;
    }
  }
}

// A valid font of each format, to be broken by the cases below.
std::string Psf1WithoutTable() { return std::string("\x36\x04\x00\x10", 4) + NumberedGlyphs(256); }

std::string Psf2WithTable() {
  Psf2 font;
  font.glyphs = NumberedGlyphs(256);
  for (int glyph = 0; glyph < 256; ++glyph) {
    if (glyph >= 32 && glyph < 127) font.table += static_cast<char>(glyph);
    font.table += '\xFF';
  }
  return font.Bytes();
}

std::string Bdf(const std::string& header, const std::string& character) {
  return "STARTFONT 2.1\nFONT test\nSIZE 16 75 75\n" + header + "CHARS 1\nSTARTCHAR A\n" +
         character + "ENDCHAR\nENDFONT\n";
}
const std::string kBdfHeader =
    "FONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES 2\nFONT_ASCENT 12\nFONT_DESCENT 4\n"
    "ENDPROPERTIES\n";
const std::string kBdfBitmap = "BITMAP\n" + [] {
  std::string rows;
  for (int row = 0; row < 16; ++row) rows += "FF\n";
  return rows;
}();
const std::string kBdfCharacter =
    "ENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 16 0 -4\n" + kBdfBitmap;

TEST(GlyphfontImport, ABdfWithOneCharacterFillsItAndWarnsOfTheRest) {
  TempDir dir;
  WriteFile(dir.File("a.bdf"), Bdf(kBdfHeader, kBdfCharacter));
  ProcessResult result = Glyphfont(dir, {"import", "a.bdf", "a.scr"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  Glyphs glyphs = GlyphsOfFontFile(ReadFile(dir.File("a.scr")));
  Rows full;
  full.fill(0xFF);
  EXPECT_EQ(glyphs['A' - 33], full);
  EXPECT_EQ(glyphs['B' - 33], Rows{});
  EXPECT_NE(result.err.find("the font has no glyph for 'B' (66); left it blank"), std::string::npos);

  // A tight box: 3 columns from column 2, 2 rows with the baseline under the lower one.
  WriteFile(dir.File("b.bdf"),
            Bdf(kBdfHeader, "ENCODING 46\nDWIDTH 8 0\nBBX 3 2 2 0\nBITMAP\nE0\nA0\n"));
  ASSERT_EQ(Glyphfont(dir, {"import", "b.bdf", "b.scr"}).exit_code, 0);
  Rows dot{};
  dot[10] = 0x38;
  dot[11] = 0x28;
  EXPECT_EQ(GlyphsOfFontFile(ReadFile(dir.File("b.scr")))['.' - 33], dot);

  // Characters other than 33 to 126 are passed over, whatever their size.
  std::string wide_rows;
  for (int row = 0; row < 16; ++row) wide_rows += "FFFF\n";
  WriteFile(dir.File("c.bdf"),
            "STARTFONT 2.1\n" + kBdfHeader + "CHARS 2\nSTARTCHAR wide\nENCODING 12354\n"
            "DWIDTH 16 0\nBBX 16 16 0 -4\nBITMAP\n" + wide_rows +
            "ENDCHAR\nSTARTCHAR A\n" + kBdfCharacter + "ENDCHAR\nENDFONT\n");
  ProcessResult wide = Glyphfont(dir, {"import", "c.bdf", "c.scr"});
  ASSERT_EQ(wide.exit_code, 0) << wide.err;
  EXPECT_EQ(GlyphsOfFontFile(ReadFile(dir.File("c.scr")))['A' - 33], full);

  // A character held twice: the first is taken, with a warning.
  std::string blank_rows;
  for (int row = 0; row < 16; ++row) blank_rows += "00\n";
  WriteFile(dir.File("d.bdf"),
            "STARTFONT 2.1\n" + kBdfHeader + "CHARS 2\nSTARTCHAR A\n" + kBdfCharacter +
                "ENDCHAR\nSTARTCHAR A\nENCODING 65\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n" +
                blank_rows + "ENDCHAR\nENDFONT\n");
  ProcessResult twice = Glyphfont(dir, {"import", "d.bdf", "d.scr"});
  ASSERT_EQ(twice.exit_code, 0) << twice.err;
  EXPECT_EQ(GlyphsOfFontFile(ReadFile(dir.File("d.scr")))['A' - 33], full);
  EXPECT_NE(twice.err.find("the font has 'A' (65) twice; took the first"), std::string::npos)
      << twice.err;
}

TEST(GlyphfontImport, BadInputEndsWithExitCode1AndSaysWhy) {
  std::string psf2 = Psf2WithTable();
  Psf2 tall;
  tall.height = 33;
  tall.glyphs = std::string(256 * 33, '\0');
  Psf2 wide;
  wide.width = 9;
  wide.glyphs = std::string(256 * 32, '\0');
  Psf2 huge;
  huge.count = 0xFFFFFFFF;
  huge.glyphs = NumberedGlyphs(4);
  Psf2 runaway;
  runaway.glyphs = NumberedGlyphs(256);
  runaway.table = "A\xFF" "B\xFF";  // entries for 2 of 256 glyphs
  std::string psf_gz;
  {
    TempDir scratch;
    Gzip(scratch.File("f.gz"), psf2);
    psf_gz = ReadFile(scratch.File("f.gz"));
  }
  std::string png_error;
  std::string screenshot, blank_sheet;
  {
    TempDir scratch;
    std::vector<uint32_t> pixels(720 * 400, 0);
    ASSERT_TRUE(platform::WritePng(scratch.File("s.png"), pixels.data(), 720, 400, png_error));
    screenshot = ReadFile(scratch.File("s.png"));
    std::vector<uint32_t> black(229 * 147, 0);
    ASSERT_TRUE(platform::WritePng(scratch.File("b.png"), black.data(), 229, 147, png_error));
    blank_sheet = ReadFile(scratch.File("b.png"));
  }

  const std::vector<BadInput> cases = {
      {"PSF cut short in its header", "a.psf", psf2.substr(0, 20),
       "cut short inside its PSF header"},
      {"PSF cut short in its glyphs", "a.psf", psf2.substr(0, 32 + 4000), "is cut short"},
      {"PSF with bytes after its glyphs", "a.psf", Psf1WithoutTable() + std::string(100, 'x'),
       "oversized: 100 bytes follow the last glyph"},
      {"PSF with bytes after its table", "a.psf", psf2 + "junk", "oversized: 4 bytes"},
      {"PSF of 8x33 glyphs", "a.psf", tall.Bytes(), "8x33"},
      {"PSF of 9x16 glyphs", "a.psf", wide.Bytes(), "9x16"},
      {"PSF1 of 8x33 glyphs", "a.psf", std::string("\x36\x04\x00\x21", 4) + std::string(8448, 0),
       "8x33"},
      {"PSF announcing 4 billion glyphs", "a.psf", huge.Bytes(), "4294967295 glyphs"},
      {"Unicode table that runs past the file", "a.psf", runaway.Bytes(),
       "the Unicode table runs past the end of the file"},
      {"Unicode table that is not UTF-8", "a.psf",
       psf2.substr(0, 32 + 4096) + std::string(255, '\xFF') + "\xC3\xFF", "not UTF-8"},
      {"gzip data cut short", "a.psf.gz", psf_gz.substr(0, psf_gz.size() / 2), "cut short"},
      {"BDF without FONTBOUNDINGBOX", "a.bdf",
       Bdf("STARTPROPERTIES 2\nFONT_ASCENT 12\nFONT_DESCENT 4\nENDPROPERTIES\n", kBdfCharacter),
       "FONTBOUNDINGBOX is missing"},
      {"BDF without FONT_ASCENT", "a.bdf",
       Bdf("FONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES 1\nFONT_DESCENT 4\nENDPROPERTIES\n",
           kBdfCharacter),
       "FONT_ASCENT"},
      {"BDF character without ENCODING", "a.bdf",
       Bdf(kBdfHeader, "DWIDTH 8 0\nBBX 8 16 0 -4\n" + kBdfBitmap), "has no ENCODING"},
      {"BDF character without BBX", "a.bdf",
       Bdf(kBdfHeader, "ENCODING 65\nDWIDTH 8 0\n" + kBdfBitmap), "has no BBX"},
      {"BDF character without BITMAP", "a.bdf",
       Bdf(kBdfHeader, "ENCODING 65\nDWIDTH 8 0\nBBX 8 16 0 -4\n"), "has no BITMAP"},
      {"BDF character short of bitmap rows", "a.bdf",
       Bdf(kBdfHeader, "ENCODING 65\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\nFF\n"),
       "has 1 of its 16 bitmap rows"},
      {"BDF bitmap row that is not hexadecimal", "a.bdf",
       Bdf(kBdfHeader, "ENCODING 65\nDWIDTH 8 0\nBBX 8 1 0 0\nBITMAP\nXY\n"),
       "'XY' is not a row of hexadecimal bytes"},
      {"BDF glyph right of the cell", "a.bdf",
       Bdf(kBdfHeader, "ENCODING 65\nDWIDTH 8 0\nBBX 8 16 1 -4\n" + kBdfBitmap),
       "'A' (65) lies outside the 8x16 cell"},
      {"BDF glyph below the cell", "a.bdf",
       Bdf(kBdfHeader, "ENCODING 65\nDWIDTH 8 0\nBBX 8 16 0 -5\n" + kBdfBitmap),
       "lies outside the 8x16 cell"},
      {"BDF font taller than the cell", "a.bdf",
       Bdf("FONTBOUNDINGBOX 8 18 0 -4\nSTARTPROPERTIES 2\nFONT_ASCENT 14\nFONT_DESCENT 4\n"
           "ENDPROPERTIES\n",
           kBdfCharacter),
       "does not fit the 16-row cell"},
      {"BDF cut short", "a.bdf", Bdf(kBdfHeader, kBdfCharacter).substr(0, 200),
       "the file ends where"},
      {"BDF whose CHARS is wrong", "a.bdf",
       "STARTFONT 2.1\n" + kBdfHeader + "CHARS 2\nSTARTCHAR A\n" + kBdfCharacter +
           "ENDCHAR\nENDFONT\n",
       "CHARS announces 2 characters, the file holds 1"},
      {"PNG that is not a sheet", "a.png", screenshot, "720x400, not a glyphfont sheet"},
      {"PNG of a sheet's size without its grid", "a.png", blank_sheet, "no grid line"},
      {"raw font of the wrong size", "a.f16", std::string(4095, '\0'), "4095 bytes long"},
      {"font file taken for a raw font", "a.f16", FontFile(Glyphs{}),
       "the size of a Glyphcraft font file"},
      {"text", "a.txt", "hello\n",
       "is not a PSF, BDF, PCF or Unifont hex font or a glyphfont sheet"},
  };
  ExpectImportRefused(cases);
}

std::string BigEndian32(uint32_t value) {
  std::string bytes;
  for (int i = 3; i >= 0; --i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

std::string PngChunk(const std::string& type, const std::string& data) {
  const std::string typed = type + data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                          static_cast<uInt>(typed.size()));
  return BigEndian32(static_cast<uint32_t>(data.size())) + typed +
         BigEndian32(static_cast<uint32_t>(crc));
}

// A PNG of 8-bit RGB whose header announces `width` x `height` and whose image data is
// `image_data`, whatever it unpacks to.
std::string PngOfHeader(uint32_t width, uint32_t height, const std::string& image_data) {
  return "\x89PNG\r\n\x1A\n" +
         PngChunk("IHDR", BigEndian32(width) + BigEndian32(height) +
                              std::string("\x08\x02\x00\x00\x00", 5)) +
         PngChunk("IDAT", image_data) + PngChunk("IEND", "");
}

std::string Zlib(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()));
  packed.resize(size);
  return packed;
}

// A PSF2 header of these fields and 256 glyphs.
std::string Psf2Fields(uint32_t header_size, uint32_t count, uint32_t glyph_bytes, uint32_t height,
                       uint32_t width) {
  return "\x72\xB5\x4A\x86" + LittleEndian32(0) + LittleEndian32(header_size) +
         LittleEndian32(0) + LittleEndian32(count) + LittleEndian32(glyph_bytes) +
         LittleEndian32(height) + LittleEndian32(width) + NumberedGlyphs(256);
}

// A BDF of one character 'A' whose font has this ascent and descent, CHARS `chars` and the
// character's box `bbx`; the bitmap has one row.
std::string BdfWith(const std::string& ascent, const std::string& descent, const std::string& chars,
                    const std::string& bbx) {
  return "STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES 2\nFONT_ASCENT " + ascent +
         "\nFONT_DESCENT " + descent + "\nENDPROPERTIES\nCHARS " + chars +
         (chars == "0" ? std::string()
                       : "\nSTARTCHAR A\nENCODING 65\nDWIDTH 8 0\nBBX " + bbx +
                             "\nBITMAP\nFF\nENDCHAR") +
         "\nENDFONT\n";
}

// Numbers and sizes that a hostile file chooses: each is refused with a message before it is
// added, multiplied, allocated for or used as an offset.
TEST(GlyphfontImport, HostileNumbersAndSizesAreRefusedBeforeTheyAreUsed) {
  std::string psf_gz;
  {
    TempDir scratch;
    Gzip(scratch.File("f.gz"), Psf2WithTable());
    psf_gz = ReadFile(scratch.File("f.gz"));
  }
  std::string bomb;  // 64 kB that unpack to one byte more than an input may hold
  {
    TempDir scratch;
    Gzip(scratch.File("bomb.gz"), std::string((size_t{64} << 20) + 1, '\0'));
    bomb = ReadFile(scratch.File("bomb.gz"));
  }
  const std::string kInt = "2147483647", kIntMin = "-2147483648";
  // The largest sheet that import takes: scale 16, 43 lines of text, 3664 x 16112 pixels.
  const uint32_t kSheetWidth = 229 * 16, kSheetHeight = (147 + 43 * 20) * 16;
  const std::vector<BadInput> cases = {
      {"BDF ascent whose sum with the descent overflows", "a.bdf",
       BdfWith(kInt, "1", "1", "8 1 0 1073741814"),
       "a font of 2147483647 rows of ascent and 1 of descent does not fit the 16-row cell"},
      {"the same header and no characters", "a.bdf", BdfWith(kInt, "1", "0", ""),
       "does not fit the 16-row cell"},
      {"BDF descent of INT_MIN", "a.bdf", BdfWith("12", kIntMin, "1", "8 1 0 0"),
       "does not fit the 16-row cell"},
      {"BDF ascent beyond an int", "a.bdf", BdfWith("2147483648", "4", "1", "8 1 0 0"),
       "'2147483648' is not a number from -2147483648 to 2147483647, as FONT_ASCENT takes"},
      {"BDF box far above the cell", "a.bdf", BdfWith("12", "4", "1", "8 1 0 2147483646"),
       "lies outside the 8x16 cell: BBX 8 1 0 2147483646"},
      {"BDF box offset INT_MIN", "a.bdf", BdfWith("12", "4", "1", "8 1 0 " + kIntMin),
       "lies outside the 8x16 cell"},
      {"BDF box far right of the cell", "a.bdf", BdfWith("12", "4", "1", "8 1 " + kInt + " 0"),
       "lies outside the 8x16 cell"},
      {"BDF box of negative width", "a.bdf", BdfWith("12", "4", "1", "-8 1 0 0"),
       "lies outside the 8x16 cell"},
      {"BDF box of INT_MIN rows", "a.bdf", BdfWith("12", "4", "1", "8 " + kIntMin + " 0 0"),
       "lies outside the 8x16 cell"},
      {"BDF of a negative CHARS", "a.bdf", BdfWith("12", "4", "-1", "8 1 0 0"),
       "'-1' is not a number from 0 to 2147483647, as CHARS takes"},
      {"PSF2 header size of 4 GiB", "a.psf", Psf2Fields(0xFFFFFFFF, 256, 16, 16, 8),
       "a PSF2 header of 4294967295 bytes cannot be"},
      {"PSF2 glyph size of 4 GiB", "a.psf", Psf2Fields(32, 256, 0xFFFFFFFF, 16, 8),
       "4294967295 bytes per glyph"},
      {"PSF2 glyphs of 4 billion rows and columns", "a.psf",
       Psf2Fields(32, 256, 16, 0xFFFFFFFF, 0xFFFFFFFF), "its glyphs are 4294967295x4294967295"},
      {"PSF1 of its magic alone", "a.psf", "\x36\x04", "cut short inside its PSF header"},
      {"raw font taller than the cell", "a.f99", std::string(256 * 99, '\0'),
       "glyphs of 99 rows do not fit the 16-row cell"},
      {"PNG of the largest sheet without image data", "a.png",
       PngOfHeader(kSheetWidth, kSheetHeight, ""),
       "header announces a picture of 3664x16112 dots, more than its 0 bytes of image data"},
      {"PNG of the largest sheet with a few bytes of image data", "a.png",
       PngOfHeader(kSheetWidth, kSheetHeight, Zlib(std::string(65536, '\0'))),
       "bytes of image data can hold"},
      {"gzip with trailing garbage", "a.psf.gz", psf_gz + "junk",
       "4 bytes of trailing garbage follow the gzip data"},
      {"gzip whose second member is cut short", "a.psf.gz", psf_gz + psf_gz.substr(0, 20),
       "the gzip data is broken or cut short in member 2"},
      {"gzip that unpacks to more than 64 MiB", "a.psf.gz", bomb, "unpacks to more than 64 MiB"},
  };
  ExpectReadRefused(cases);
}

TEST(GlyphfontImport, InputsThatAreNoRegularFilesAreRefusedWithoutWaiting) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("folder"));
  for (const char* name : {"pipe", "folder", "missing.psf"}) {
    SCOPED_TRACE(name);
    ProcessResult result = Glyphfont(dir, {"import", name, "out.scr"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(name), std::string::npos) << result.err;
    ProcessResult exported = Glyphfont(dir, {"export", name, "out.psf"});
    EXPECT_EQ(exported.exit_code, 1);
  }
}

}  // namespace
}  // namespace glyphfont_test
