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
// The line in which import tells what it left out of `path`: "glyphfont: PATH: WHAT were left
// out" (was, for one glyph), or "" when `what` is.
std::string LeftOutLine(const std::string& path, const std::string& what);
// Of a console font of 256 glyphs, such as export writes: all but the 94 and the space.
inline const char kConsoleFontLeftOut[] = "161 glyphs outside codes 33-126 and the space";

// The full path of a program on PATH, or "".
std::string FindProgram(const std::string& name);

}  // namespace glyphfont_test
