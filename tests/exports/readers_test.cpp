// The exported fonts read by the tools that check or convert fonts: fontconfig (through
// FreeType), fontTools, and the console's bdf2psf.
#include <gtest/gtest.h>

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
  const ExportedFont exported = ExportFont(dir, GetParam().font);
  if (!exported.cannot.empty()) GTEST_SKIP() << exported.cannot;
  ASSERT_NE(exported.path, "");
  const ProcessResult query = RunProgram(
      dir, "fc-query", {"-f", "%{family}|%{spacing}|%{pixelsize}|%{outline}\n", exported.path});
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
  const ExportedFont exported = ExportFont(dir, GetParam());
  if (!exported.cannot.empty()) GTEST_SKIP() << exported.cannot;
  ASSERT_NE(exported.path, "");
  const ProcessResult dump =
      RunProgram(dir, "ttx", {"-q", "-o", dir.File("font.ttx"), exported.path});
  EXPECT_EQ(dump.exit_code, 0) << Describe(dump);
  EXPECT_EQ(dump.err, "");
}

INSTANTIATE_TEST_SUITE_P(Exports, FontToolsReads,
                         testing::Values(Export{"otb"}, Export{"ttf"}),
                         [](const testing::TestParamInfo<Export>& info) {
                           return std::string(info.param.format);
                         });

// The console font made from our BDF holds our glyphs, the space among them, without a word
// about one missing.
TEST(Bdf2psf, MakesTheConsoleFontWithoutWarnings) {
  const std::string tables = "/usr/share/bdf2psf/";
  if (FindProgram("bdf2psf").empty()) GTEST_SKIP() << "bdf2psf is not installed";
  TempDir dir;
  const ExportedFont exported = ExportFont(dir, {"bdf"});
  ASSERT_NE(exported.path, "");
  const ProcessResult psf =
      RunProgram(dir, "bdf2psf", {exported.path, tables + "standard.equivalents",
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
