/*
 * Checks how OtherFontFormat tells foreign font data by its content, and what OtherFormatMessage
 * then advises. WrittenFonts builds sample fonts in memory with glyphfont's own writers, and the
 * tests pass them on as they are, gzipped through Gzipped, or with a few bytes changed. An empty
 * name is the answer for data that is not recognised, so the tests on damaged fonts and on real
 * font files both expect "". The last test turns the question round: it generates font files that
 * begin like other formats and expects none of them to be named.
 */
#include "fontcore/other_formats.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fontcore/font_file.h"
#include "platform/internal/host/png_image.h"
#include "tests/support/font_files.h"
#include "tests/support/test_support.h"
#include "tools/glyphfont/formats.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A font file whose every pixel is set.
Bytes SolidFontFile() {
  test_support::FontPatterns font;
  for (GlyphGrid& pattern : font) pattern.fill(1);
  return BytesOf(test_support::FontFileOf(font));
}

// Packs the data into one gzip member in memory. A failing zlib call is recorded as a test failure
// but does not stop the helper.
Bytes Gzipped(const Bytes& data) {
  z_stream stream{};
  // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of its own zlib
  // wrapper.
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound gives the worst-case size for this stream's settings, so it must follow
  // deflateInit2; with that much room a single deflate call with Z_FINISH can complete.
  Bytes packed(deflateBound(&stream, data.size()));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  // The buffer was sized for the worst case; the spare bytes must go, since a byte after the gzip
  // data changes the answer, as a later test checks.
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

// The built-in font in each format glyphfont writes, as the tool writes it.
struct Written {
  // Tells apart entries that share a name, such as the two BDF fonts, and is the key by which a
  // later test picks the font to damage.
  std::string what;
  Bytes bytes;
  std::string name;  // what a message calls it
};

std::vector<Written> WrittenFonts() {
  using namespace glyphfont;
  const ConsoleFont font = ConsoleFontOf(BuiltinDesign());
  ExportForm form;
  form.name = "test";
  ExportForm full = form;
  full.full = true;
  test_support::TempDir dir;
  const platform::PngPicture sheet = DrawSheet(font, kDefaultScale, U"Sample", kNarrowWidth);
  std::string error;
  // The PNG is written to a file and read back for its bytes; the read happens while the returned
  // list is built, before the temporary folder is destroyed.
  EXPECT_TRUE(platform::WritePng(dir.File("sheet.png"), sheet.pixels.data(), sheet.width,
                                 sheet.height, error))
      << error;
  return {
      {"psf2", BytesOf(Psf2Bytes(font)), "a PSF font"},
      {"psf1", BytesOf(Psf1Bytes(font)), "a PSF font"},
      {"bdf", BytesOf(BdfBytes(font, form)), "a BDF font"},
      {"bdf --full", BytesOf(BdfBytes(font, full)), "a BDF font"},
      {"otb", BytesOf(OtbBytes(font, form, 0)), "an OpenType or TrueType font"},
      {"ttf", BytesOf(TtfBytes(font, form, 0)), "an OpenType or TrueType font"},
      {"png", BytesOf(test_support::ReadFile(dir.File("sheet.png"))), "a PNG picture"},
      {"hex", BytesOf(HexBytes(font)), "a Unifont .hex font"},
  };
}

TEST(OtherFormats, EveryFontGlyphfontWritesIsNamedPlainAndGzipped) {
  for (const Written& font : WrittenFonts()) {
    EXPECT_EQ(OtherFontFormat(font.bytes).name, font.name) << font.what;
    // The expected name drops the article and keeps the rest from the first blank on: "an OpenType
    // or TrueType font" becomes "a gzip-compressed OpenType or TrueType font".
    EXPECT_EQ(OtherFontFormat(Gzipped(font.bytes)).name,
              "a gzip-compressed" + font.name.substr(font.name.find(' ')))
        << font.what;
  }
}

TEST(OtherFormats, TheSystemsConsoleAndXFontsAreNamed) {
  struct Folder {
    const char* path;
    const char* name;
  };
  for (const Folder& folder : {Folder{"/usr/share/consolefonts", "a gzip-compressed PSF font"},
                               Folder{"/usr/share/fonts/X11/misc", "a gzip-compressed PCF font"}}) {
    int seen = 0;
    std::error_code ignored;
    // With an error code passed in, a folder that cannot be opened gives an empty range instead of
    // an exception, so a system without the X fonts passes with nothing checked.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path, ignored)) {
      const std::string path = entry.path().string();
      const bool font = path.ends_with(".psf.gz") || path.ends_with(".pcf.gz");
      if (!font) continue;
      ++seen;
      EXPECT_EQ(OtherFontFormat(BytesOf(test_support::ReadFile(path))).name, folder.name) << path;
    }
    // console-data, which the build needs, brings the console fonts.
    if (std::string(folder.path) == "/usr/share/consolefonts") {
      EXPECT_GT(seen, 100);
    }
  }
}

