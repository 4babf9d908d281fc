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
// The full path of a program on PATH, or "".
std::string FindProgram(const std::string& name);

}  // namespace glyphfont_test
