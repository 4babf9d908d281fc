// glyphfont import of PSF fonts of other heights and --crop, PCF fonts of every byte and bit
// order and padding, Unifont hex, the line that counts what was left out, and the bad input of
// each new reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "platform/internal/host/cp437.h"
#include "tests/support/glyphfont_support.h"
#include "tests/tools/glyphfont_in_process.h"

namespace glyphfont_test {
namespace {

std::string Number(uint32_t value, int width, bool big_endian = false) {
  std::string bytes;
  for (int i = 0; i < width; ++i) {
    const int shift = 8 * (big_endian ? width - 1 - i : i);
    bytes += static_cast<char>(value >> shift);
  }
  return bytes;
}

void Put(std::string& bytes, size_t at, const std::string& value) {
  bytes.replace(at, value.size(), value);
}

// A PSF1 font of 256 glyphs of `height` rows, each row byte its glyph's number plus its row.
std::string Psf1(int height) {
  std::string bytes("\x36\x04\x00", 3);
  bytes += static_cast<char>(height);
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int row = 0; row < height; ++row) bytes += static_cast<char>(glyph + row);
  }
  return bytes;
}

// The glyph of `code` that Psf1(height) gives with rows `first` to `first + count` (from 0)
// at `top`.
Rows Psf1Rows(int code, int first, int count, int top) {
  Rows rows{};
  for (int row = 0; row < count; ++row) rows[top + row] = static_cast<uint8_t>(code + first + row);
  return rows;
}

TEST(GlyphfontImportForms, PsfFontsOfOtherHeightsAndCrops) {
  struct Case {
    int height;
    std::vector<std::string> crop;
    int first, count, top;
  };
  const std::vector<Case> cases = {
      {8, {}, 0, 8, 4},
      {14, {}, 0, 14, 1},
      {16, {}, 0, 16, 0},
      {1, {}, 0, 1, 7},
      {19, {"--crop", "2-17"}, 1, 16, 0},
      {32, {"--crop=1-16"}, 0, 16, 0},
      {32, {"--crop", "32-32"}, 31, 1, 7},
      {14, {"--crop", "2-13"}, 1, 12, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.height) + testing::PrintToString(c.crop));
    TempDir dir;
    WriteFile(dir.File("font.psf"), Psf1(c.height));
    std::vector<std::string> args = {"import", "font.psf", "font.scr"};
    args.insert(args.end(), c.crop.begin(), c.crop.end());
    ProcessResult result = Glyphfont(dir, args);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, LeftOutLine("font.psf", kConsoleFontLeftOut));
    const Glyphs glyphs = GlyphsOfFontFile(ReadFile(dir.File("font.scr")));
    for (int code = 33; code <= 126; ++code) {
      ASSERT_EQ(glyphs[code - 33], Psf1Rows(code, c.first, c.count, c.top)) << code;
    }
  }
}

