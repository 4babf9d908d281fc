#pragma once
// The OpenType file (sfnt) under the bitmap font (otb.cpp) and the outline font (ttf.cpp): tables
// of big-endian numbers, the table directory over them, and the tables that both fonts carry.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/glyphfont/font_model.h"

namespace glyphfont::sfnt {

// 2048 units an em and 16 pixels an em: a pixel is 128 units, so that each edge of the cell's
// pixels falls on a whole pixel at 16 pixels an em and at its multiples.
inline constexpr int kUnitsPerEm = 2048;
inline constexpr int kPixelsPerEm = kCellRows;
inline constexpr int kUnitsPerPixel = kUnitsPerEm / kPixelsPerEm;
// The baseline lies below row 12, as in the VGA font: 12 rows of ascent, 4 of descent.
inline constexpr int kAscentRows = 12;
inline constexpr int kDescentRows = kCellRows - kAscentRows;

// Glyph 0 is .notdef, drawn as the console draws a character its font lacks: the font's glyph of
// U+FFFD (kReplacementCode in code page 437), blank in a font without one; glyph g is the
// font's glyph g for the others, code g of code page 437, whose code 0 stands for no character.
// Failure for a font of more glyphs than OpenType numbers, 65,535.
int GlyphCount(const ConsoleFont& font);

// Whether the dot at `column` of `row` is set in the glyph, in a cell `width` dots wide
// (CellRow).
bool Dot(const ConsoleFont& font, int glyph, int row, int column, int width);

// Big-endian fields appended one after the other.
struct Writer {
  std::string bytes;
  void U8(uint32_t value) { bytes += static_cast<char>(value & 0xFF); }
  void U16(uint32_t value);
  void U32(uint32_t value);
  void U64(uint64_t value);
  // Signed fields as their two's complement.
  void I8(int value) { U8(static_cast<uint32_t>(value)); }
  void I16(int value) { U16(static_cast<uint32_t>(value)); }
  void Tag(std::string_view tag) { bytes += tag; }
  size_t size() const { return bytes.size(); }
};

struct Table {
  std::string tag;
  std::string bytes;
};

// A glyph's extent in font units, the y axis up from the baseline.
struct Box {
  int x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  bool empty = true;  // nothing to draw: a blank glyph of an outline font
};

// What the shared tables say of the font.
struct Face {
  const ConsoleFont* font = nullptr;
  ExportForm form;       // the family's name, as the user gave it, and the cell's width
  int64_t modified = 0;  // seconds since 1970
  std::vector<Box> boxes{};              // each glyph's: the outlines' ink, or the bitmaps' cell
  bool long_offsets = false;             // loca's offsets: 32-bit rather than 16-bit halves
};

// The whole file: `own` tables (the glyphs' own form and maxp) with cmap, head, hhea, hmtx,
// name, OS/2 and post; the directory sorted by tag, each table padded to 4 bytes and summed,
// head's checkSumAdjustment set over the whole. UsageError when the name is too long for a font.
std::string FontBytes(const Face& face, std::vector<Table> own);

// EBLC and EBDT of the font's glyphs as bitmap strikes, one for each of `scales`: 16 pixels an em
// times the scale, each dot a square of scale pixels (strikes.cpp).
std::vector<Table> Strikes(const ConsoleFont& font, int width, const std::vector<int>& scales);

}  // namespace glyphfont::sfnt
