#pragma once
// The formats glyphfont writes and reads, one file each. Every reader takes the file's bytes
// (unpacked already: see Unpack in files.h) and the name its messages give; on bytes that are
// not a font of its format it throws Failure, whatever they hold, and never reads outside them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fontcore/byte_order.h"
#include "platform/internal/host/png_image.h"
#include "tools/glyphfont/font_model.h"

namespace glyphfont {

// Far beyond any console font; a base font that claims more is not a font.
inline constexpr uint64_t kMaxFontGlyphs = 65536;
inline constexpr int kLastUnicode = 0x10FFFF;

// The font file (scr.cpp): 94 records of 128 bytes, one GlyphGrid each.
inline constexpr size_t kFontFileBytes = size_t{FONT_COUNT} * kGlyphBytes;
// Failure when the file is shorter than kFontFileBytes; bytes after the 94th record are ignored.
Design ReadFontFile(const std::string& path);
Design ReadFontFile(const std::vector<uint8_t>& bytes, const std::string& path);
std::string FontFileBytes(const Design& design);

// PC Screen Font (psf.cpp): the font's glyphs of 8 x 16 and its Unicode table, if it has one.
// Failure for PSF1 when the font has other than 256 or 512 glyphs, or characters past U+FFFF.
std::string Psf2Bytes(const ConsoleFont& font);
std::string Psf1Bytes(const ConsoleFont& font);
// PSF1's table marks a sequence with the unit FFFEh and an entry's end with FFFFh, so it cannot
// hold those characters (DropUnheldCharacters); PSF2's markers are bytes that UTF-8 never holds.
inline constexpr std::u32string_view kPsf1Markers = U"\uFFFE\uFFFF";
// The Linux console takes fonts of 256 or 512 glyphs alone.
bool ConsoleTakes(const ConsoleFont& font);
bool IsPsf(const std::vector<uint8_t>& bytes);
// Every glyph, 8 dots wide and at most kMaxPsfRows high, by position, and the Unicode table if
// it has one. Failure also when the bytes do not begin as a PSF (IsPsf).
inline constexpr int kMaxPsfRows = 32;
ReadFont ReadPsf(const std::vector<uint8_t>& bytes, const std::string& path);

// Glyph Bitmap Distribution Format 2.1 (bdf.cpp): the characters of the font file and a blank
// space, the default character, by their codes; with `form.full` every glyph of the console font
// by the first Unicode character of its table entry.
std::string BdfBytes(const ConsoleFont& font, const ExportForm& form);
// Read: every character as a glyph of the font's cell, at most 16 rows of 8 columns, its
// ENCODING its character.
bool IsBdf(const std::vector<uint8_t>& bytes);
ReadFont ReadBdf(const std::vector<uint8_t>& bytes, const std::string& path);

// X11's Portable Compiled Format (pcf.cpp), as bdftopcf makes it of a BDF, in either byte and
// bit order and any glyph padding: every glyph in the file's order, under the codes its
// encodings give it, as ReadBdf reads the BDF.
bool IsPcf(const std::vector<uint8_t>& bytes);
ReadFont ReadPcf(const std::vector<uint8_t>& bytes, const std::string& path);

// GNU Unifont's .hex (hex.cpp): a line of the code point (4 to 6 hex digits), ':' and the
// glyph's row bytes in hex, 32 digits for 8 x 16. Written: every character of the console font's
// table (CharactersOf) with the first glyph that stands for it, in the order of the characters,
// as Unifont's files are. Read: every 8x16 glyph under its code point; lines of wider glyphs
// are passed over with one note.
std::string HexBytes(const ConsoleFont& font);
bool IsHex(const std::vector<uint8_t>& bytes);
ReadFont ReadHex(const std::vector<uint8_t>& bytes, const std::string& path);

// OpenType (otb.cpp, ttf.cpp): the 256 glyphs of code page 437 with a map from Unicode, named
// `form.name`, in a cell of `form.width` by 16 dots (CellRow), each advance the cell's width,
// 12 rows above the baseline and 4 below; `form.full` changes nothing, they hold every code.
// `modified` is the design's date, in seconds since 1970. UsageError when the name has more
// than 255 characters.
// OTB: one bitmap strike of 16 pixels an em, for Pango, GTK and what else takes bitmap fonts
// only this way.
std::string OtbBytes(const ConsoleFont& font, const ExportForm& form, int64_t modified);
// TTF: the dots as square outlines, exact at 16 pixels an em and its multiples.
std::string TtfBytes(const ConsoleFont& font, const ExportForm& form, int64_t modified);
// cmap's format 4 ends with a segment of U+FFFF alone, so the map cannot hold that character.
inline constexpr std::u32string_view kCmapEnd = U"\uFFFF";

// Raw row bytes (raw.cpp): 256 glyphs of `height` rows, nothing else, by position; Failure
// when the font has another number of glyphs. A `height` of 0 takes it from the size.
std::string RawBytes(const ConsoleFont& font);
ReadFont ReadRaw(const std::vector<uint8_t>& bytes, int height, const std::string& path);
// The height that a name like "font.f14" or "font.f14.gz" gives, or 0.
int RawHeightOfName(const std::string& path);

// The font sheet (sheet.cpp): the 94 glyphs in a labelled grid, `scale` screen pixels to a
// font pixel, and `text` drawn with the font below it.
inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 16;
inline constexpr int kDefaultScale = 4;
inline constexpr size_t kMaxSampleLength = 255;
// `width` is that of a cell: kNarrowWidth or kNineDotWidth (CellRow). UsageError when the text
// makes the sheet higher than a PNG ReadPng takes.
platform::PngPicture DrawSheet(const ConsoleFont& font, int scale, const std::u32string& text,
                               int width);
bool IsPng(const std::vector<uint8_t>& bytes);
// The bytes of a whole PNG file. Its size is checked against that of a sheet, and its image
// data against its size, before the picture is decoded. A sheet of either width is read, as a
// font of the 94 glyphs alone (FontOfDesign).
ReadFont ReadSheet(const std::vector<uint8_t>& png_bytes, const std::string& path);
// The 94 glyphs as a font that holds them alone, each under its code.
ReadFont FontOfDesign(const Design& design);

// A C header (c_header.cpp): the 94 glyphs as an array of row bytes.
std::string CHeaderBytes(const Design& design, const std::string& name);

// Text art for the terminal (text_art.cpp): the glyphs of `codes` side by side, as many as fit
// in `width` columns.
std::string TextArt(const ConsoleFont& font, const std::vector<int>& codes, bool ascii, int width);

// The table of formats (format_table.cpp): what each is called, how it is told, read and
// written, and what it holds. Import, export, --base and the help go through it alone.

// What an export writes: the design, the whole font made of it (ExportedFont), and how the user
// shaped it.
struct ExportJob {
  Design design{};
  ConsoleFont font;
  ExportForm form;
  bool psf1 = false;
  int scale = kDefaultScale;
  std::u32string text;
  int64_t modified = 0;  // the design's date, in seconds since 1970
};

// One row of the table: what is not given is not held (nullptr, false, "").
struct Format {
  const char* name = "";       // as --format names it: "psf", "raw"
  const char* extension = "";  // of its files, which export's OUT takes for the format it writes
  const char* title = "";      // in messages: "PSF", "Unifont hex"
  const char* kind = "font";   // what a file of it is, after the title: "font", "picture"
  // Told by content; nullptr for a format told by its name alone.
  bool (*is)(const std::vector<uint8_t>& bytes) = nullptr;
  // Told by its name, when its content does not tell it.
  bool (*named)(const std::string& path) = nullptr;
  // Told as a base font by content where `is` does not tell it.
  bool (*base_is)(const std::vector<uint8_t>& bytes) = nullptr;
  // The whole font, for import (DesignOf) and --base (BaseFontOf); nullptr for a format import
  // does not read.
  ReadFont (*read)(const std::vector<uint8_t>& bytes, const std::string& path) = nullptr;
  bool base = false;  // serves as --base: holds a whole font of 8x16 glyphs
  // Export: writes `job` to `out`, which names none of `inputs`; nullptr for a format export
  // does not write.
  void (*write)(const ExportJob& job, const std::string& out,
                const std::vector<std::string>& inputs) = nullptr;
  // For a format that holds a whole font: a base font's table less what this format's cannot
  // hold, each drop told in `warnings`.
  void (*fit_table)(ConsoleFont& font, const ExportJob& job, Warnings& warnings) = nullptr;
  bool crop = false;        // import's --crop: glyphs taller than the cell
  bool nine_dots = false;   // export's --width 9
  bool named_font = false;  // export's --name
  bool full = false;  // export's --full; the others hold all 256 codes or the 94 by their nature
  bool whole = false;       // export holds a whole console font, and so takes --base
  const char* import_help = "";  // lines of import's --help
  const char* export_help = "";  // lines of export's --help
};

// Every format, in the order that lists and the help name them.
const std::vector<const Format*>& Formats();

// The format named `name` (--format), nullptr for none.
const Format* FormatNamed(const std::string& name);

// "psf, bdf, f16, png or h": the `field` (name, extension or title), after `dot`, of each format
// that `holds`, the last after `last`.
std::string FormatList(const std::function<bool(const Format&)>& holds,
                       const char* Format::*field, const char* dot = "", const char* last = " or ");

// The format of `bytes` by content, else of `path` by its name; nullptr for none.
const Format* FormatOf(const std::vector<uint8_t>& bytes, const std::string& path);

// The format import's --format `name` names; UsageError for a name of no format import reads.
const Format& ImportFormatNamed(const std::string& name);

// The format import reads `bytes` of `path` as: the one named `name` (import's --format), else
// FormatOf's. UsageError for a name of no format import reads; Failure naming `path` when the
// bytes are of no format, or do not begin as the named one's.
const Format& ImportFormatOf(const std::vector<uint8_t>& bytes, const std::string& path,
                             const std::string& name);

// The base font of an export, whole (BaseFontOf): read by its format's reader, gzip-compressed
// too, what the reader passed over told in `warnings`. Failure when it is of no format that
// serves as a base font, broken, or of glyphs other than 8 x 16.
ConsoleFont ReadBaseFont(const std::string& path, Warnings& warnings);
// The same of the file's bytes, unpacked already (ReadInput).
ConsoleFont ReadBaseFont(const std::vector<uint8_t>& bytes, const std::string& path,
                         Warnings& warnings);

}  // namespace glyphfont
