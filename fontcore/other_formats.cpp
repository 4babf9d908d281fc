#include "fontcore/other_formats.h"

#include <algorithm>
#include <array>
#include <utility>

#include "fontcore/byte_order.h"
#include "platform/pc.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The glyphs end where the file ends, or a Unicode table follows that holds one entry for each
// glyph, each closed by the terminator, `unit` bytes long, and nothing after the last but less
// than a unit (some of the console's own fonts end in a stray byte).
bool GlyphsAndTableFill(const Bytes& bytes, uint64_t glyphs_end, uint64_t count, bool has_table,
                        uint32_t terminator, uint64_t unit) {
  if (!has_table) return bytes.size() == glyphs_end;
  uint64_t entries = 0;
  uint64_t at = glyphs_end;
  for (; entries < count && at + unit <= bytes.size(); at += unit) {
    const uint32_t value = unit == 1 ? bytes[at] : bytes[at] | uint32_t{bytes[at + 1]} << 8;
    if (value == terminator) ++entries;
  }
  return entries == count && bytes.size() - at < unit;
}

bool IsWholePsf1(const Bytes& bytes) {
  if (!BeginsWith(bytes, kPsf1Magic) || bytes.size() < 4) return false;
  const uint8_t mode = bytes[2];  // 1: 512 glyphs, 2: a table, 4: a table with sequences
  const uint8_t height = bytes[3];
  if (mode > 7 || height == 0) return false;
  const uint64_t count = (mode & 1) != 0 ? 512 : 256;
  return GlyphsAndTableFill(bytes, 4 + count * height, count, (mode & 6) != 0, 0xFFFF, 2);
}

bool IsWholePsf2(const Bytes& bytes) {
  constexpr size_t kHeaderBytes = 32;
  if (!BeginsWith(bytes, kPsf2Magic) || bytes.size() < kHeaderBytes) return false;
  const uint32_t version = LittleEndian(bytes, 4);
  const uint64_t glyphs_at = LittleEndian(bytes, 8);
  const uint32_t flags = LittleEndian(bytes, 12);
  const uint64_t count = LittleEndian(bytes, 16);
  const uint64_t glyph_bytes = LittleEndian(bytes, 20);
  const uint64_t height = LittleEndian(bytes, 24);
  const uint64_t width = LittleEndian(bytes, 28);
  if (version != 0 || glyphs_at < kHeaderBytes || flags > 1 || count == 0 || count > 65536 ||
      width == 0 || height == 0 || glyph_bytes != height * ((width + 7) / 8)) {
    return false;
  }
  return GlyphsAndTableFill(bytes, glyphs_at + count * glyph_bytes, count, flags == 1, 0xFF, 1);
}

// A line of a BDF file begins with a keyword (upper-case letters) or, between BITMAP and
// ENDCHAR, with hex digits.
bool IsBdfLineStart(uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'f') ||
         (byte >= '0' && byte <= '9') || byte == '_';
}

// Whether `fits` holds for every line of the text but the empty ones, a CR before the LF left off.
template <typename Fits>
bool EveryLineFits(const Bytes& bytes, Fits fits) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && !fits(line)) return false;
  }
  return true;
}

bool IsWholeBdf(const Bytes& bytes) {
  const std::string start = std::string(kBdfStart) + " ";
  if (bytes.size() < start.size() || !std::equal(start.begin(), start.end(), bytes.begin())) {
    return false;
  }
  std::string_view last_line;
  const bool text = EveryLineFits(bytes, [&last_line](std::string_view line) {
    if (!IsBdfLineStart(static_cast<uint8_t>(line[0]))) return false;
    // Text: no control character but the tab (properties and comments may hold UTF-8).
    for (char c : line) {
      const auto byte = static_cast<uint8_t>(c);
      if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return false;
    }
    last_line = line;
    return true;
  });
  return text && last_line == "ENDFONT";
}

// Each entry of the table of contents a kind of table once, the metrics, the bitmaps and the
// encodings among them, each table within the file, beginning with the format word its entry
// gives and ending before the next table begins. The last may claim a few bytes past the end:
// bdftopcf counts the accelerators' ink bounds in their size either way.
bool IsWholePcf(const Bytes& bytes) {
  constexpr uint64_t kMaxTables = 9;         // the kinds there are
  constexpr uint32_t kTableKinds = 1u << 9;  // each kind of table a bit of its type
  constexpr uint32_t kNeededKinds = 1u << 2 | 1u << 3 | 1u << 5;
  constexpr uint32_t kFormatBits = 0x33F;  // the form (0x100, 0x200), bit and byte order, padding
  if (!BeginsWith(bytes, kPcfMagic) || bytes.size() < 8) return false;
  const uint64_t count = LittleEndian(bytes, 4);
  const uint64_t tables_at = 8 + count * 16;
  if (count == 0 || count > kMaxTables || tables_at > bytes.size()) return false;
  uint32_t kinds = 0;
  std::array<std::pair<uint64_t, uint64_t>, kMaxTables> extents{};  // offset, size
  for (uint64_t table = 0; table < count; ++table) {
    const size_t at = 8 + table * 16;
    const uint32_t type = LittleEndian(bytes, at);
    const uint32_t format = LittleEndian(bytes, at + 4);
    const uint64_t size = LittleEndian(bytes, at + 8);
    const uint64_t offset = LittleEndian(bytes, at + 12);
    if (type == 0 || type >= kTableKinds || (type & (type - 1)) != 0 || (kinds & type) != 0 ||
        (format & ~kFormatBits) != 0 || offset < tables_at || offset + 4 > bytes.size() ||
        LittleEndian(bytes, offset) != format) {
      return false;
    }
    kinds |= type;
    extents[table] = {offset, size};
  }
  if ((kinds & kNeededKinds) != kNeededKinds) return false;
  std::sort(extents.begin(), extents.begin() + static_cast<std::ptrdiff_t>(count));
  for (uint64_t table = 0; table + 1 < count; ++table) {
    if (extents[table].first + extents[table].second > extents[table + 1].first) return false;
  }
  return true;
}

