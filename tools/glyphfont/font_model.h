#pragma once
// What glyphfont converts between: the 94 glyphs of a font file, and a whole console font made
// from them: the 256 codes of code page 437, or a base font's glyphs around them.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fontcore/font_file.h"
#include "fontcore/glyph.h"

namespace glyphfont {

inline constexpr int kFirstCode = 33;  // '!', record 1 of a font file
inline constexpr int kLastCode = 126;  // '~', record 94
static_assert(kLastCode - kFirstCode + 1 == FONT_COUNT, "a font file holds codes 33 to 126");
inline constexpr int kConsoleCodes = 256;
inline constexpr int kCellRows = kGlyphRows;  // the 8 x 16 cell of every format here

// The glyphs of a font file as row bytes, code kFirstCode first.
using Design = std::array<RowBytes, FONT_COUNT>;

inline const RowBytes& GlyphOf(const Design& design, int code) {
  return design[code - kFirstCode];
}
inline RowBytes& GlyphOf(Design& design, int code) { return design[code - kFirstCode]; }

enum class Origin : uint8_t { kBuiltin, kFontFile, kBlank, kBaseFont };

// One glyph's entry in a font's Unicode table: the characters it shows, and the sequences of
// characters (a letter and its combining accents) it shows as one.
struct GlyphCharacters {
  std::vector<char32_t> characters;
  std::vector<std::u32string> sequences;
  bool operator==(const GlyphCharacters&) const = default;
};

// A whole console font, its glyphs by position, where each shape came from, and its Unicode table.
// Made from a design alone it is the 256 codes of code page 437; made over a base font, that
// font's glyphs (256 or 512 for the console) and table.
struct ConsoleFont {
  std::vector<RowBytes> glyphs;
  std::vector<Origin> origin;
  // One entry a glyph; empty for a font without a Unicode table, whose glyphs stand for the
  // codes of their positions.
  std::vector<GlyphCharacters> table;
};

// What the user should hear about though the conversion goes on, such as a character that an
// imported font lacks.
using Warnings = std::vector<std::string>;

// A console that meets a character its font lacks shows U+FFFD, the replacement character: the
// filled square of code page 437.
inline constexpr int kReplacementCode = 0xFE;

RowBytes BuiltinGlyph(int code);

// The characters glyph `glyph` stands for: its table entry's own, or without a table code page
// 437's for its position (platform::Cp437Characters).
std::vector<char32_t> CharactersOf(const ConsoleFont& font, size_t glyph);

// Codes 33 to 126 from the design, 32 blank, every other code from the built-in font, so that a
// console keeps its frames, blocks and accented letters; the table is code page 437's with the
// console's other characters for each code (platform::Cp437Characters).
ConsoleFont ConsoleFontOf(const Design& design);

// `base` with the design's glyphs on every glyph that its table gives U+0021 to U+007E, or on
// positions 33 to 126 when it has no table. A glyph that stands for several of them takes the
// design of the one at its own position, else of the first it lists. A warning names each of
// the design's glyphs that so finds no place in the font, as one the table lacks.
ConsoleFont ConsoleFontOf(const Design& design, const ConsoleFont& base, Warnings& warnings);

// The table of a base font without the characters that `format`'s table cannot hold: the
// surrogates U+D800-U+DFFF, which no format holds, those past U+10FFFF, and the format's
// `reserved` ones; a sequence that holds one goes with it. One warning counts them.
void DropUnheldCharacters(ConsoleFont& font, std::u32string_view reserved,
                          const std::string& format, Warnings& warnings);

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

// "'A' (65)", for messages about one character.
std::string CharName(int code);

// The glyphs of an imported font that the font file has no place for, told in one line.
struct LeftOut {
  int64_t outside = 0;   // glyphs of codes other than 32 to 126, or of none
  int64_t spaces = 0;    // glyphs of the space, which a font file does not hold
  int64_t repeated = 0;  // second glyphs of a character already taken
};

// "161 glyphs outside codes 33-126 and the space were left out", or "" when none was.
std::string LeftOutLine(const LeftOut& left_out);

// Import's --crop FIRST-LAST: the rows of a taller glyph to keep, counted from 1. `first` 0
// keeps them all.
struct RowCrop {
  int first = 0;
  int last = 0;
};

// Where the rows of a glyph go in the 16-row cell: rows `first` to `first + count` of the
// glyph (counted from 0) at `top` and below.
struct RowPlacement {
  int first = 0;
  int count = 0;
  int top = 0;
};

// A font as its file holds it, every glyph of it, before the 94 are chosen of it (DesignOf) or
// it serves as a base font (BaseFontOf). The readers give it and do nothing else.
struct ReadFont {
  int64_t rows = 0;              // each glyph's, the height of the font's cell
  std::vector<uint8_t> bitmaps;  // `rows` row bytes a glyph, the top row first
  // One entry a glyph: the characters its encoding or the file's Unicode table gives it. Empty
  // for a font without a table, whose glyphs stand for the codes of their positions.
  std::vector<GlyphCharacters> table;
  // A glyph's position is its code too, as in the console's fonts: a code that the table lacks
  // is taken by position, and a character on several glyphs is no fault of the file.
  bool by_position = false;
  // Why a glyph's bitmap cannot be taken, "" for none: one a glyph, or empty when every glyph
  // is sound. Import passes over such a glyph unless it is one of the 94; a base font has none.
  std::vector<std::string> faults;
  std::string charset;  // CHARSET_REGISTRY-CHARSET_ENCODING of a BDF or PCF, "" for none
  Warnings notes;       // what the reader passed over, such as glyphs wider than 8 dots

