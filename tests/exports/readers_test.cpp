// The exported fonts read by the tools that check or convert fonts: fontconfig (through
// FreeType), fontTools, and the console's bdf2psf.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/exports/drawn_text.h"
#include "tests/exports/exported_font.h"

namespace exports_test {
namespace {

using glyphfont_test::FindProgram;
using test_support::ProcessResult;
using test_support::TempDir;

struct QueryCase {
  Export font;
  const char* properties;  // what fc-query must say of the font, besides its family
};

void PrintTo(const QueryCase& c, std::ostream* out) { PrintTo(c.font, out); }

class FontconfigReads : public testing::TestWithParam<QueryCase> {};

TEST_P(FontconfigReads, TheFamilyAsMonospaced) {
  if (FindProgram("fc-query").empty()) GTEST_SKIP() << "fc-query is not installed";
  TempDir dir;
  const std::string font = ExportFont(dir, GetParam().font);
  ASSERT_NE(font, "");
  const ProcessResult query = RunProgram(
      dir, "fc-query", {"-f", "%{family}|%{spacing}|%{pixelsize}|%{outline}\n", font});
  ASSERT_EQ(query.exit_code, 0) << Describe(query);
  EXPECT_EQ(query.out, std::string(kFamily) + "|" + GetParam().properties + "\n") << query.err;
}

// spacing 100 is monospaced; an OTB is a bitmap strike of 16 pixels, a TTF outlines of any size.
INSTANTIATE_TEST_SUITE_P(Exports, FontconfigReads,
                         testing::Values(QueryCase{{"otb"}, "100|16|False"},
                                         QueryCase{{"ttf"}, "100||True"}),
                         [](const testing::TestParamInfo<QueryCase>& info) {
                           return std::string(info.param.font.format);
                         });

class FontToolsReads : public testing::TestWithParam<Export> {};

TEST_P(FontToolsReads, EveryTable) {
  if (FindProgram("ttx").empty()) GTEST_SKIP() << "fontTools' ttx is not installed";
  TempDir dir;
  const std::string font = ExportFont(dir, GetParam());
  ASSERT_NE(font, "");
  const ProcessResult dump =
      RunProgram(dir, "ttx", {"-q", "-o", dir.File("font.ttx"), font});
  EXPECT_EQ(dump.exit_code, 0) << Describe(dump);
  EXPECT_EQ(dump.err, "");
}

INSTANTIATE_TEST_SUITE_P(Exports, FontToolsReads,
                         testing::Values(Export{"otb"}, Export{"ttf"}),
                         [](const testing::TestParamInfo<Export>& info) {
                           return ExportName(info.param);
                         });

class HarfBuzzShapes : public testing::TestWithParam<Export> {};

// Each character to a glyph of its own, none to the missing glyph (0), every advance the cell's
// width at 16 pixels an em: "[84+8|104+8|...]".
TEST_P(HarfBuzzShapes, EachCharacterToAGlyphInItsCell) {
  if (FindProgram("hb-shape").empty()) GTEST_SKIP() << "hb-shape is not installed";
  TempDir dir;
  const std::string font = ExportFont(dir, GetParam());
  ASSERT_NE(font, "");
  const std::string text = "The quick ┌─┐│└┘ fox";
  const ProcessResult shape = RunProgram(
      dir, "hb-shape",
      {"--font-size=16", "--no-glyph-names", "--no-clusters", font, text});
  ASSERT_EQ(shape.exit_code, 0) << Describe(shape);
  std::istringstream entries(shape.out.substr(1, shape.out.find(']') - 1));
  std::map<int, std::string> glyph_of_code;
  std::set<std::string> glyphs;
  std::string entry;
  for (int code : Cp437Codes(text)) {
    ASSERT_TRUE(std::getline(entries, entry, '|')) << shape.out;
    const std::string glyph = entry.substr(0, entry.find('+'));
    EXPECT_NE(glyph, "0") << "code " << code << " has no glyph: " << shape.out;
    EXPECT_EQ(entry.substr(entry.find('+') + 1), std::to_string(GetParam().cell_width))
        << shape.out;
    if (glyph_of_code.emplace(code, glyph).second) glyphs.insert(glyph);
    EXPECT_EQ(glyph_of_code[code], glyph) << shape.out;
  }
  EXPECT_EQ(glyphs.size(), glyph_of_code.size()) << "codes share glyphs: " << shape.out;
  EXPECT_FALSE(std::getline(entries, entry, '|')) << shape.out;
}

INSTANTIATE_TEST_SUITE_P(Exports, HarfBuzzShapes,
                         testing::Values(Export{"otb"}, Export{"otb", 9}, Export{"ttf"},
                                         Export{"ttf", 9}),
                         [](const testing::TestParamInfo<Export>& info) {
                           return ExportName(info.param);
                         });

// The console font made from our BDF holds our glyphs, the space among them, without a word
// about one missing.
TEST(Bdf2psf, MakesTheConsoleFontWithoutWarnings) {
  const std::string tables = "/usr/share/bdf2psf/";
  if (FindProgram("bdf2psf").empty()) GTEST_SKIP() << "bdf2psf is not installed";
  TempDir dir;
  const std::string font = ExportFont(dir, {"bdf"});
  ASSERT_NE(font, "");
  const ProcessResult psf =
      RunProgram(dir, "bdf2psf", {font, tables + "standard.equivalents",
                                  tables + "ascii.set", "256", dir.File("console.psf")});
  ASSERT_EQ(psf.exit_code, 0) << Describe(psf);
  EXPECT_EQ(psf.err, "");
  const ProcessResult back =
      glyphfont_test::Glyphfont(dir, {"import", dir.File("console.psf"), dir.File("back.SCR")});
  ASSERT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(glyphfont_test::GlyphsOfFontFile(test_support::ReadFile(dir.File("back.SCR"))),
            TestDesign());
}

}  // namespace
}  // namespace exports_test