bool IsWholeOpenType(const Bytes& bytes) {
  if (bytes.size() < 12) return false;
  const uint32_t version = BigEndian(bytes, 0);
  constexpr uint32_t kTrueType = 0x00010000, kAppleTrueType = 0x74727565 /* true */,
                     kCff = 0x4F54544F /* OTTO */;
  if (version != kTrueType && version != kAppleTrueType && version != kCff) return false;
  const uint32_t count = BigEndian(bytes, 4, 2);
  if (count == 0) return false;
  uint32_t power = 1, exponent = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++exponent;
  }
  const uint64_t tables_at = 12 + uint64_t{count} * 16;
  if (BigEndian(bytes, 6, 2) != power * 16 || BigEndian(bytes, 8, 2) != exponent ||
      BigEndian(bytes, 10, 2) != count * 16 - power * 16 || tables_at > bytes.size()) {
    return false;
  }
  for (uint32_t table = 0; table < count; ++table) {
    const size_t at = 12 + size_t{table} * 16;
    for (size_t letter = at; letter < at + 4; ++letter) {
      if (bytes[letter] < 0x20 || bytes[letter] > 0x7E) return false;
    }
    const uint64_t offset = BigEndian(bytes, at + 8);
    const uint64_t length = BigEndian(bytes, at + 12);
    if (offset < tables_at || offset + length > bytes.size()) return false;
  }
  return true;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFF;
  for (size_t at = 0; at < size; ++at) {
    crc ^= data[at];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// The signature, then the header chunk: 13 bytes of IHDR and the CRC of its type and data.
bool IsPngWithHeader(const Bytes& bytes) {
  constexpr size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;
  if (!BeginsWith(bytes, kPngSignature) || bytes.size() < kHeaderEnd) return false;
  const std::string_view type(reinterpret_cast<const char*>(bytes.data()) + 12, 4);
  return BigEndian(bytes, 8) == 13 && type == "IHDR" &&
         Crc32(bytes.data() + 12, 4 + 13) == BigEndian(bytes, 29);
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Every line a code point of 4 to 6 hex digits, a colon and 32 hex digits a column of 8 dots
// (blank lines pass); one such line at least.
bool IsWholeHex(const Bytes& bytes) {
  constexpr size_t kGlyphDigits = 32;
  bool any = false;
  const bool lines = EveryLineFits(bytes, [&any](std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon < 4 || colon > 6) return false;
    const size_t digits = line.size() - colon - 1;
    if (digits == 0 || digits % kGlyphDigits != 0) return false;
    for (size_t i = 0; i < line.size(); ++i) {
      if (i != colon && !IsHexDigit(line[i])) return false;
    }
    any = true;
    return true;
  });
  return lines && any;
}

OtherFormat PlainFontFormat(const Bytes& bytes) {
  if (IsWholePsf1(bytes) || IsWholePsf2(bytes)) return {"a PSF font"};
  if (IsWholeBdf(bytes)) return {"a BDF font"};
  if (IsWholePcf(bytes)) return {"a PCF font"};
  if (IsWholeOpenType(bytes)) return {"an OpenType or TrueType font", OtherFormat::Remedy::kNone};
  if (IsPngWithHeader(bytes)) return {"a PNG picture"};
  if (IsWholeHex(bytes)) return {"a Unifont .hex font"};
  return {};
}

}  // namespace

OtherFormat OtherFontFormat(const std::vector<uint8_t>& bytes) {
  Bytes unpacked;
  if (!pc::Gunzip(bytes.data(), bytes.size(), kLargestOtherFont, unpacked)) {
    return PlainFontFormat(bytes);
  }
  const OtherFormat inner = PlainFontFormat(unpacked);
  // "a PSF font" packed is "a gzip-compressed PSF font"; "an OpenType ..." alike.
  if (inner.name.empty()) return {"gzip-compressed data", OtherFormat::Remedy::kUnpack};
  return {"a gzip-compressed" + inner.name.substr(inner.name.find(' ')), inner.remedy};
}

std::string OtherFormatMessage(std::string_view path, const OtherFormat& format) {
  const std::string name(path);
  const std::string what = name + " is " + format.name + ", not a Glyphcraft font file";
  switch (format.remedy) {
    case OtherFormat::Remedy::kNone:
      return what + ", and glyphfont import does not read it";
    case OtherFormat::Remedy::kUnpack:
      return what + "; unpack it first (gunzip)";
    case OtherFormat::Remedy::kImport:
      break;
  }
  return what + "; glyphfont import " + name + " NAME.SCR converts it";
}
