#pragma once
// The fonts of other formats that glyphfont reads, told from a font file by what they hold. A
// font file's 12,032 bytes are glyph rows, and the rows may hold any byte values, so a file
// begins as a PSF, a BDF or a PNG by chance now and then; a format is named only when the whole
// file has its structure: a PSF header that matches the file's size, gzip data that unpacks whole,
// a PNG header chunk whose CRC holds, a PCF or OpenType table directory within the file, a BDF
// of keyword lines from STARTFONT to ENDFONT, a .hex of code point lines throughout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How the formats begin, for glyphfont's readers and writers too.
inline constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
inline constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
inline constexpr uint8_t kPcfMagic[4] = {0x01, 'f', 'c', 'p'};
inline constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
inline constexpr std::string_view kBdfStart = "STARTFONT";

template <size_t N>
bool BeginsWith(const std::vector<uint8_t>& bytes, const uint8_t (&magic)[N]) {
  if (bytes.size() < N) return false;
  for (size_t at = 0; at < N; ++at) {
    if (bytes[at] != magic[at]) return false;
  }
  return true;
}

// Far more than any font: a file is looked at up to here, and gzip data unpacked up to here.
inline constexpr size_t kLargestOtherFont = size_t{64} << 20;

struct OtherFormat {
  // What makes a font file of it: glyphfont import, nothing here (OpenType), or unpacking first
  // (gzip data of anything else, a packed font file among it).
  enum class Remedy { kImport, kNone, kUnpack };
  std::string name;  // as a message names it: "a BDF font", "a gzip-compressed PSF font"
  Remedy remedy = Remedy::kImport;
  bool found() const { return !name.empty(); }
};

// What `bytes`, a whole file, are when they are plainly a font of another format, or packed
// with gzip; nothing found for anything else, every font file among it.
OtherFormat OtherFontFormat(const std::vector<uint8_t>& bytes);

// What RAMGLYPH and glyphfont say of such a file, `path` as the user gave it: the format, and
// the command that converts it where there is one.
std::string OtherFormatMessage(std::string_view path, const OtherFormat& format);