TEST(GlyphfontImportForms, WrongCropsAreRefused) {
  struct Case {
    std::string name;
    std::string content;
    std::string crop;
    int exit_code;
    std::string message;
  };
  const std::string kUsage =
      "--crop takes FIRST-LAST, the rows to keep counted from 1, at most 16 of them";
  const std::vector<Case> cases = {
      {"font.psf", Psf1(19), "", 1,
       "font.psf: glyphs of 19 rows do not fit the 16-row cell; --crop FIRST-LAST keeps rows "
       "FIRST to LAST, counted from 1 (--crop 2-17 keeps the middle 16)"},
      {"font.psf", Psf1(19), "5-20", 1, "font.psf: --crop 5-20 reaches past its glyphs' 19 rows"},
      {"font.psf", Psf1(19), "0-15", 2, kUsage + " (--crop 2-17), not '0-15'"},
      {"font.psf", Psf1(19), "3-2", 2, kUsage},
      {"font.psf", Psf1(19), "1-17", 2, kUsage},
      {"font.psf", Psf1(19), "3", 2, kUsage},
      {"font.psf", Psf1(19), "2-17x", 2, kUsage},
      {"font.psf", Psf1(19), "-2-17", 2, kUsage},
      {"font.bdf", "STARTFONT 2.1\n", "1-16", 2,
       "--crop is for PSF and raw fonts; font.bdf is a bdf"},
      {"font.f18", std::string(256 * 18, '\x01'), "", 1, "glyphs of 18 rows do not fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.crop + " " + c.message);
    TempDir dir;
    WriteFile(dir.File(c.name), c.content);
    std::vector<std::string> args = {"import", c.name, "font.scr"};
    if (!c.crop.empty()) args.push_back("--crop=" + c.crop);
    ProcessResult result = Glyphfont(dir, args);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(test_support::FileExists(dir.File("font.scr")));
  }
  // A taller raw font takes a crop as a PSF does.
  TempDir dir;
  WriteFile(dir.File("font.f18"), std::string(256 * 18, '\x01'));
  ProcessResult cropped = Glyphfont(dir, {"import", "font.f18", "font.scr", "--crop", "3-16"});
  ASSERT_EQ(cropped.exit_code, 0) << cropped.err;
  Rows rows{};
  for (int row = 1; row < 15; ++row) rows[row] = 0x01;
  EXPECT_EQ(GlyphsOfFontFile(ReadFile(dir.File("font.scr")))['A' - 33], rows);
}

// One line, whatever the format, counts what the font file has no place for.
TEST(GlyphfontImportForms, WhatIsLeftOutIsCountedInOneLine) {
  const std::string kHeader =
      "STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES 2\nFONT_ASCENT 12\n"
      "FONT_DESCENT 4\nENDPROPERTIES\n";
  const auto character = [](int encoding) {
    return "STARTCHAR c\nENCODING " + std::to_string(encoding) +
           "\nDWIDTH 8 0\nBBX 8 1 0 0\nBITMAP\nFF\nENDCHAR\n";
  };
  std::string bdf = kHeader + "CHARS 98\n";
  for (int code = 32; code <= 126; ++code) bdf += character(code);
  bdf += character(65) + character(200) + character(-1) + "ENDFONT\n";
  std::string raw(4096, '\0');
  std::string psf512 = std::string("\x36\x04\x01\x10", 4) + std::string(512 * 16, '\0');
  struct Case {
    std::string name;
    std::string content;
    std::string left_out;
  };
  const std::vector<Case> cases = {
      {"font.bdf", bdf,
       "2 glyphs outside codes 33-126, the space and 1 glyph of a character already taken"},
      {"font.f16.gz", "", kConsoleFontLeftOut},
      {"font.psf", psf512, "417 glyphs outside codes 33-126 and the space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.name == "font.f16.gz") {
      Gzip(dir.File(c.name), raw);
    } else {
      WriteFile(dir.File(c.name), c.content);
    }
    ProcessResult result = Glyphfont(dir, {"import", c.name, "font.scr"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string line = LeftOutLine(c.name, c.left_out);
    ASSERT_GE(result.err.size(), line.size()) << result.err;
    EXPECT_EQ(result.err.substr(result.err.size() - line.size()), line) << result.err;
    EXPECT_EQ(result.err.find("left out"), result.err.size() - line.size() + line.find("left out"));
  }
}

// A PCF font made here apart from the tool, of any byte and bit order, row padding and unit of
// swapping: the 95 glyphs of codes 32 to 126, each a box `left` to `right` columns and
// `ascent` and `descent` rows of the baseline, rows given from the box's top, bit 7 leftmost.
struct PcfGlyph {
  int left = 0, right = 8, ascent = 12, descent = 4;
  std::vector<uint8_t> rows;
};

struct PcfTable {
  uint32_t type;
  uint32_t format;
  std::string body;  // after the format word
};

constexpr uint32_t kProperties = 1, kMetrics = 4, kBitmaps = 8, kEncodings = 0x20,
                   kBdfAccelerators = 0x100;

struct PcfFont {
  bool byte_msb = false, bit_msb = true, compressed = true, properties = true;
  int pad_index = 0, unit_index = 0;
  int ascent = 12, descent = 4;
  std::vector<PcfGlyph> glyphs;  // of codes 32 on

  explicit PcfFont(const Glyphs& design) {
    glyphs.push_back(PcfGlyph{0, 8, 12, 4, std::vector<uint8_t>(16, 0)});
    for (const Rows& rows : design)
      glyphs.push_back(PcfGlyph{0, 8, 12, 4, {rows.begin(), rows.end()}});
  }

  uint32_t Order() const {
    return (byte_msb ? 4 : 0) | (bit_msb ? 8 : 0) | static_cast<uint32_t>(pad_index) |
           static_cast<uint32_t>(unit_index) << 4;
  }
  std::string N(uint32_t value, int width) const { return Number(value, width, byte_msb); }

  std::vector<PcfTable> Tables() const {
    std::vector<PcfTable> tables;
    if (properties) {
      const std::string strings = std::string("FONT_ASCENT\0FONT_DESCENT\0", 25);
      std::string body = N(2, 4) + N(0, 4) + '\0' + N(ascent, 4) + N(12, 4) + '\0' + N(descent, 4) +
                         std::string(2, '\0') + N(25, 4) + strings;
      tables.push_back({kProperties, Order(), body});
    }
    const std::string bounds = std::string(12, '\0');
    tables.push_back(
        {kBdfAccelerators, Order(),
         std::string(8, '\0') + N(ascent, 4) + N(descent, 4) + N(0, 4) + bounds + bounds});
    std::string metrics = compressed ? N(glyphs.size(), 2) : N(glyphs.size(), 4);
    for (const PcfGlyph& glyph : glyphs) {
      for (int value : {glyph.left, glyph.right, 8, glyph.ascent, glyph.descent}) {
        metrics += compressed ? std::string(1, static_cast<char>(value + 0x80)) : N(value, 2);
      }
      if (!compressed) metrics += N(0, 2);
    }
    tables.push_back({kMetrics, Order() | (compressed ? 0x100u : 0u), metrics});
    const size_t pad = size_t{1} << pad_index, unit = size_t{1} << unit_index;
    std::string offsets, data;
    for (const PcfGlyph& glyph : glyphs) {
      offsets += N(data.size(), 4);
      std::string bitmap;
      for (uint8_t row : glyph.rows) {
        uint8_t byte = row;
        if (!bit_msb) {
          byte = 0;
          for (int bit = 0; bit < 8; ++bit) byte |= ((row >> bit) & 1) << (7 - bit);
        }
        bitmap += static_cast<char>(byte);
        bitmap += std::string(pad - 1, '\0');
      }
      if (byte_msb != bit_msb) {
        for (size_t at = 0; at + unit <= bitmap.size(); at += unit) {
          std::reverse(bitmap.begin() + at, bitmap.begin() + at + unit);
        }
      }
      data += bitmap;
    }
    std::string sizes;
    for (int i = 0; i < 4; ++i) sizes += N(data.size() / pad << i, 4);
    tables.push_back({kBitmaps, Order(), N(glyphs.size(), 4) + offsets + sizes + data});
    std::string indices;
    for (size_t glyph = 0; glyph < glyphs.size(); ++glyph) indices += N(glyph, 2);
    tables.push_back(
        {kEncodings, Order(), N(32, 2) + N(126, 2) + N(0, 2) + N(0, 2) + N(32, 2) + indices});
    return tables;
  }
};

std::string Pack(const std::vector<PcfTable>& tables) {
  std::string file = std::string(
                         "\x01"
                         "fcp",
                         4) +
                     Number(tables.size(), 4);
  size_t offset = 8 + 16 * tables.size();
  std::string contents;
  for (const PcfTable& table : tables) {
    const std::string whole = Number(table.format, 4) + table.body;
    file += Number(table.type, 4) + Number(table.format, 4) + Number(whole.size(), 4) +
            Number(offset + contents.size(), 4);
    contents += whole + std::string((4 - whole.size() % 4) % 4, '\0');
  }
  return file + contents;
}

TEST(GlyphfontImportForms, PcfOfEveryOrderPaddingAndMetricsGivesItsGlyphs) {
  const Glyphs design = PatternGlyphs();
  for (int pad_index = 0; pad_index < 4; ++pad_index) {
    for (int unit_index = 0; unit_index < 3; ++unit_index) {
      for (int order = 0; order < 8; ++order) {
        PcfFont font(design);
        font.pad_index = pad_index;
        font.unit_index = unit_index;
        font.byte_msb = (order & 1) != 0;
        font.bit_msb = (order & 2) != 0;
        font.compressed = (order & 4) != 0;
        SCOPED_TRACE(testing::Message()
                     << "pad " << pad_index << " unit " << unit_index << " order " << order);
        TempDir dir;
        WriteFile(dir.File("font.pcf"), Pack(font.Tables()));
        ProcessResult result = Glyphfont(dir, {"import", "font.pcf", "font.scr"});
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, LeftOutLine("font.pcf", "the space"));
        ASSERT_EQ(GlyphsOfFontFile(ReadFile(dir.File("font.scr"))), design);
      }
    }
  }
}

TEST(GlyphfontImportForms, PcfBoxesAndCellsAsBdfHasThem) {
  // A tight box: 3 columns from column 2, 2 rows with the baseline under the lower one; and a
  // font of 8 rows, which sits in the middle of the cell, its cell from the accelerators alone.
  PcfFont font(Glyphs{});
  for (PcfGlyph& glyph : font.glyphs) glyph = PcfGlyph{0, 8, 6, 2, std::vector<uint8_t>(8, 0)};
  font.glyphs['.' - 32] = PcfGlyph{2, 5, 2, 0, {0xE0, 0xA0}};
  font.glyphs['A' - 32] = PcfGlyph{0, 8, 6, 2, {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF}};
  font.ascent = 6;
  font.descent = 2;
  font.properties = false;
  TempDir dir;
  WriteFile(dir.File("font.pcf"), Pack(font.Tables()));
  ProcessResult result = Glyphfont(dir, {"import", "font.pcf", "font.scr"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const Glyphs glyphs = GlyphsOfFontFile(ReadFile(dir.File("font.scr")));
  Rows dot{}, box{};
  dot[8] = 0x38;
  dot[9] = 0x28;
  for (int row = 0; row < 8; ++row) box[4 + row] = row == 0 || row == 7 ? 0xFF : 0x81;
  EXPECT_EQ(glyphs['.' - 33], dot);
  EXPECT_EQ(glyphs['A' - 33], box);
}

// Properties whose names are all one string of megabytes without an end are read in a moment,
// and the cell is then the accelerators'.
TEST(GlyphfontImportForms, PcfPropertiesOfEndlessNamesAreReadToTheirLength) {
  PcfFont font(PatternGlyphs());
  std::vector<PcfTable> tables = font.Tables();
  constexpr uint32_t kCount = 200000, kStringBytes = 4 << 20;
  std::string& properties = tables[0].body;
  properties = Number(kCount, 4);
  for (uint32_t i = 0; i < kCount; ++i) properties += Number(0, 4) + '\0' + Number(0, 4);
  properties += Number(kStringBytes, 4) + std::string(kStringBytes, 'F');
  TempDir dir;
  WriteFile(dir.File("font.pcf"), Pack(tables));
  ProcessResult result = Glyphfont(dir, {"import", "font.pcf", "font.scr"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(GlyphsOfFontFile(ReadFile(dir.File("font.scr"))), PatternGlyphs());
}

TEST(GlyphfontImportForms, BdftopcfOfEveryOptionGivesWhatTheBdfGives) {
  if (FindProgram("bdftopcf").empty()) GTEST_SKIP() << "bdftopcf (xfonts-utils) is not installed";
  TempDir dir;
  WriteFile(dir.File("design.scr"), FontFile(PatternGlyphs()));
  ASSERT_EQ(Glyphfont(dir, {"export", "design.scr", "font.bdf"}).exit_code, 0);
  ASSERT_EQ(Glyphfont(dir, {"import", "font.bdf", "bdf.scr"}).exit_code, 0);
  // bdftopcf writes a padding of 8 as one of 1 and the rows as 8: no reader takes that font.
  for (const char* pad : {"-p1", "-p2", "-p4"}) {
    for (const char* unit : {"-u1", "-u2", "-u4"}) {
      for (const char* bits : {"-m", "-l"}) {
        for (const char* bytes : {"-M", "-L"}) {
          SCOPED_TRACE(std::string(pad) + unit + bits + bytes);
          ASSERT_EQ(
              RunConsumer(dir, "bdftopcf", {pad, unit, bits, bytes, "-o", "font.pcf", "font.bdf"})
                  .exit_code,
              0);
          ProcessResult result = Glyphfont(dir, {"import", "font.pcf", "pcf.scr"});
          ASSERT_EQ(result.exit_code, 0) << result.err;
          EXPECT_EQ(ReadFile(dir.File("pcf.scr")), ReadFile(dir.File("bdf.scr")));
        }
      }
    }
  }
}

TEST(GlyphfontImportForms, BadPcfIsRefusedWithWhatIsWrong) {
  const PcfFont font(PatternGlyphs());
  const std::vector<PcfTable> tables = font.Tables();  // properties, accelerators, metrics,
                                                       // bitmaps, encodings
  const std::string good = Pack(tables);
  const auto changed = [&tables](int index, size_t at, const std::string& value) {
    std::vector<PcfTable> copy = tables;
    Put(copy[index].body, at, value);
    return Pack(copy);
  };
  // The number at `at` of the header and table of contents: the count at 4, then 16 bytes an
  // entry of type, format, size and offset.
  const auto patched = [&good](size_t at, uint32_t value) {
    std::string bytes = good;
    Put(bytes, at, Number(value, 4));
    return bytes;
  };
  std::vector<PcfTable> unknown_form = tables;
  unknown_form[2].format = 0x200;
  std::vector<PcfTable> no_encodings(tables.begin(), tables.end() - 1);
  PcfFont tall = font;
  tall.ascent = 14;
  PcfFont wide = font;
  wide.glyphs['A' - 32].right = 9;
  PcfFont eight = font;
  eight.unit_index = 3;
  const std::vector<BadInput> cases = {
      {"cut short in its header", "a.pcf", good.substr(0, 6),
       "a.pcf: cut short inside its PCF header"},
      {"4 billion tables", "a.pcf", patched(4, 0xFFFFFFFF),
       "a.pcf: a PCF font of 4294967295 tables cannot be"},
      {"cut short in its table of contents", "a.pcf", good.substr(0, 40),
       "a.pcf: cut short inside its PCF table of contents of 5 tables"},
      {"a table past the end", "a.pcf", patched(8 + 16 * 2 + 12, 0xFFFFFF00),
       "a.pcf: the PCF metrics table lies past the end of the file: it begins at byte 4294967040"},
      {"a format other than its entry's", "a.pcf", patched(8 + 16 * 3 + 4, 0x4),
       "a.pcf: the PCF bitmaps table has the format 8, its entry says 4"},
      {"cut short in its bitmaps", "a.pcf", good.substr(0, good.size() - 1000),
       "a.pcf: the PCF bitmaps table is cut short"},
      {"2 billion glyphs", "a.pcf", changed(3, 0, Number(0x7FFFFFFF, 4)),
       "a.pcf: the PCF font has metrics of 95 glyphs and bitmaps of 2147483647"},
      {"a negative count", "a.pcf", changed(3, 0, Number(0xFFFFFFFF, 4)),
       "a.pcf: the PCF bitmaps table holds -1 glyphs"},
      {"a glyph's bitmap past the data", "a.pcf",
       changed(3, 4 + 4 * ('A' - 32), Number(0x7FFFFFF0, 4)),
       "a.pcf: the PCF bitmaps table is cut short: the bitmap of 'A' (65) runs past its end"},
      {"a code's glyph past the last", "a.pcf", changed(4, 10 + 2, Number(500, 2)),
       "a.pcf: the PCF encodings table gives '!' (33) glyph 500 of 95"},
      {"codes that are no bytes", "a.pcf", changed(4, 0, Number(300, 2)),
       "a.pcf: the PCF encodings table holds codes 300-126 of rows 0-0, which are no bytes"},
      {"encodings past their table", "a.pcf", changed(4, 2, Number(255, 2)),
       "a.pcf: the PCF encodings table is cut short"},
      {"a property's name past the strings", "a.pcf", changed(0, 4, Number(1000, 4)),
       "a.pcf: the PCF properties table names a property past its strings"},
      {"metrics of an unknown form", "a.pcf", Pack(unknown_form),
       "a.pcf: the PCF metrics table is of an unknown form 2"},
      {"no encodings", "a.pcf", Pack(no_encodings), "a.pcf: the PCF font has no encodings table"},
      {"a font taller than the cell", "a.pcf", Pack(tall.Tables()),
       "a.pcf: a font of 14 rows of ascent and 4 of descent does not fit the 16-row cell"},
      {"a glyph wider than 8", "a.pcf", Pack(wide.Tables()),
       "a.pcf: 'A' (65) lies outside the 8x16 cell: columns 0 to 9, 12 rows above the baseline "
       "and 4 "
       "below"},
      {"bytes swapped in units of 8", "a.pcf", Pack(eight.Tables()),
       "a.pcf: the PCF bitmaps table swaps its bytes in units of 8"},
  };
  ExpectReadRefused(cases);
}

TEST(GlyphfontImportForms, UnifontHexReadAndWritten) {
  TempDir dir;
  const Glyphs design = PatternGlyphs();
  WriteFile(dir.File("design.scr"), FontFile(design));
  ASSERT_EQ(Glyphfont(dir, {"export", "design.scr", "font.hex"}).exit_code, 0);
  // Every character code page 437's codes stand for, each with the first code's glyph, in the
  // order of the characters: 32 blank, 33 to 126 the design's, the others the built-in font's.
  std::map<char32_t, int> code_of;
  for (int code = 0; code < 256; ++code) {
    for (char32_t character : platform::Cp437Characters(code)) code_of.emplace(character, code);
  }
  std::string expected;
  for (const auto& [character, code] : code_of) {
    const Rows rows = code >= 33 && code <= 126 ? design[code - 33]
                      : code == 32              ? Rows{}
                                                : BuiltinRows(code);
    char line[8];
    std::snprintf(line, sizeof line, "%04X:", static_cast<unsigned>(character));
    expected += line;
    for (uint8_t row : rows) {
      std::snprintf(line, sizeof line, "%02X", row);
      expected += line;
    }
    expected += "\n";
  }
  EXPECT_GT(code_of.size(), 255u);
  EXPECT_EQ(code_of.at(0x25A0), 254);  // the filled square
  EXPECT_EQ(ReadFile(dir.File("font.hex")), expected);
  ProcessResult back = Glyphfont(dir, {"import", "font.hex", "back.scr"});
  ASSERT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(back.err, LeftOutLine("font.hex", std::to_string(code_of.size() - 95) +
                                                  " glyphs outside codes 33-126 and the space"));
  EXPECT_EQ(GlyphsOfFontFile(ReadFile(dir.File("back.scr"))), design);

  // Wider glyphs passed over with one warning, a character twice, lower case, CRLF, a blank
  // line, 6 digits, no line break at the end.
  const std::string wide = std::string(64, 'F');
  WriteFile(dir.File("mixed.hex"), "0041:" + std::string(32, 'f') +
                                       "\r\n0041:" + std::string(32, '0') + "\n\n4E00:" + wide +
                                       "\n4e01:" + wide + "\n01F600:" + std::string(32, '1') +
                                       "\n0020:" + std::string(32, '0'));
  ProcessResult mixed = Glyphfont(dir, {"import", "mixed.hex", "mixed.scr"});
  ASSERT_EQ(mixed.exit_code, 0) << mixed.err;
  Rows full;
  full.fill(0xFF);
  EXPECT_EQ(GlyphsOfFontFile(ReadFile(dir.File("mixed.scr")))['A' - 33], full);
  for (const std::string& line :
       {std::string("glyphfont: warning: mixed.hex: the font has 'A' (65) twice; took the first\n"
                    "glyphfont: warning: mixed.hex: passed over 2 glyphs wider than 8 dots\n"
                    "glyphfont: warning: mixed.hex: the font has no glyph for '!' (33); left it blank\n"),
        LeftOutLine("mixed.hex",
                    "1 glyph outside codes 33-126, the space and 1 glyph of a character already "
                    "taken")}) {
    EXPECT_NE(mixed.err.find(line), std::string::npos) << mixed.err;
  }
}

// Over a base font the hex holds every character of its table, the design's glyphs on ASCII.
TEST(GlyphfontImportForms, HexOverABaseFontHoldsItsTable) {
  const std::string base = "/usr/share/consolefonts/lat1-16.psf.gz";
  if (!test_support::FileExists(base)) GTEST_SKIP() << "console-data is not installed";
  TempDir dir;
  WriteFile(dir.File("plain.psf"), Gunzip(base));
  const std::vector<std::vector<char32_t>> table = PsfxtableTable(dir, dir.File("plain.psf"));
  if (table.empty()) GTEST_SKIP() << "psfxtable (kbd) is not installed";
  std::set<char32_t> characters;
  for (const std::vector<char32_t>& entry : table) characters.insert(entry.begin(), entry.end());
  WriteFile(dir.File("design.scr"), FontFile(PatternGlyphs()));
  ProcessResult exported = Glyphfont(dir, {"export", "design.scr", "font.hex", "--base", base});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  const std::string hex = ReadFile(dir.File("font.hex"));
  EXPECT_EQ(static_cast<size_t>(std::count(hex.begin(), hex.end(), '\n')), characters.size());
  ProcessResult back = Glyphfont(dir, {"import", "font.hex", "back.scr"});
  ASSERT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(GlyphsOfFontFile(ReadFile(dir.File("back.scr"))), PatternGlyphs());
}

TEST(GlyphfontImportForms, BadHexIsRefusedWithWhatIsWrong) {
  const std::string glyph = std::string(32, '0');
  const std::vector<BadInput> cases = {
      {"a line without a code point", "a.hex", "0041:" + glyph + "\nhello\n",
       "a.hex:2: not a line of Unifont hex"},
      {"a glyph of 30 digits", "a.hex", "0041:" + glyph.substr(2) + "\n",
       "a.hex:1: the glyph of U+0041 is not 32 hex digits"},
      {"a glyph that is no hex", "a.hex", "0041:" + glyph.substr(1) + "G\n",
       "a.hex:1: the glyph of U+0041 is not 32 hex digits"},
      {"a code point beyond Unicode", "a.hex", "110000:" + glyph + "\n",
       "a.hex:1: 110000 is beyond Unicode's last code point"},
      {"cut short", "a.hex", "0041:" + glyph + "\n0042:0000",
       "a.hex:2: the glyph of U+0042 is not 32"},
  };
  ExpectReadRefused(cases);
}

}  // namespace
}  // namespace glyphfont_test