  size_t glyphs() const { return rows > 0 ? bitmaps.size() / static_cast<size_t>(rows) : 0; }
  const uint8_t* rows_of(size_t glyph) const {
    return bitmaps.data() + glyph * static_cast<size_t>(rows);
  }
};

// Codes 33 to 126 of the font, placed as PlaceRows places them: each the glyph at its own
// position where that lists it (or where the font has no table), else the first glyph its table
// gives it, else for a font `by_position` the glyph at its position. A warning names each code
// that so finds no glyph, and each that a font of encodings gives twice; `left_out` counts the
// glyphs not taken. Failure when a glyph taken has a fault.
Design DesignOf(const ReadFont& font, const RowCrop& crop, const std::string& path,
                Warnings& warnings, LeftOut& left_out);

// The font whole, for a base font: Failure naming `path` unless its characters are Unicode's,
// its glyphs 16 rows high, at most kMaxFontGlyphs of them, at least one, and every one sound.
ConsoleFont BaseFontOf(const ReadFont& font, const std::string& path);

// The placement of glyphs of `height` rows, every format's alike: all of them, or the rows of
// `crop`; fewer than 16 sit in the middle of the cell, as the BIOS shows an 8x14 font on a
// 16-row screen. Failure naming `path` for glyphs taller than the cell without a crop, saying
// how to give one, and for a crop that reaches past the glyphs' rows.
RowPlacement PlaceRows(int64_t height, const RowCrop& crop, const std::string& path);

// The cell of a glyph whose row bytes begin at `rows`; the caller has checked that `rows`
// holds the placement's rows.
RowBytes CellOfRows(const uint8_t* rows, const RowPlacement& placement);

// The cell a BDF or PCF gives, `ascent` rows above the baseline and `descent` below: Failure
// naming `path` unless it fits the 16-row cell.
void ExpectCellFits(int64_t ascent, int64_t descent, const std::string& path);

// A base font's rules, every format's alike, each a Failure naming `path`: its glyphs are 16
// rows high, as the font file's are; and the encodings of a BDF or PCF, which become its table,
// are Unicode's, as ISO 8859-1's are too. `charset` is CHARSET_REGISTRY-CHARSET_ENCODING, ""
// when the font names none.
void ExpectBaseFontRows(int64_t rows, const std::string& path);
void ExpectUnicodeCharset(const std::string& charset, const std::string& path);

}  // namespace glyphfont
