// glyphfont's table of formats, its readers and writers and the one step that takes codes 33 to
// 126 of a font, in-process.
#include <gtest/gtest.h>

#include <set>

#include "tests/tools/glyphfont_in_process.h"
#include "tests/support/glyphfont_support.h"
#include "tools/glyphfont/files.h"

namespace glyphfont_test {
namespace {

using glyphfont::ConsoleFont;
using glyphfont::Design;
using glyphfont::Format;
using glyphfont::ReadFont;

std::vector<uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// `count` glyphs of `rows` rows, glyph g's rows all g + 1, so that none is blank.
ReadFont NumberedFont(int count, int rows, bool by_position) {
  ReadFont font;
  font.rows = rows;
  font.by_position = by_position;
  for (int glyph = 0; glyph < count; ++glyph) font.bitmaps.insert(font.bitmaps.end(), rows, static_cast<uint8_t>(glyph + 1));
  return font;
}

// Of each code of the 94 the glyph a design took of a NumberedFont, -1 for a blank one.
std::vector<int> GlyphsTaken(const Design& design) {
  std::vector<int> taken;
  for (const ::RowBytes& rows : design) {
    const bool blank = rows == ::RowBytes{};
    taken.push_back(blank ? -1 : rows[rows.size() / 2] - 1);
  }
  return taken;
}

// Every format that import reads and export writes gives the design back, and is told by its
// content as itself alone, or by its name.
TEST(GlyphfontFormats, EveryFormatWrittenReadsBackAsTheDesign) {
  TempDir dir;
  glyphfont::ExportJob job;
  job.design = PatternGlyphs();
  job.font = glyphfont::ConsoleFontOf(job.design);
  job.form.name = "pattern";
  int both = 0;
  for (const Format* format : glyphfont::Formats()) {
    if (format->read == nullptr || format->write == nullptr) continue;
    SCOPED_TRACE(format->name);
    const std::string path = dir.File(std::string("font.") + format->extension);
    format->write(job, path, {});
    const std::vector<uint8_t> bytes = BytesOf(ReadFile(path));
    EXPECT_EQ(glyphfont::FormatOf(bytes, path), format);
    for (const Format* other : glyphfont::Formats()) {
      if (other != format && other->is != nullptr) {
        EXPECT_FALSE(other->is(bytes)) << other->name;
      }
    }
    const Imported imported = ImportOf(path, ReadFile(path));
    ASSERT_EQ(imported.refusal, "");
    EXPECT_EQ(imported.design, job.design);
    EXPECT_EQ(imported.warnings, glyphfont::Warnings());
    ++both;
  }
  EXPECT_GE(both, 5);  // psf, bdf, raw, png, hex at least
}

TEST(GlyphfontFormats, EachNameAndExtensionCallsOneFormat) {
  std::set<std::string> names;
  for (const Format* format : glyphfont::Formats()) {
    EXPECT_TRUE(names.insert(format->name).second) << format->name;
    if (*format->extension != '\0' && std::string(format->extension) != format->name) {
      EXPECT_TRUE(names.insert(format->extension).second) << format->extension;
    }
    EXPECT_EQ(format->read != nullptr, *format->import_help != '\0') << format->name;
    EXPECT_EQ(format->write != nullptr, *format->export_help != '\0') << format->name;
    EXPECT_EQ(glyphfont::FormatNamed(format->name), format);
  }
}

// The one step that takes the 94 of a whole font: by position, through the table, or by
// position where a console font's table lacks a code; the same words for every format.
TEST(GlyphfontFormats, TheNinetyFourAreTakenAlikeOfEveryFont) {
  struct Case {
    std::string what;
    ReadFont font;
    std::vector<std::pair<int, int>> taken;  // code, glyph (-1: blank)
    std::vector<std::string> warnings;
    std::string left_out;
  };
  ReadFont positions = NumberedFont(256, 16, true);
  ReadFont table = NumberedFont(256, 16, true);
  table.table.resize(256);
  for (int glyph = 0; glyph < 256; ++glyph) {
    if (glyph != 'B') table.table[glyph].characters.push_back(static_cast<char32_t>(glyph));
  }
  table.table[200].characters.push_back(U'A');  // listed twice: its own position wins
  table.table['C'].characters = {};
  table.table[201].characters.push_back(U'C');  // elsewhere alone
  ReadFont encodings = NumberedFont(4, 16, false);
  encodings.table = {{{U'A'}, {}}, {{U' '}, {}}, {{U'A'}, {}}, {{U'\u00E9'}, {}}};
  ReadFont few = NumberedFont(40, 16, true);
  const std::vector<Case> cases = {
      {"positions alone", positions, {{'!', '!'}, {'~', '~'}}, {},
       "161 glyphs outside codes 33-126 and the space were left out"},
      {"a console font's table", table, {{'A', 'A'}, {'B', 'B'}, {'C', 201}},
       {"the Unicode table has no 'B' (66); took glyph 66"},
       "160 glyphs outside codes 33-126, the space and 1 glyph of a character already taken "
       "were left out"},
      {"encodings", encodings, {{'A', 0}, {'B', -1}},
       {"the font has 'A' (65) twice; took the first"},
       "1 glyph outside codes 33-126, the space and 1 glyph of a character already taken were "
       "left out"},
      {"fewer glyphs than codes", few, {{'\'', '\''}, {'(', -1}}, {},
       "32 glyphs outside codes 33-126 and the space were left out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    glyphfont::Warnings warnings;
    glyphfont::LeftOut left_out;
    const std::vector<int> taken =
        GlyphsTaken(glyphfont::DesignOf(c.font, {}, "IN", warnings, left_out));
    for (const auto& [code, glyph] : c.taken) EXPECT_EQ(taken[code - 33], glyph) << code;
    for (const std::string& warning : c.warnings) {
      EXPECT_NE(std::find(warnings.begin(), warnings.end(), warning), warnings.end()) << warning;
    }
    // Every code without a glyph is told in the one wording.
    for (int code = 33; code <= 126; ++code) {
      const std::string missing = "the font has no glyph for " + glyphfont::CharName(code) +
                                  "; left it blank";
      EXPECT_EQ(taken[code - 33] < 0,
                std::find(warnings.begin(), warnings.end(), missing) != warnings.end())
          << code;
    }
    EXPECT_EQ(glyphfont::LeftOutLine(left_out), c.left_out);
  }
}

// Glyphs of 18 rows with a crop, of 14 in the middle of the cell; a fault of a glyph import
// does not take is passed over, of one it takes refuses the font.
TEST(GlyphfontFormats, RowsArePlacedAndFaultsOfGlyphsTakenRefuse) {
  glyphfont::Warnings warnings;
  glyphfont::LeftOut left_out;
  ReadFont tall = NumberedFont(256, 18, true);
  for (int row = 0; row < 18; ++row) tall.bitmaps['A' * 18 + row] = static_cast<uint8_t>(row);
  const Design cropped = glyphfont::DesignOf(tall, {2, 17}, "IN", warnings, left_out);
  for (int row = 0; row < 16; ++row) EXPECT_EQ(glyphfont::GlyphOf(cropped, 'A')[row], row + 1);
  const Design short_rows =
      glyphfont::DesignOf(NumberedFont(256, 14, true), {}, "IN", warnings, left_out);
  EXPECT_EQ(glyphfont::GlyphOf(short_rows, 'A'),
            (::RowBytes{0, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 0}));
  try {
    (void)glyphfont::DesignOf(tall, {}, "IN", warnings, left_out);
    ADD_FAILURE() << "a font of 18 rows without a crop";
  } catch (const glyphfont::Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("--crop 2-17 keeps the middle 16"),
              std::string::npos);
  }

  ReadFont faulty = NumberedFont(256, 16, true);
  faulty.faults.resize(256);
  faulty.faults[200] = "IN: glyph 200 is broken";
  EXPECT_NO_THROW((void)glyphfont::DesignOf(faulty, {}, "IN", warnings, left_out));
  faulty.faults['A'] = "IN: 'A' (65) is broken";
  EXPECT_THROW((void)glyphfont::DesignOf(faulty, {}, "IN", warnings, left_out),
               glyphfont::Failure);
}

// A base font is a whole font of 16 rows, Unicode's characters and no fault; a .hex serves.
TEST(GlyphfontFormats, ABaseFontIsWholeAndSixteenRowsHigh) {
  ReadFont koi8 = NumberedFont(256, 16, false);
  koi8.charset = "KOI8-R";
  ReadFont faulty = NumberedFont(256, 16, true);
  faulty.faults.assign(256, "");
  faulty.faults[7] = "IN: glyph 7 lies outside the 8x16 cell";
  const std::vector<std::pair<ReadFont, std::string>> refused = {
      {NumberedFont(256, 14, true), "its glyphs are 14 rows high"},
      {koi8, "encoded in KOI8-R, not in Unicode"},
      {faulty, "glyph 7 lies outside the 8x16 cell"},
      {NumberedFont(0, 16, false), "holds no glyph"},
  };
  for (const auto& [font, message] : refused) {
    SCOPED_TRACE(message);
    try {
      (void)glyphfont::BaseFontOf(font, "IN");
      ADD_FAILURE() << "served";
    } catch (const glyphfont::Failure& failure) {
      EXPECT_NE(std::string(failure.what()).find(message), std::string::npos) << failure.what();
    }
  }

  const std::string hex = "0041:" + std::string(32, 'F') + "\n00E9:" + std::string(32, '1') +
                          "\n4E00:" + std::string(64, '0') + "\n";
  glyphfont::Warnings warnings;
  const ConsoleFont base = glyphfont::ReadBaseFont(BytesOf(hex), "IN", warnings);
  ASSERT_EQ(base.glyphs.size(), 2u);
  EXPECT_EQ(base.table[1].characters, std::vector<char32_t>{U'\u00E9'});
  EXPECT_EQ(base.glyphs[0][0], 0xFF);
  EXPECT_EQ(warnings, glyphfont::Warnings{"passed over 1 glyph wider than 8 dots"});
  // A sheet holds the 94 alone.
  TempDir dir;
  glyphfont::ExportJob job;
  job.design = PatternGlyphs();
  job.font = glyphfont::ConsoleFontOf(job.design);
  glyphfont::FormatNamed("png")->write(job, dir.File("sheet.png"), {});
  EXPECT_THROW((void)glyphfont::ReadBaseFont(dir.File("sheet.png"), warnings), glyphfont::Failure);
}

}  // namespace
}  // namespace glyphfont_test
