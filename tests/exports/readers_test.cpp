// The exported fonts read by the tools that check or convert fonts: fontconfig (through
// FreeType), fontTools, and the console's bdf2psf.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/internal/host/cp437.h"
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

// A base font that takes an OpenType export to its limits, made in the test.
struct LimitBase {
  const char* name;
  std::string (*make)();
  size_t full_map;  // the characters of cmap's format 12, 0 when it has none
};

std::string Utf8Entry(std::initializer_list<char32_t> characters) {
  std::string entry;
  for (char32_t character : characters) entry += platform::Utf8(character);
  return entry + '\xFF';
}

// 8,200 glyphs on characters two apart: more segments than format 4 holds.
std::string ManySegments() {
  glyphfont_test::Psf2 psf;
  psf.count = 8200;
  psf.glyphs = glyphfont_test::NumberedGlyphs(8200);
  for (char32_t glyph = 0; glyph < 8200; ++glyph) {
    const char32_t character = 0x100 + 2 * glyph;
    psf.table += Utf8Entry({character < 0xD800 ? character : character + 0x800});
  }
  return psf.Bytes();
}

// ASCII, with characters past the BMP and the noncharacters U+FFFE and U+FFFF.
std::string BeyondTheBmp() {
  glyphfont_test::Psf2 psf;
  psf.glyphs = glyphfont_test::NumberedGlyphs(256);
  for (char32_t glyph = 0; glyph < 256; ++glyph) {
    psf.table += glyph >= 33 && glyph <= 126 ? Utf8Entry({glyph})
                 : glyph == 200              ? Utf8Entry({0x1F600, 0x10FFFD})
                 : glyph == 201              ? Utf8Entry({0xFFFE, 0xFFFF})
                                             : Utf8Entry({});
  }
  return psf.Bytes();
}

const LimitBase kLimitBases[] = {
    {"none", nullptr, 0},
    {"many_segments", ManySegments, 8199},
    {"beyond_the_bmp", BeyondTheBmp, 97},
};

struct CheckedFont {
  Export font;
  const LimitBase* base;
};

void PrintTo(const CheckedFont& c, std::ostream* out) {
  *out << ExportName(c.font) << " over " << c.base->name;
}

class OpenTypeCheckers : public testing::TestWithParam<CheckedFont> {};

// fontTools reads every table without a word, all the characters in the full map, and
// Chromium's OTS (ots-sanitize) takes the TTF. OTS takes no font of bitmaps alone, which
// browsers draw with none of their own, so the OTB is not given to it.
TEST_P(OpenTypeCheckers, FontToolsAndOtsTakeIt) {
  if (FindProgram("ttx").empty()) GTEST_SKIP() << "fontTools' ttx is not installed";
  const bool ttf = std::string(GetParam().font.format) == "ttf";
  if (ttf && FindProgram("ots-sanitize").empty()) GTEST_SKIP() << "ots-sanitize is not installed";
  TempDir dir;
  std::string font = ExportFont(dir, GetParam().font);
  ASSERT_NE(font, "");
  const LimitBase& base = *GetParam().base;
  if (base.make != nullptr) {
    test_support::WriteFile(dir.File("base.psf"), base.make());
    font = dir.File("based." + std::string(GetParam().font.format));
    const ProcessResult exported = glyphfont_test::Glyphfont(
        dir, {"export", dir.File(std::string(kFamily) + ".SCR"), font, "--base",
              dir.File("base.psf"), "--width", std::to_string(GetParam().font.cell_width)});
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
  }
  const ProcessResult dump = RunProgram(dir, "ttx", {"-q", "-o", dir.File("font.ttx"), font});
  EXPECT_EQ(dump.exit_code, 0) << Describe(dump);
  EXPECT_EQ(dump.err, "");
  const std::string ttx = test_support::ReadFile(dir.File("font.ttx"));
  const size_t full = ttx.find("<cmap_format_12 platformID=\"3\" platEncID=\"10\"");
  const size_t full_end = ttx.find("</cmap_format_12>", full);
  size_t maps = 0;
  for (size_t at = ttx.find("<map ", full); full != std::string::npos && at < full_end;
       at = ttx.find("<map ", at + 1)) {
    ++maps;
  }
  EXPECT_EQ(maps, base.full_map);
  if (ttf) {
    const ProcessResult sanitized = RunProgram(dir, "ots-sanitize", {font, dir.File("out.ttf")});
    EXPECT_EQ(sanitized.exit_code, 0) << Describe(sanitized);
  }
}

std::vector<CheckedFont> CheckedFonts() {
  std::vector<CheckedFont> fonts;
  for (const LimitBase& base : kLimitBases) {
    for (const Export& font : {Export{"otb"}, Export{"otb", 9}, Export{"ttf"}, Export{"ttf", 9}}) {
      fonts.push_back({font, &base});
    }
  }
  return fonts;
}

INSTANTIATE_TEST_SUITE_P(Exports, OpenTypeCheckers, testing::ValuesIn(CheckedFonts()),
                         [](const testing::TestParamInfo<CheckedFont>& info) {
                           return ExportName(info.param.font) + "_over_" + info.param.base->name;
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
