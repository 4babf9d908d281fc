#pragma once
// What glyphfont converts between: the 94 glyphs of a font file, and a whole console font of 256
// codes made from them.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fontcore/glyph.h"

namespace glyphfont {

inline constexpr int kFirstCode = 33;  // '!', record 1 of a font file
inline constexpr int kLastCode = 126;  // '~', record 94
inline constexpr int kDesignCount = kLastCode - kFirstCode + 1;
inline constexpr int kConsoleCodes = 256;
inline constexpr int kCellRows = kGlyphRows;  // the 8 x 16 cell of every format here

// The glyphs of a font file as row bytes, code kFirstCode first.
using Design = std::array<RowBytes, kDesignCount>;

inline const RowBytes& GlyphOf(const Design& design, int code) {
  return design[code - kFirstCode];
}
inline RowBytes& GlyphOf(Design& design, int code) { return design[code - kFirstCode]; }

enum class Origin : uint8_t { kBuiltin, kFontFile, kBlank };

// 256 codes of code page 437, and where each shape came from.
struct ConsoleFont {
  std::array<RowBytes, kConsoleCodes> glyphs{};
  std::array<Origin, kConsoleCodes> origin{};
};

// A console that meets a character its font lacks shows U+FFFD, the replacement character: the
// filled square of code page 437.
inline constexpr int kReplacementCode = 0xFE;

RowBytes BuiltinGlyph(int code);

// Codes 33 to 126 from the design, 32 blank, every other code from the built-in font, so that a
// console keeps its frames, blocks and accented letters.
ConsoleFont ConsoleFontOf(const Design& design);

// The built-in font's glyphs for codes 33 to 126.
Design BuiltinDesign();

// The widths of glyph a format may hold: the font's 8 dots, or the 9-dot cell of the VGA's text
// mode, which draws a 9th column after the 8 of the font.
inline constexpr int kNarrowWidth = 8;
inline constexpr int kNineDotWidth = 9;

// One row of `code`'s glyph in a cell `width` dots wide, bit 15 the leftmost dot: in the 9-dot
// cell the 9th dot repeats the 8th for the line-graphics codes C0h-DFh and is blank elsewhere,
// as the adapter shows them.
uint16_t CellRow(int code, uint8_t row, int width);

// The name font tools show for the glyph of `character`: the Adobe Glyph List's for ASCII and
// Latin-1 ("A", "space", "eacute"), "uniXXXX" for the rest.
std::string GlyphName(char32_t character);

// How an export is shaped: the name it carries, the width of its glyphs, and whether it holds
// every code of the console font or only the font file's characters and the space.
struct ExportForm {
  std::string name;
  int width = kNarrowWidth;
  bool full = false;
};

// Bad input or a failed output: the message says which file and what is wrong. Exit code 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A wrong call: an unknown format or option, a missing argument. Exit code 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the user should hear about though the conversion goes on, such as a character that an
// imported font lacks.
using Warnings = std::vector<std::string>;

// "'A' (65)", for messages about one character.
std::string CharName(int code);

}  // namespace glyphfont
