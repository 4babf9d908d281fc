#pragma once
// What the glyphfont tests share: font files made in the test, the tool run as a process in a
// folder of its own, and the fonts of the system read back.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace glyphfont_test {

using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

using Rows = std::array<uint8_t, 16>;  // row bytes, bit 7 the leftmost pixel
using Glyphs = std::array<Rows, 94>;   // codes 33 to 126

// A design unlike the built-in font in every glyph, with pixels in every column and row.
Glyphs PatternGlyphs();
Glyphs BuiltinGlyphs();
Rows BuiltinRows(int code);

// The font file of `glyphs`, column by column; set pixels hold `set`.
std::string FontFile(const Glyphs& glyphs, uint8_t set = 1);
// A font file read back; any non-zero byte is a set pixel.
Glyphs GlyphsOfFontFile(const std::string& bytes);

// Glyph `glyph` of row bytes one glyph after the other.
Rows RowsOf(const std::string& glyphs, size_t glyph);
// `count` glyphs, glyph g all rows g: each tells where it came from.
std::string NumberedGlyphs(int count);
std::string LittleEndian32(uint32_t value);

// A PSF2 font with `table` as its Unicode table (none when empty).
struct Psf2 {
  uint32_t count = 256;
  uint32_t width = 8;
  uint32_t height = 16;
  std::string glyphs;
  std::string table;
  std::string Bytes() const;
};

// A PSF read apart from the tool: its glyphs' bytes and each glyph's table entry as code points,
// U+FFFE opening a sequence as in both versions' tables. std::runtime_error for a broken one.
struct ParsedPsf {
  size_t count = 0;
  std::string glyphs;
  bool has_table = false;
  std::vector<std::u32string> table;
  bool operator==(const ParsedPsf&) const = default;
};
ParsedPsf ParsePsf(const std::string& bytes);
// The glyphs whose entry lists `character` on its own, outside a sequence.
std::vector<size_t> GlyphsListing(const ParsedPsf& psf, char32_t character);

// build/glyphfont with `args`, run in `dir`.
test_support::ProcessResult Glyphfont(const test_support::TempDir& dir,
                                      std::vector<std::string> args);

// The content of a gzip-compressed file.
std::string Gunzip(const std::string& path);
void Gzip(const std::string& path, const std::string& data);

// The Unicode table as kbd's psfxtable extracts it: for each glyph position, its single
// characters (sequences left out). Empty when psfxtable is not installed.
std::vector<std::vector<char32_t>> PsfxtableTable(const test_support::TempDir& dir,
                                                  const std::string& psf_path);
// An input that import refuses, and part of what it says then.
struct BadInput {
  std::string what;
  std::string name;
  std::string content;
  std::string message;
};

// Each case written to a folder of its own and imported: exit code 1, a message that names the
// file and holds the case's, and no output.
void ExpectImportRefused(const std::vector<BadInput>& cases);

// The line in which import tells what it left out of `path`: "glyphfont: PATH: WHAT were left
// out" (was, for one glyph alone), or "" when `what` is.
std::string LeftOutLine(const std::string& path, const std::string& what);
// Of a console font of 256 glyphs, such as export writes: all but the 94 and the space.
inline const char kConsoleFontLeftOut[] = "161 glyphs outside codes 33-126 and the space";

// The glyphs that a PSF font of glyphs 8 dots wide shows for codes 33 to 126, found with kbd's own
// reading of its Unicode table (PsfxtableTable): the glyph at a character's code when the table
// lists it there or has no table, else the first that lists it. Of each glyph `count` rows from
// row `first` (from 0), in the middle of the 16-row cell.
Glyphs PsfGlyphs(const test_support::TempDir& dir, const std::string& psf, int first, int count);

// A program that takes or makes font files, run on them in `dir`; the caller skips when it is
// not installed.
test_support::ProcessResult RunConsumer(const test_support::TempDir& dir, const std::string& name,
                                        const std::vector<std::string>& args);

// The full path of a program on PATH, or "".
std::string FindProgram(const std::string& name);

}  // namespace glyphfont_test