// What glyphfont import reads and what it does not: the advice follows.
TEST(OtherFormats, TheMessageNamesTheFormatAndTheCommandThatConvertsIt) {
  const glyphfont::ConsoleFont font = glyphfont::ConsoleFontOf(glyphfont::BuiltinDesign());
  const struct {
    std::string path;
    Bytes bytes;
    std::string message;
  } cases[] = {
      {"my font.bdf", BytesOf(glyphfont::BdfBytes(font, {})),
       "my font.bdf is a BDF font, not a Glyphcraft font file; glyphfont import my font.bdf "
       "NAME.SCR converts it"},
      {"f.ttf", BytesOf(glyphfont::TtfBytes(font, {"f"}, 0)),
       "f.ttf is an OpenType or TrueType font, not a Glyphcraft font file, and glyphfont import "
       "does not read it"},
      // A font file packed, or a raw font: unpacked, it is what glyphfont takes.
      {"F.SCR", Gzipped(SolidFontFile()),
       "F.SCR is gzip-compressed data, not a Glyphcraft font file; unpack it first (gunzip)"},
  };
  for (const auto& test : cases) {
    // Path and bytes are given separately, so the paths here need not exist on disk.
    EXPECT_EQ(OtherFormatMessage(test.path, OtherFontFormat(test.bytes)), test.message);
  }
}

