/*
 * Builds fonts in memory, writes them as font files or PSF2 fonts, and reads fonts back so that
 * tests can compare both sides as plain row bytes. The common form is Glyphs, 94 glyphs of 16 row
 * bytes indexed by code minus 33, while strings of 16 bytes per glyph stand for PSF glyph data.
 * Glyphfont and RunConsumer start programs in a test's folder through RunProcess, and
 * ExpectImportRefused builds on the first of them. PsfGlyphs works out the expected result of an
 * import from psfxtable's reading of the table, so that it does not lean on ParsePsf. The
 * functions share no state; what passes between them is strings, Glyphs and files in the caller's
 * TempDir.
 */
#include "tests/support/glyphfont_support.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/internal/host/builtin_font.h"
#include "platform/internal/host/cp437.h"
#include "tests/support/font_files.h"

namespace glyphfont_test {

// Fills the rows from a linear congruential generator with a fixed start, so every run gets the
// same design.
Glyphs PatternGlyphs() {
  Glyphs glyphs{};
  uint32_t state = 12345;
  for (int code = 33; code <= 126; ++code) {
    Rows& rows = glyphs[code - 33];
    for (int row = 0; row < 16; ++row) {
      state = state * 1103515245u + 12345u;
      // Takes bits 16 to 23, because the low bits of such a generator repeat after a few steps.
      rows[row] = static_cast<uint8_t>(state >> 16);
    }
    // The corners, so that a lost edge column or row shows.
    rows[0] |= 0x80;
    rows[15] |= 0x01;
  }
  return glyphs;
}

// The built-in font is indexed from code 0 with 16 bytes per code, so code 65 starts at byte 1040.
// This differs from Glyphs, which starts at code 33.
Rows BuiltinRows(int code) {
  Rows rows{};
  for (int row = 0; row < 16; ++row) rows[row] = platform::kBuiltinFont[code * 16 + row];
  return rows;
}

Glyphs BuiltinGlyphs() {
  Glyphs glyphs{};
  for (int code = 33; code <= 126; ++code) glyphs[code - 33] = BuiltinRows(code);
  return glyphs;
}

std::string FontFile(const Glyphs& glyphs, uint8_t set) {
  test_support::FontPatterns patterns{};
  for (size_t glyph = 0; glyph < glyphs.size(); ++glyph) {
    patterns[glyph] = UnpackGlyph(glyphs[glyph]);
    // Any non-zero pixel becomes `set`, so a test can check that readers accept values other than
    // 1 as a set pixel.
    for (uint8_t& pixel : patterns[glyph]) pixel = pixel != 0 ? set : 0;
  }
  return test_support::FontFileOf(patterns);
}

// Undoes FontFile: each glyph is a record of 128 bytes, one byte per pixel, 16 rows of column 0
// first, then column 1. 94 records make the 12,032 bytes; anything after them is ignored.
Glyphs GlyphsOfFontFile(const std::string& bytes) {
  if (bytes.size() < test_support::kFontFileBytes) {
    throw std::runtime_error("a font file shorter than 12,032 bytes");
  }
  Glyphs glyphs{};
  for (int record = 0; record < 94; ++record) {
    for (int column = 0; column < 8; ++column) {
      for (int row = 0; row < 16; ++row) {
        // Record 1, column 2, row 3 is byte 128 + 32 + 3 = 163, and sets bit 0x20 of row 3 in
        // glyph 1.
        if (bytes[128 * record + 16 * column + row] != 0) glyphs[record][row] |= 0x80 >> column;
      }
    }
  }
  return glyphs;
}

// The caller sees to it that `glyphs` holds at least 16 * (glyph + 1) bytes; the index is not
// checked.
Rows RowsOf(const std::string& glyphs, size_t glyph) {
  Rows rows{};
  for (int row = 0; row < 16; ++row) rows[row] = static_cast<uint8_t>(glyphs[16 * glyph + row]);
  return rows;
}

std::string NumberedGlyphs(int count) {
  std::string glyphs;
  // The number is cut to one byte, so glyph 256 looks like glyph 0. In a font of 512 the halves
  // are equal.
  for (int glyph = 0; glyph < count; ++glyph) glyphs += std::string(16, static_cast<char>(glyph));
  return glyphs;
}

std::string LittleEndian32(uint32_t value) {
  std::string bytes;
  // Lowest byte first: 32 becomes 20 00 00 00 in hex.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

// Writes eight 32-bit fields, which is the header size of 32 given in the third. Rows are rounded
// up to whole bytes: width 9 and height 16 give 16 * 2 = 32 bytes per glyph. `glyphs` and `table`
// are appended as they are, without a check against `count`, so a test can also make a font that
// is cut short.
std::string Psf2::Bytes() const {
  std::string bytes = "\x72\xB5\x4A\x86" + LittleEndian32(0) + LittleEndian32(32) +
                      LittleEndian32(table.empty() ? 0 : 1) + LittleEndian32(count) +
                      LittleEndian32(height * ((width + 7) / 8)) + LittleEndian32(height) +
                      LittleEndian32(width);
  return bytes + glyphs + table;
}

namespace {

uint32_t Field(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // Goes from the highest byte down. The cast to uint8_t keeps a byte of 0x80 or more from being
  // sign-extended over the bits already gathered.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

// Reads the header of either version into the same few values, then walks the glyphs and the table
// in one way for both. PSF1 has a 4-byte header with the mode in byte 2 and the glyph size in byte
// 3; PSF2 gives the header size, flags, count and glyph size as 32-bit fields.
ParsedPsf ParsePsf(const std::string& bytes) {
  ParsedPsf psf;
  const bool psf1 = bytes.compare(0, 2, "\x36\x04") == 0;
  if (!psf1 && bytes.compare(0, 4, "\x72\xB5\x4A\x86") != 0) throw std::runtime_error("no PSF");
  const size_t glyphs_at = psf1 ? 4 : Field(bytes, 8);
  const size_t glyph_bytes = psf1 ? static_cast<uint8_t>(bytes[3]) : Field(bytes, 20);
  psf.count = psf1 ? (bytes[2] & 1 ? 512 : 256) : Field(bytes, 16);
  psf.has_table = psf1 ? (bytes[2] & 6) != 0 : (Field(bytes, 12) & 1) != 0;
  if (glyph_bytes != 16) throw std::runtime_error("not 16 rows");
  psf.glyphs = bytes.substr(glyphs_at, psf.count * 16);
  // substr stops at the end of the data without complaint, so a font with too few glyph bytes
  // shows here as a short string.
  if (psf.glyphs.size() != psf.count * 16) throw std::runtime_error("cut short");
  size_t at = glyphs_at + psf.count * 16;
  // One entry is read per glyph, and each ends at its own terminator, so the table's length
  // follows from `count`. Bytes after the last entry are not looked at.
  while (psf.has_table && psf.table.size() < psf.count) {
    std::u32string entry;
    for (;;) {
      if (at + (psf1 ? 2 : 1) > bytes.size()) throw std::runtime_error("table cut short");
      char32_t unit = 0;
      if (psf1) {
        unit = static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
        at += 2;
      } else if (static_cast<uint8_t>(bytes[at]) >= 0xFE) {
        // PSF2 marks a sequence with byte 0xFE and the end of an entry with 0xFF, which UTF-8
        // never uses. Mapping them to 0xFFFE and 0xFFFF gives both versions the same marks: 41 FE
        // 41 CC 81 FF becomes U+0041, U+FFFE, U+0041, U+0301.
        unit = 0xFF00 | static_cast<uint8_t>(bytes[at++]);
      } else {
        const long character = platform::DecodeUtf8(bytes, at);
        if (character < 0) throw std::runtime_error("table not UTF-8");
        unit = static_cast<char32_t>(character);
      }
      if (unit == 0xFFFF) break;
      entry += unit;
    }
    psf.table.push_back(entry);
  }
  return psf;
}

std::vector<size_t> GlyphsListing(const ParsedPsf& psf, char32_t character) {
  std::vector<size_t> glyphs;
  for (size_t glyph = 0; glyph < psf.table.size(); ++glyph) {
    // Single characters come before the first U+FFFE. Without one, find returns npos and substr
    // keeps the whole entry.
    const std::u32string own = psf.table[glyph].substr(0, psf.table[glyph].find(0xFFFE));
    if (own.find(character) != std::u32string::npos) glyphs.push_back(glyph);
  }
  return glyphs;
}

test_support::ProcessResult Glyphfont(const test_support::TempDir& dir,
                                      std::vector<std::string> args) {
  test_support::Run run;
  run.program = "glyphfont";
  run.args = std::move(args);
  run.cwd = dir.path();
  // The adapter lies in the same folder, and so does the script file that RunProcess writes next
  // to it; all of it goes when `dir` does.
  run.adapter = dir.File("adapter");
  return test_support::RunProcess(run);
}

// zlib passes a file without a gzip header through unchanged, so getting the right data back does
// not prove that the file was compressed.
std::string Gunzip(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) throw std::runtime_error("cannot open " + path);
  std::string data;
  char buffer[4096];
  int got = 0;
  while ((got = gzread(in, buffer, sizeof buffer)) > 0) data.append(buffer, got);
  gzclose(in);
  return data;
}

void Gzip(const std::string& path, const std::string& data) {
  gzFile out = gzopen(path.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + path);
  gzwrite(out, data.data(), static_cast<unsigned>(data.size()));
  // gzclose writes out what zlib still holds and the gzip trailer; before it the file is
  // incomplete.
  gzclose(out);
}

void ExpectImportRefused(const std::vector<BadInput>& cases) {
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.File(c.name), c.content);
    // The names are relative and the tool runs in `dir`, so its message can be searched for the
    // name just as given.
    ProcessResult result = Glyphfont(dir, {"import", c.name, "out.scr"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(c.name), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(test_support::FileExists(dir.File("out.scr")));
  }
}

std::string LeftOutLine(const std::string& path, const std::string& what) {
  if (what.empty()) return "";
  // "1 glyph " with its space does not match "11 glyphs". A text joined by " and " takes "were"
  // even when it starts with one glyph.
  const bool one = (what == "the space" || what.rfind("1 glyph ", 0) == 0) &&
                   what.find(" and ") == std::string::npos;
  return "glyphfont: " + path + ": " + what + (one ? " was" : " were") + " left out\n";
}

test_support::ProcessResult RunConsumer(const test_support::TempDir& dir, const std::string& name,
                                        const std::vector<std::string>& args) {
  test_support::Run run;
  // The full path holds a slash, so ProgramPath leaves it alone. An empty one would be looked for
  // in the build folder, which is why the caller checks FindProgram first.
  run.program = FindProgram(name);
  run.args = args;
  run.cwd = dir.path();
  run.adapter = dir.File("adapter");
  return test_support::RunProcess(run);
}

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    std::string candidate = folder + "/" + name;
    // Folders are tried in the order of PATH and the first match wins. Empty entries, which a
    // shell takes as the current folder, are passed over.
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

std::vector<std::vector<char32_t>> PsfxtableTable(const test_support::TempDir& dir,
                                                  const std::string& psf_path) {
  std::vector<std::vector<char32_t>> table;
  std::string psfxtable = FindProgram("psfxtable");
  if (psfxtable.empty()) return table;
  test_support::Run run;
  run.program = psfxtable;
  run.args = {"-i", psf_path, "-ot", dir.File("table.txt")};
  run.adapter = dir.File("adapter");
  test_support::ProcessResult result = test_support::RunProcess(run);
  if (result.exit_code != 0) throw std::runtime_error("psfxtable failed: " + result.err);
  // Lines "0x041\tU+0041 U+0391"; a sequence is written with commas and left out here.
  std::istringstream lines(test_support::ReadFile(dir.File("table.txt")));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string position;
    words >> position;
    // Base 16 accepts the 0x prefix, so "0x041" gives position 65.
    size_t glyph = std::stoul(position, nullptr, 16);
    // Positions may be missing from the output; growing the table leaves empty lists for them.
    if (table.size() <= glyph) table.resize(glyph + 1);
    std::string character;
    while (words >> character) {
      if (character.rfind("U+", 0) == 0 && character.find(',') == std::string::npos) {
        table[glyph].push_back(static_cast<char32_t>(std::stoul(character.substr(2), nullptr, 16)));
      }
    }
  }
  return table;
}

// Expects an uncompressed font with one byte per row. `first + count` must stay within the font's
// height, or rows of the next glyph are taken.
Glyphs PsfGlyphs(const test_support::TempDir& dir, const std::string& psf, int first, int count) {
  WriteFile(dir.File("plain.psf"), psf);
  const std::vector<std::vector<char32_t>> table = PsfxtableTable(dir, dir.File("plain.psf"));
  const bool psf1 = psf[0] == 0x36;
  const auto field = [&psf](size_t at) {
    return static_cast<size_t>(static_cast<uint8_t>(psf[at])) |
           static_cast<size_t>(static_cast<uint8_t>(psf[at + 1])) << 8;
  };
  const size_t glyphs_at = psf1 ? 4 : field(8);
  const size_t height = psf1 ? static_cast<uint8_t>(psf[3]) : field(24);
  Glyphs expected{};
  for (int code = 33; code <= 126; ++code) {
    size_t glyph = code;
    // False for a position beyond the table. With an empty table the search below therefore does
    // not run, and the glyph at the character's own code stays chosen.
    const auto lists = [&table](size_t g, int c) {
      return g < table.size() && std::count(table[g].begin(), table[g].end(), char32_t(c)) > 0;
    };
    for (size_t g = 0; !lists(code, code) && g < table.size(); ++g) {
      if (lists(g, code)) {
        glyph = g;
        break;
      }
    }
    // Centres the rows: 14 rows start at row 1, 8 rows at row 4, 16 rows at row 0. `count` may not
    // exceed 16.
    const size_t top = (16 - count) / 2;
    for (int row = 0; row < count; ++row) {
      expected[code - 33][top + row] =
          static_cast<uint8_t>(psf.at(glyphs_at + glyph * height + first + row));
    }
  }
  return expected;
}

}  // namespace glyphfont_test
