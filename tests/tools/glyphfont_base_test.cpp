// glyphfont export --base: Debian's console fonts and our own BDF, PCF and raw fonts around a
// design, their glyphs and Unicode tables kept; code page 437's fuller table; base fonts refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "platform/internal/host/cp437.h"
#include "tests/support/glyphfont_support.h"

namespace glyphfont_test {
namespace {

const std::string kConsoleFonts = "/usr/share/consolefonts/";

// The font file's record of 'A' with its top left dot turned over, as a small edit does.
std::string WithTopLeftOfATurned(std::string font_file) {
  char& dot = font_file[128 * ('A' - 33)];
  dot = dot != 0 ? 0 : 1;
  return font_file;
}

class GlyphfontBase : public testing::Test {
 protected:
  ProcessResult Run(std::vector<std::string> args) { return Glyphfont(dir_, std::move(args)); }
  ParsedPsf Parsed(const std::string& name) { return ParsePsf(ReadFile(dir_.File(name))); }
  TempDir dir_;
};

// A console font imported and exported over itself is that font again, PSF2 and PSF1; with
// 'A' edited in between, exactly the glyphs its table gives 'A' change.
TEST_F(GlyphfontBase, ConsoleFontsComeBackWholeAndAnEditChangesOnlyItsGlyphs) {
  int tried = 0;
  for (const char* name : {"lat1-16", "Cyr_a8x16", "default8x16", "LatArCyrHeb-16"}) {
    const std::string base = kConsoleFonts + name + ".psf.gz";
    if (!test_support::FileExists(base)) continue;
    SCOPED_TRACE(name);
    ++tried;
    const ParsedPsf original = ParsePsf(Gunzip(base));
    ASSERT_TRUE(original.has_table);
    ProcessResult imported = Run({"import", base, "font.scr"});
    ASSERT_EQ(imported.exit_code, 0) << imported.err;
    for (const char* version : {"--psf1", ""}) {
      SCOPED_TRACE(version);
      std::vector<std::string> args = {"export", "font.scr", "same.psf", "--base", base};
      if (*version != '\0') args.push_back(version);
      ProcessResult exported = Run(args);
      ASSERT_EQ(exported.exit_code, 0) << exported.err;
      EXPECT_EQ(exported.err, "");
      EXPECT_EQ(Parsed("same.psf"), original);
    }

    WriteFile(dir_.File("edited.scr"), WithTopLeftOfATurned(ReadFile(dir_.File("font.scr"))));
    ProcessResult exported = Run({"export", "edited.scr", "edited.psf", "--base", base});
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    ParsedPsf expected = original;
    const std::vector<size_t> glyphs_of_a = GlyphsListing(original, U'A');
    ASSERT_FALSE(glyphs_of_a.empty());
    for (size_t glyph : glyphs_of_a) expected.glyphs[16 * glyph] ^= static_cast<char>(0x80);
    EXPECT_EQ(Parsed("edited.psf"), expected);
  }
  EXPECT_GE(tried, 3) << "console-data's fonts are missing";
}

// Our own BDF of every code as the base: the same glyphs as without it, each glyph under the
// one character the BDF gives it, and the BDF over itself the same file; its PCF likewise.
TEST_F(GlyphfontBase, OurFullBdfAsTheBaseGivesItsGlyphsBack) {
  WriteFile(dir_.File("design.scr"), FontFile(PatternGlyphs()));
  ASSERT_EQ(Run({"export", "design.scr", "full.bdf", "--full"}).exit_code, 0);
  ASSERT_EQ(Run({"export", "design.scr", "plain.psf"}).exit_code, 0);
  ProcessResult result = Run({"export", "design.scr", "based.psf", "--base", "full.bdf"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const ParsedPsf based = Parsed("based.psf");
  EXPECT_EQ(based.glyphs, Parsed("plain.psf").glyphs);
  ASSERT_EQ(based.table.size(), 256u);
  EXPECT_EQ(based.table[0], U"");
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(based.table[code], std::u32string(1, platform::kCp437ToUnicode[code])) << code;
  }
  ASSERT_EQ(Run({"export", "design.scr", "again.bdf", "--base", "full.bdf"}).exit_code, 0);
  EXPECT_EQ(ReadFile(dir_.File("again.bdf")), ReadFile(dir_.File("full.bdf")));
  // The same font through bdftopcf, in each byte and bit order, serves as the BDF does.
  for (const char* order : {"-m", "-l"}) {
    for (const char* bits : {"-M", "-L"}) {
      SCOPED_TRACE(std::string(order) + " " + bits);
      const std::vector<std::string> options = {order, bits, "-o", "full.pcf", "full.bdf"};
      ASSERT_EQ(RunConsumer(dir_, "bdftopcf", options).exit_code, 0);
      ProcessResult from_pcf = Run({"export", "design.scr", "pcf.psf", "--base", "full.pcf"});
      ASSERT_EQ(from_pcf.exit_code, 0) << from_pcf.err;
      EXPECT_EQ(from_pcf.err, "");
      EXPECT_EQ(Parsed("pcf.psf"), based);
    }
  }

  WriteFile(dir_.File("edited.scr"), WithTopLeftOfATurned(FontFile(PatternGlyphs())));
  ASSERT_EQ(Run({"export", "edited.scr", "edited.psf", "--base", "full.bdf"}).exit_code, 0);
  ParsedPsf expected = based;
  expected.glyphs[16 * 'A'] ^= static_cast<char>(0x80);
  EXPECT_EQ(Parsed("edited.psf"), expected);
}

// A font without a table, a PSF or a raw font, takes the design at codes 33 to 126 by position
// and stays without one.
TEST_F(GlyphfontBase, AFontWithoutATableTakesTheDesignByPosition) {
  const Glyphs design = PatternGlyphs();
  WriteFile(dir_.File("design.scr"), FontFile(design));
  std::string expected = NumberedGlyphs(256);
  for (int code = 33; code <= 126; ++code) {
    expected.replace(16 * code, 16, std::string(design[code - 33].begin(), design[code - 33].end()));
  }
  Psf2 plain;
  plain.glyphs = NumberedGlyphs(256);
  WriteFile(dir_.File("plain.psf"), plain.Bytes());
  WriteFile(dir_.File("plain.f16"), NumberedGlyphs(256));
  for (const char* base : {"plain.psf", "plain.f16"}) {
    SCOPED_TRACE(base);
    ProcessResult result = Run({"export", "design.scr", "out.psf", "--base", base});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const ParsedPsf out = Parsed("out.psf");
    EXPECT_FALSE(out.has_table);
    EXPECT_EQ(out.glyphs, expected);
    ASSERT_EQ(Run({"export", "design.scr", "out.f16", "--base", base}).exit_code, 0);
    EXPECT_EQ(ReadFile(dir_.File("out.f16")), expected);
  }
}

// 512 glyphs whose table puts 'A' on two glyphs away from 65, with a sequence and a character
// past U+FFFF, and lacks 'B': the table is kept as it is, both glyphs of 'A' take the design's,
// 'B' is a warning; PSF1 and a raw font cannot hold such a font.
TEST_F(GlyphfontBase, TheTablePlacesTheDesignAndIsKeptAsItIs) {
  Psf2 base;
  base.count = 512;
  base.glyphs = NumberedGlyphs(512);
  for (int glyph = 0; glyph < 512; ++glyph) {
    if (glyph >= 33 && glyph <= 126 && glyph != 'A' && glyph != 'B') {
      base.table += static_cast<char>(glyph);
    }
    if (glyph == 'A') base.table += "\xCE\x91";                // U+0391, Greek Alpha
    if (glyph == 300) base.table += "A\xFE" "A\xCC\x81";       // and A with an acute
    if (glyph == 301) base.table += "A\xF0\x9F\x98\x80";       // and U+1F600
    base.table += '\xFF';
  }
  WriteFile(dir_.File("base.psf"), base.Bytes());
  const Glyphs design = PatternGlyphs();
  WriteFile(dir_.File("design.scr"), FontFile(design));
  ProcessResult result = Run({"export", "design.scr", "out.psf", "--base", "base.psf"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("warning: base.psf: the base font has no glyph for 'B' (66)"),
            std::string::npos)
      << result.err;
  const ParsedPsf in = ParsePsf(base.Bytes()), out = Parsed("out.psf");
  EXPECT_EQ(out.count, 512u);
  EXPECT_EQ(out.table, in.table);
  ASSERT_EQ(out.table[301], U"A\U0001F600");
  ASSERT_EQ(out.table[300], U"A\uFFFEA\u0301");
  const std::string design_a(design['A' - 33].begin(), design['A' - 33].end());
  EXPECT_EQ(out.glyphs.substr(16 * 300, 32), design_a + design_a);
  EXPECT_EQ(out.glyphs.substr(16 * 'A', 16), std::string(16, 'A'));
  EXPECT_EQ(out.glyphs.substr(16 * 'B', 16), std::string(16, 'B'));

  for (const char* refused : {"out1.psf", "out.f16"}) {
    SCOPED_TRACE(refused);
    std::vector<std::string> args = {"export", "design.scr", refused, "--base", "base.psf"};
    if (std::string(refused) == "out1.psf") args.push_back("--psf1");
    ProcessResult refusal = Run(args);
    EXPECT_EQ(refusal.exit_code, 1);
    EXPECT_NE(refusal.err.find(std::string(refused) == "out.f16" ? "512" : "U+FFFF"),
              std::string::npos)
        << refusal.err;
    EXPECT_FALSE(test_support::FileExists(dir_.File(refused)));
  }
}

// The table of a base font whose glyphs 33 to 126 stand for their codes, each entry's
// characters one after the other: `PsfTable(count, {{65, U"AB"}})`.
std::vector<std::u32string> PsfTable(size_t count,
                                     const std::map<size_t, std::u32string>& changed) {
  std::vector<std::u32string> table(count);
  for (size_t glyph = 33; glyph <= 126; ++glyph) table[glyph] = std::u32string(1, glyph);
  for (const auto& [glyph, entry] : changed) table[glyph] = entry;
  return table;
}

std::string Psf2Of(const std::vector<std::u32string>& table) {
  Psf2 psf;
  psf.count = static_cast<uint32_t>(table.size());
  psf.glyphs = NumberedGlyphs(static_cast<int>(table.size()));
  for (const std::u32string& entry : table) {
    for (char32_t character : entry) psf.table += platform::Utf8(character);
    psf.table += '\xFF';
  }
  return psf.Bytes();
}

// PSF1's table is of 16-bit units, which may be surrogates; FFFEh and FFFFh are its markers.
std::string Psf1Of(const std::vector<std::u32string>& table) {
  std::string bytes = "\x36\x04\x02\x10" + NumberedGlyphs(256);
  for (const std::u32string& entry : table) {
    for (char32_t unit : entry) bytes += {static_cast<char>(unit), static_cast<char>(unit >> 8)};
    bytes += "\xFF\xFF";
  }
  return bytes;
}

// A BDF of 256 glyphs: ENCODING 0 to 254, then `last`.
std::string BdfWith(int last) {
  std::string bdf =
      "STARTFONT 2.1\nFONT test\nSIZE 16 75 75\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES 2\n"
      "FONT_ASCENT 12\nFONT_DESCENT 4\nENDPROPERTIES\nCHARS 256\n";
  for (int glyph = 0; glyph < 256; ++glyph) {
    const int code = glyph == 255 ? last : glyph;
    bdf += "STARTCHAR c" + std::to_string(code) + "\nENCODING " + std::to_string(code) +
           "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n";
    for (int row = 0; row < 16; ++row) bdf += "18\n";
    bdf += "ENDCHAR\n";
  }
  return bdf + "ENDFONT\n";
}

// Base fonts that no format takes as they are: what export writes of each, and the one warning
// it gives of that (none where `warning` is empty). The PSF written has `entries` for those
// glyphs of the table, the design of `designs`' codes on their glyphs, and reads back as a font.
TEST_F(GlyphfontBase, CharactersNoFormatHoldsAreLeftOutAndADesignLostIsNamed) {
  const Glyphs design = PatternGlyphs();
  WriteFile(dir_.File("design.scr"), FontFile(design));
  struct Case {
    std::string what, base_name, base, out;
    bool psf1;
    std::string warning;
    std::map<size_t, std::u32string> entries;
    std::map<size_t, int> designs;  // glyph: the code whose design it shows
    std::string written = "";       // bytes the PSF holds
  };
  const std::vector<Case> cases = {
      {"surrogate units of a PSF1", "s.psf",
       Psf1Of(PsfTable(256, {{200, U"\xD800"}, {201, U"\xDFFF\x263A"}})), "out.psf", false,
       "the base font's table lists 2 characters that PSF2 cannot hold (surrogates "
       "U+D800-U+DFFF); they are left out of the table written",
       {{200, U""}, {201, U"\x263A"}}, {{65, 'A'}}},
      {"a BDF's ENCODING 55296", "s.bdf", BdfWith(0xD800), "out.psf", false,
       "the base font's table lists 1 character that PSF2 cannot hold (surrogates "
       "U+D800-U+DFFF); it is left out of the table written",
       {{65, U"A"}, {255, U""}}, {{65, 'A'}}},
      {"U+FFFE and U+FFFF for PSF1, and a sequence holding one", "n.psf",
       Psf2Of(PsfTable(256, {{250, U"\xFFFE"}, {251, U"\xFFFF\x263A"}})), "out1.psf", true,
       "the base font's table lists 2 characters that PSF1 cannot hold (surrogates "
       "U+D800-U+DFFF, U+FFFE, U+FFFF); they are left out of the table written",
       {{250, U""}, {251, U"\x263A"}}, {}},
      // ParsePsf reads both as PSF1's markers: the UTF-8 written is looked for instead.
      {"U+FFFE and U+FFFF, which PSF2 holds", "n.psf",
       Psf2Of(PsfTable(256, {{250, U"\xFFFE"}, {251, U"\xFFFF\x263A"}})), "out.psf", false, "",
       {}, {}, "\xFF\xEF\xBF\xBE\xFF\xEF\xBF\xBF\xE2\x98\xBA\xFF"},
      {"'A' and 'B' on glyph 65", "ab.psf", Psf2Of(PsfTable(256, {{65, U"AB"}, {66, U""}})),
       "out.psf", false,
       "the base font's glyph 65 stands for 'A' (65) and 'B' (66) and takes the design of 'A' "
       "(65); the font file's 'B' (66) is left out",
       {{65, U"AB"}}, {{65, 'A'}}},
      {"'D' and 'C' on glyph 300, each also on its own", "dc.psf",
       Psf2Of(PsfTable(512, {{300, U"DC"}})), "out.psf", false, "", {{300, U"DC"}},
       {{300, 'D'}, {67, 'C'}, {68, 'D'}}},
      {"'D' and 'C' on glyph 300, 'D' also on its own", "d.psf",
       Psf2Of(PsfTable(512, {{300, U"DC"}, {67, U""}})), "out.psf", false,
       "the base font's glyph 300 stands for 'D' (68) and 'C' (67) and takes the design of 'D' "
       "(68); the font file's 'C' (67) is left out",
       {{300, U"DC"}}, {{300, 'D'}, {68, 'D'}}},
      {"'E', 'F' and 'G' on glyph 400", "efg.psf",
       Psf2Of(PsfTable(512, {{400, U"\x263A" "FEG"}, {69, U""}, {70, U""}, {71, U""}})),
       "out.psf", false,
       "the base font's glyph 400 stands for 'F' (70), 'E' (69) and 'G' (71) and takes the design "
       "of 'F' (70); the font file's 'E' (69) and 'G' (71) are left out",
       {}, {{400, 'F'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir_.File(c.base_name), c.base);
    std::vector<std::string> args = {"export", "design.scr", c.out, "--base", c.base_name};
    if (c.psf1) args.push_back("--psf1");
    const ProcessResult result = Run(args);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, c.warning.empty()
                              ? ""
                              : "glyphfont: warning: " + c.base_name + ": " + c.warning + "\n");
    EXPECT_NE(ReadFile(dir_.File(c.out)).find(c.written), std::string::npos);
    const ParsedPsf out = Parsed(c.out);
    for (const auto& [glyph, entry] : c.entries) EXPECT_EQ(out.table.at(glyph), entry) << glyph;
    for (const auto& [glyph, code] : c.designs) {
      EXPECT_EQ(RowsOf(out.glyphs, glyph), design[code - 33]) << glyph;
    }
    const ProcessResult imported = Run({"import", c.out, "back.scr"});
    EXPECT_EQ(imported.exit_code, 0) << imported.err;
  }
}

// A PSF2 of other than 256 or 512 glyphs is written, for the programs that read such fonts, with
// a warning that the console takes none; PSF1 refuses it.
TEST_F(GlyphfontBase, APsfTheConsoleCannotLoadIsWrittenWithAWarning) {
  WriteFile(dir_.File("design.scr"), FontFile(PatternGlyphs()));
  for (size_t count : {300u, 1024u}) {
    SCOPED_TRACE(count);
    WriteFile(dir_.File("base.psf"), Psf2Of(PsfTable(count, {})));
    ProcessResult written = Run({"export", "design.scr", "out.psf", "--base", "base.psf"});
    EXPECT_EQ(written.exit_code, 0);
    EXPECT_EQ(written.err, "glyphfont: warning: base.psf: the base font has " +
                               std::to_string(count) +
                               " glyphs, and so has the PSF written, but the Linux console takes "
                               "fonts of 256 or 512 glyphs alone\n");
    EXPECT_EQ(Parsed("out.psf").count, count);
    for (const char* other : {"out.bdf", "out.ttf"}) {
      ProcessResult quiet = Run({"export", "design.scr", other, "--base", "base.psf"});
      EXPECT_EQ(quiet.exit_code, 0);
      EXPECT_EQ(quiet.err, "") << other;
    }
    ProcessResult refused =
        Run({"export", "design.scr", "out1.psf", "--base", "base.psf", "--psf1"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("PSF1 holds 256 or 512 glyphs, not the base font's " +
                               std::to_string(count)),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(test_support::FileExists(dir_.File("out1.psf")));
  }
}

// Without a base font the table holds every character the console's own map for code page 437
// gives a code, its usual character first: ß at E1h is also β, as the console shows it.
TEST_F(GlyphfontBase, CodePage437TableHasTheConsolesOtherCharacters) {
  const std::string map_path = "/usr/share/consoletrans/cp437.sfm.gz";
  if (!test_support::FileExists(map_path)) GTEST_SKIP() << "console-data's map is missing";
  WriteFile(dir_.File("design.scr"), FontFile(PatternGlyphs()));
  ASSERT_EQ(Run({"export", "design.scr", "font.psf"}).exit_code, 0);
  ASSERT_EQ(Run({"export", "design.scr", "font1.psf", "--psf1"}).exit_code, 0);
  const ParsedPsf psf = Parsed("font.psf");
  EXPECT_EQ(Parsed("font1.psf").table, psf.table);
  ASSERT_EQ(psf.table.size(), 256u);
  EXPECT_EQ(psf.table[0xE1], U"\u00DF\u03B2");
  EXPECT_EQ(psf.table[0xE6], U"\u00B5\u03BC");
  EXPECT_EQ(psf.table[0xEA], U"\u03A9\u2126");
  EXPECT_EQ(psf.table[0xED], U"\u03C6\u00F8");

  std::vector<std::u32string> expected(256);
  for (int code = 1; code < 256; ++code) expected[code] = platform::kCp437ToUnicode[code];
  std::istringstream lines(Gunzip(map_path));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string word;
    if (!(words >> word)) continue;
    const size_t code = std::stoul(word, nullptr, 16);
    while (words >> word) {
      const char32_t character = static_cast<char32_t>(std::stoul(word.substr(2), nullptr, 16));
      if (character != 0 && expected[code].find(character) == std::u32string::npos) {
        expected[code] += character;
      }
    }
  }
  EXPECT_EQ(psf.table, expected);

  // kbd reads the table as we do.
  std::vector<std::vector<char32_t>> kbd_table = PsfxtableTable(dir_, dir_.File("font.psf"));
  if (kbd_table.empty()) GTEST_SKIP() << "kbd's psfxtable is not installed";
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(std::u32string(kbd_table[code].begin(), kbd_table[code].end()), expected[code]);
  }
}

// A base font of another height, missing, broken or of no format is refused with a message
// that names it, exit code 1, and nothing written.
TEST_F(GlyphfontBase, BaseFontsThatCannotServeAreRefused) {
  WriteFile(dir_.File("design.scr"), FontFile(PatternGlyphs()));
  ASSERT_EQ(Run({"export", "design.scr", "good.psf"}).exit_code, 0);
  const std::string good = ReadFile(dir_.File("good.psf"));
  Psf2 tall;
  tall.height = 32;
  tall.glyphs = std::string(256 * 32, '\x18');
  WriteFile(dir_.File("tall.psf"), tall.Bytes());
  WriteFile(dir_.File("short.f14"), std::string(256 * 14, '\x18'));
  WriteFile(dir_.File("short.bdf"),
            "STARTFONT 2.1\nFONTBOUNDINGBOX 8 14 0 -3\nSTARTPROPERTIES 2\nFONT_ASCENT 11\n"
            "FONT_DESCENT 3\nENDPROPERTIES\nCHARS 0\nENDFONT\n");
  WriteFile(dir_.File("empty.bdf"),
            "STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES 2\nFONT_ASCENT 12\n"
            "FONT_DESCENT 4\nENDPROPERTIES\nCHARS 0\nENDFONT\n");
  WriteFile(dir_.File("koi8.bdf"),
            "STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES 4\nFONT_ASCENT 12\n"
            "FONT_DESCENT 4\nCHARSET_REGISTRY \"KOI8\"\nCHARSET_ENCODING \"R\"\nENDPROPERTIES\n"
            "CHARS 0\nENDFONT\n");
  WriteFile(dir_.File("cut.psf"), good.substr(0, 1000));
  Gzip(dir_.File("packed.psf.gz"), good);
  WriteFile(dir_.File("cut.psf.gz"), ReadFile(dir_.File("packed.psf.gz")).substr(0, 200));
  WriteFile(dir_.File("notes.txt"), "not a font\n");
  struct Case {
    std::string base, message;
  };
  std::vector<Case> cases = {
      {"tall.psf", "32"},
      {"short.f14", "14 rows"},
      {"short.bdf", "14 rows"},
      {"empty.bdf", "holds no glyph"},
      {"koi8.bdf", "encoded in KOI8-R, not in Unicode"},
      {"missing.psf", "cannot read missing.psf"},
      {"cut.psf", "cut short"},
      {"cut.psf.gz", "broken or cut short"},
      {"notes.txt", "not a PSF, BDF, PCF or Unifont hex font"},
  };
  if (test_support::FileExists(kConsoleFonts + "Cyr_a8x14.psf.gz")) {
    cases.push_back({kConsoleFonts + "Cyr_a8x14.psf.gz", "14"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    for (const char* out : {"out.psf", "out.bdf", "out.f16", "out.otb", "out.ttf"}) {
      ProcessResult result = Run({"export", "design.scr", out, "--base", c.base});
      EXPECT_EQ(result.exit_code, 1);
      EXPECT_NE(result.err.find(c.base), std::string::npos) << result.err;
      EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
      EXPECT_FALSE(test_support::FileExists(dir_.File(out)));
    }
  }
  // A sheet or a C header holds the 94 glyphs alone.
  for (const char* out : {"out.png", "out.h"}) {
    ProcessResult result = Run({"export", "design.scr", out, "--base", "good.psf"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("--base is for"), std::string::npos) << result.err;
  }
  EXPECT_EQ(Run({"export", "design.scr", "good.psf", "--base", "good.psf"}).exit_code, 2);
}

}  // namespace
}  // namespace glyphfont_test