// A format's first bytes are not enough: one whose whole does not hold is no font of it.
TEST(OtherFormats, AFontBrokenAnywhereIsNotNamed) {
  const std::vector<Written> fonts = WrittenFonts();
  // Returns a copy, so one case's damage does not reach the next.
  auto of = [&fonts](const std::string& what) {
    for (const Written& font : fonts) {
      if (font.what == what) return font.bytes;
    }
    ADD_FAILURE() << what;
    return Bytes{};
  };
  struct Case {
    std::string what;
    std::string from;
    std::function<void(Bytes&)> change;
  };
  // The offsets follow each format's layout. In a PNG, 8 signature bytes, 4 of length, 4 of type
  // and 13 of IHDR data put the CRC at bytes 29 to 32, so b[32] is its last byte. "STARTFONT 2.1"
  // and its newline fill 14 bytes, so b[14] begins the second BDF line; "ENDFONT" with its newline
  // is the 8 bytes cut off. A PSF2 row 9 dots wide needs two bytes, which a 16-byte glyph of 16
  // rows cannot hold.
  const std::vector<Case> cases = {
      {"a PSF2 a byte longer", "psf2", [](Bytes& b) { b.push_back(0xFF); }},
      {"a PSF2 a byte shorter", "psf2", [](Bytes& b) { b.pop_back(); }},
      {"a PSF2 whose table lacks an entry", "psf2", [](Bytes& b) { b.back() = 0; }},
      {"a PSF2 of glyphs 9 dots wide in 16 bytes", "psf2", [](Bytes& b) { b[28] = 9; }},
      {"a PSF1 a unit longer", "psf1", [](Bytes& b) { b.insert(b.end(), {0xFF, 0xFF}); }},
      {"a PSF1 whose glyphs run past its end", "psf1", [](Bytes& b) { b[3] = 32; }},
      {"a BDF without ENDFONT", "bdf", [](Bytes& b) { b.resize(b.size() - 8); }},
      {"a BDF with a control character", "bdf", [](Bytes& b) { b[20] = 1; }},
      {"a BDF line that begins with a blank", "bdf", [](Bytes& b) { b[14] = ' '; }},
      {"a PNG header with a wrong CRC", "png", [](Bytes& b) { b[32] ^= 1; }},
      {"a PNG header that is not IHDR", "png", [](Bytes& b) { b[12] = 'i'; }},
      {"an OpenType table past the end", "otb", [](Bytes& b) { b.resize(b.size() - 100); }},
      {"an OpenType search range off", "ttf", [](Bytes& b) { b[7] ^= 0x10; }},
      {"an OpenType tag of control characters", "ttf", [](Bytes& b) { b[12] = 1; }},
      {"a hex line without its colon", "hex", [](Bytes& b) { b[4] = '0'; }},
      {"a hex glyph a digit short", "hex", [](Bytes& b) { b[36] = '\n'; }},
      {"a hex line of another letter", "hex", [](Bytes& b) { b[10] = 'G'; }},
  };
  for (const Case& test : cases) {
    Bytes bytes = of(test.from);
    test.change(bytes);
    EXPECT_EQ(OtherFontFormat(bytes).name, "") << test.what;
  }
  // The byte removed belongs to the gzip trailer, so the compressed data itself is still whole.
  Bytes cut = Gzipped(of("psf2"));
  cut.pop_back();
  EXPECT_EQ(OtherFontFormat(cut).name, "") << "gzip data cut short";
  Bytes followed = Gzipped(of("psf2"));
  followed.push_back(0);
  EXPECT_EQ(OtherFontFormat(followed).name, "") << "gzip data with a byte after it";
  // gzip data that unpacks whole is told whatever it holds, a font file too.
  EXPECT_EQ(OtherFontFormat(Gzipped(SolidFontFile())).name, "gzip-compressed data");
}

// A font file's records hold any byte values: not one design, however it begins, is taken for
// another format. Each design is of 0s and 1s as Glyphcraft saves them, or of any bytes, on its
// own or with more bytes after the 94th record, which are never read.
TEST(OtherFormats, NoFontFileIsTakenForAnotherFormat) {
  const std::vector<std::string> openings = {
      "",
      std::string("\x36\x04\x02\x10", 4),
      std::string("\x36\x04\x00\x2F", 4),
      std::string("\x72\xB5\x4A\x86\0\0\0\0\x20\0\0\0\x01\0\0\0", 16),
      "STARTFONT 2.1\nFONT x\n",
      "STARTFONT ",
      std::string("\x1F\x8B\x08\x00", 4),
      std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16),
      std::string("\x01" "fcp\x01\0\0\0\x08\0\0\0", 12),
      std::string("\0\x01\0\0\0\x01\0\x10\0\0\0\0", 12),
      "OTTO",
      "0041:",
      "0041:00000000000000000000000000000000\n",
  };
  // A fixed seed repeats the same designs on each run, so the design number in a failure message
  // is enough to find it again.
  std::mt19937 random(20270104);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> bit(0, 1);
  std::uniform_int_distribution<size_t> tail(0, 4096);
  for (int design = 0; design < 600; ++design) {
    // Values alternate by 2, extra bytes come by 3 and openings go by 13. These share no factor,
    // so every combination comes up once in 78 designs, and at least 7 times in 600.
    const bool glyph_rows = design % 2 == 0;
    Bytes bytes(size_t{FONT_COUNT} * RECORD_SIZE + (design % 3 == 0 ? tail(random) : 0));
    for (uint8_t& value : bytes) value = static_cast<uint8_t>(glyph_rows ? bit(random) : byte(random));
    const std::string& opening = openings[static_cast<size_t>(design) % openings.size()];
    // The opening overwrites the first bytes rather than being inserted, so the length stays at
    // least 94 records of 128 bytes, 12032 in all.
    std::copy(opening.begin(), opening.end(), bytes.begin());
    EXPECT_EQ(OtherFontFormat(bytes).name, "") << "design " << design;
  }
}

}  // namespace
