#pragma once
// The formats glyphfont writes and reads, one file each. Every reader takes the file's bytes
// (unpacked already: see Unpack in files.h) and the name its messages give; on bytes that are
// not a font of its format it throws Failure, whatever they hold, and never reads outside them.
#include <string>
#include <vector>

#include "platform/png_image.h"
#include "tools/glyphfont/font_form.h"

namespace glyphfont {

// The 32-bit little-endian number at `at`, which the caller has checked lies within `bytes`.
inline uint32_t LittleEndian32(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The font file (scr.cpp): 94 records of 128 bytes, one GlyphGrid each.
inline constexpr size_t kFontFileBytes = size_t{kDesignCount} * kGlyphBytes;
// Failure when the file is shorter than kFontFileBytes; bytes after the 94th record are ignored.
Design ReadFontFile(const std::string& path);
Design ReadFontFile(const std::vector<uint8_t>& bytes, const std::string& path);
std::string FontFileBytes(const Design& design);

// PC Screen Font (psf.cpp): 256 glyphs of 8 x 16 with a Unicode table for code page 437.
std::string Psf2Bytes(const ConsoleFont& font);
std::string Psf1Bytes(const ConsoleFont& font);
bool IsPsf(const std::vector<uint8_t>& bytes);
// Codes 33 to 126 by position, or through the Unicode table when it has them elsewhere; glyphs
// 8 dots wide and at most kMaxPsfRows high, placed as PlaceRows places them. Failure also when
// the bytes do not begin as a PSF (IsPsf).
inline constexpr int kMaxPsfRows = 32;
Design ReadPsf(const std::vector<uint8_t>& bytes, const std::string& path, const RowCrop& crop,
               Warnings& warnings, LeftOut& left_out);

// Glyph Bitmap Distribution Format 2.1 (bdf.cpp): the characters of the font file and a blank
// space, the default character, by their codes; with `form.full` every code of the console font
// by its Unicode character.
std::string BdfBytes(const ConsoleFont& font, const ExportForm& form);
bool IsBdf(const std::vector<uint8_t>& bytes);
Design ReadBdf(const std::vector<uint8_t>& bytes, const std::string& path, Warnings& warnings,
               LeftOut& left_out);

// X11's Portable Compiled Format (pcf.cpp), as bdftopcf makes it of a BDF, in either byte and
// bit order and any glyph padding: read as ReadBdf reads the BDF, each glyph by its encoding.
bool IsPcf(const std::vector<uint8_t>& bytes);
Design ReadPcf(const std::vector<uint8_t>& bytes, const std::string& path, Warnings& warnings,
               LeftOut& left_out);

// GNU Unifont's .hex (hex.cpp): a line of the code point (4 to 6 hex digits), ':' and the
// glyph's row bytes in hex, 32 digits for 8 x 16. Written: the 256 codes of the console font by
// their Unicode characters, in the order of those, as Unifont's files are. Read: U+0021 to
// U+007E; lines of wider glyphs are passed over with one warning.
std::string HexBytes(const ConsoleFont& font);
bool IsHex(const std::vector<uint8_t>& bytes);
Design ReadHex(const std::vector<uint8_t>& bytes, const std::string& path, Warnings& warnings,
               LeftOut& left_out);

// Raw row bytes (raw.cpp): 256 glyphs of `height` rows, nothing else, placed as PlaceRows
// places them. A `height` of 0 takes it from the size.
std::string RawBytes(const ConsoleFont& font);
Design ReadRaw(const std::vector<uint8_t>& bytes, int height, const RowCrop& crop,
               const std::string& path, LeftOut& left_out);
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
// data against its size, before the picture is decoded. A sheet of either width is read.
Design ReadSheet(const std::vector<uint8_t>& png_bytes, const std::string& path);

// A C header (c_header.cpp): the 94 glyphs as an array of row bytes.
std::string CHeaderBytes(const Design& design, const std::string& name);

// Text art for the terminal (text_art.cpp): the glyphs of `codes` side by side, as many as fit
// in `width` columns.
std::string TextArt(const ConsoleFont& font, const std::vector<int>& codes, bool ascii, int width);

}  // namespace glyphfont
