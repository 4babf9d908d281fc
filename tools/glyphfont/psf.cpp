// PC Screen Font, the Linux console's font format. Version 1: a 4-byte header (36 04, mode,
// glyph height), 256 or 512 glyphs, and with mode bit 1 or 2 a Unicode table of UTF-16 units.
// Version 2: a header of at least 32 bytes (72 B5 4A 86, then version, header size, flags,
// glyph count, bytes per glyph, height and width as little-endian 32-bit numbers), the glyphs,
// and with flag bit 0 a table in UTF-8. Each glyph's table entry lists its characters, then
// sequences each opened by FFFEh (FEh), and ends with FFFFh (FFh).
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/cp437.h"
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2HeaderBytes = 32;
constexpr uint8_t kPsf1HasTable = 0x02;
constexpr uint8_t kPsf1HasSequences = 0x04;
constexpr uint8_t kPsf1Glyphs512 = 0x01;
constexpr uint32_t kPsf2HasTable = 0x01;
// Far beyond any console font; a header that claims more is not a font.
constexpr uint64_t kMaxGlyphs = 65536;

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The characters a glyph of code page 437 stands for. Code 0 is a blank, not a character.
std::vector<char32_t> CharactersOf(int code) {
  std::vector<char32_t> characters;
  if (code != 0) characters.push_back(platform::kCp437ToUnicode[code]);
  if (code == kReplacementCode) characters.push_back(kReplacementCharacter);
  return characters;
}

void AppendLittleEndian(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
}

void AppendGlyphs(std::string& bytes, const ConsoleFont& font) {
  for (const RowBytes& rows : font.glyphs) bytes.append(rows.begin(), rows.end());
}

struct PsfLayout {
  int version = 0;
  uint64_t glyphs_at = 0;
  uint64_t count = 0;
  uint64_t glyph_bytes = 0;
  uint64_t width = 0;
  uint64_t height = 0;
  bool has_table = false;
};

// Every field of the header is checked before it is used: the sizes are at most 32-bit numbers
// multiplied and added in 64 bits, and the glyphs must lie within the file.
PsfLayout LayoutOf(const std::vector<uint8_t>& bytes, const std::string& path) {
  if (!IsPsf(bytes)) throw Failure(path + " is not a PSF font");
  if (bytes.size() > kMaxInputBytes) {
    throw Failure(path + " is larger than " + std::to_string(kMaxInputBytes >> 20) +
                  " MiB, far more than a font");
  }
  PsfLayout layout;
  if (bytes[0] == kPsf1Magic[0]) {
    if (bytes.size() < 4) throw Failure(path + " is cut short inside its PSF header");
    const uint8_t mode = bytes[2];
    if (mode > (kPsf1Glyphs512 | kPsf1HasTable | kPsf1HasSequences)) {
      throw Failure(path + ": unknown PSF1 mode " + std::to_string(mode));
    }
    layout.version = 1;
    layout.glyphs_at = 4;
    layout.count = (mode & kPsf1Glyphs512) != 0 ? 512 : 256;
    layout.glyph_bytes = bytes[3];
    layout.width = 8;
    layout.height = bytes[3];
    layout.has_table = (mode & (kPsf1HasTable | kPsf1HasSequences)) != 0;
  } else {
    if (bytes.size() < kPsf2HeaderBytes) {
      throw Failure(path + " is cut short inside its PSF header");
    }
    layout.version = 2;
    layout.glyphs_at = LittleEndian32(bytes, 8);
    layout.has_table = (LittleEndian32(bytes, 12) & kPsf2HasTable) != 0;
    layout.count = LittleEndian32(bytes, 16);
    layout.glyph_bytes = LittleEndian32(bytes, 20);
    layout.height = LittleEndian32(bytes, 24);
    layout.width = LittleEndian32(bytes, 28);
    if (layout.glyphs_at < kPsf2HeaderBytes || layout.glyphs_at > bytes.size()) {
      throw Failure(path + ": a PSF2 header of " + std::to_string(layout.glyphs_at) +
                    " bytes cannot be");
    }
  }
  if (layout.width != 8 || layout.height == 0 || layout.height > kMaxPsfRows) {
    throw Failure(path + ": its glyphs are " + std::to_string(layout.width) + "x" +
                  std::to_string(layout.height) + "; glyphfont takes fonts 8 dots wide and 1 to " +
                  std::to_string(kMaxPsfRows) + " rows high");
  }
  if (layout.glyph_bytes != layout.height) {
    throw Failure(path + ": " + std::to_string(layout.glyph_bytes) +
                  " bytes per glyph do not fit 8x" + std::to_string(layout.height) +
                  " glyphs, which take " + std::to_string(layout.height));
  }
  if (layout.count == 0 || layout.count > kMaxGlyphs) {
    throw Failure(path + ": a font of " + std::to_string(layout.count) + " glyphs cannot be");
  }
  uint64_t glyphs_end = layout.glyphs_at + layout.count * layout.glyph_bytes;
  if (glyphs_end > bytes.size()) {
    throw Failure(path + " is cut short: its " + std::to_string(layout.count) + " glyphs need " +
                  std::to_string(glyphs_end) + " bytes, the file has " +
                  std::to_string(bytes.size()));
  }
  if (!layout.has_table && glyphs_end < bytes.size()) {
    throw Failure(path + " is oversized: " + std::to_string(bytes.size() - glyphs_end) +
                  " bytes follow the last glyph, and the header announces no Unicode table");
  }
  return layout;
}

// Where the table puts each printable ASCII character: the first glyph that lists it, and
// whether the glyph at its own position lists it; and which glyphs list one, or the space.
struct AsciiPlaces {
  std::array<int64_t, kLastCode + 1> first_glyph;
  std::array<bool, kLastCode + 1> at_own_position{};
  std::vector<bool> lists_printable;
  std::vector<bool> lists_space;
  explicit AsciiPlaces(uint64_t count) : lists_printable(count), lists_space(count) {
    first_glyph.fill(-1);
  }
  void Note(char32_t character, uint64_t glyph) {
    if (character == ' ') lists_space[glyph] = true;
    if (character < kFirstCode || character > kLastCode) return;
    lists_printable[glyph] = true;
    if (first_glyph[character] < 0) first_glyph[character] = static_cast<int64_t>(glyph);
    if (glyph == character) at_own_position[character] = true;
  }
};

[[noreturn]] void TableRunsPast(const std::string& path, uint64_t glyph, uint64_t count) {
  throw Failure(path + ": the Unicode table runs past the end of the file (the entry of glyph " +
                std::to_string(glyph) + " of " + std::to_string(count) + " has no end)");
}

[[noreturn]] void TableOversized(const std::string& path, size_t extra) {
  throw Failure(path + " is oversized: " + std::to_string(extra) +
                " bytes follow the end of the Unicode table");
}

// Every step moves forward through the file, so parsing ends at its end at the latest.
AsciiPlaces ReadUtf16Table(const std::vector<uint8_t>& bytes, size_t at, uint64_t count,
                           const std::string& path) {
  AsciiPlaces places(count);
  for (uint64_t glyph = 0; glyph < count; ++glyph) {
    bool in_sequence = false;
    for (;;) {
      if (at + 2 > bytes.size()) TableRunsPast(path, glyph, count);
      char32_t unit = bytes[at] | bytes[at + 1] << 8;
      at += 2;
      if (unit == 0xFFFF) break;
      if (unit == 0xFFFE) in_sequence = true;
      if (!in_sequence) places.Note(unit, glyph);
    }
  }
  // Some fonts of the Linux console end their table with one stray byte; no unit fits in it.
  if (bytes.size() - at > 1) TableOversized(path, bytes.size() - at);
  return places;
}

AsciiPlaces ReadUtf8Table(const std::vector<uint8_t>& bytes, size_t at, uint64_t count,
                          const std::string& path) {
  AsciiPlaces places(count);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (uint64_t glyph = 0; glyph < count; ++glyph) {
    bool in_sequence = false;
    for (;;) {
      if (at >= bytes.size()) TableRunsPast(path, glyph, count);
      uint8_t lead = bytes[at];
      if (lead == 0xFF) {
        ++at;
        break;
      }
      if (lead == 0xFE) {
        ++at;
        in_sequence = true;
        continue;
      }
      long character = platform::DecodeUtf8(text, at);
      if (character < 0) {
        throw Failure(path + ": the Unicode table of glyph " + std::to_string(glyph) +
                      " is not UTF-8");
      }
      if (!in_sequence) places.Note(static_cast<char32_t>(character), glyph);
    }
  }
  if (at < bytes.size()) TableOversized(path, bytes.size() - at);
  return places;
}

}  // namespace

std::string Psf2Bytes(const ConsoleFont& font) {
  std::string bytes(reinterpret_cast<const char*>(kPsf2Magic), sizeof kPsf2Magic);
  for (uint32_t field : {0u, kPsf2HeaderBytes, kPsf2HasTable, uint32_t{kConsoleCodes},
                         uint32_t{kCellRows}, uint32_t{kCellRows}, 8u}) {
    AppendLittleEndian(bytes, field, 4);
  }
  AppendGlyphs(bytes, font);
  for (int code = 0; code < kConsoleCodes; ++code) {
    for (char32_t character : CharactersOf(code)) bytes += platform::Utf8(character);
    bytes += '\xFF';
  }
  return bytes;
}

std::string Psf1Bytes(const ConsoleFont& font) {
  std::string bytes(reinterpret_cast<const char*>(kPsf1Magic), sizeof kPsf1Magic);
  bytes += static_cast<char>(kPsf1HasTable);
  bytes += static_cast<char>(kCellRows);
  AppendGlyphs(bytes, font);
  for (int code = 0; code < kConsoleCodes; ++code) {
    for (char32_t character : CharactersOf(code)) AppendLittleEndian(bytes, character, 2);
    AppendLittleEndian(bytes, 0xFFFF, 2);
  }
  return bytes;
}

bool IsPsf(const std::vector<uint8_t>& bytes) {
  bool psf1 = bytes.size() >= 2 && bytes[0] == kPsf1Magic[0] && bytes[1] == kPsf1Magic[1];
  bool psf2 = bytes.size() >= 4 && std::equal(kPsf2Magic, kPsf2Magic + 4, bytes.begin());
  return psf1 || psf2;
}

Design ReadPsf(const std::vector<uint8_t>& bytes, const std::string& path, const RowCrop& crop,
               Warnings& warnings, LeftOut& left_out) {
  PsfLayout layout = LayoutOf(bytes, path);
  const RowPlacement placement = PlaceRows(static_cast<int64_t>(layout.height), crop, path);
  size_t table_at = layout.glyphs_at + layout.count * layout.glyph_bytes;
  std::optional<AsciiPlaces> places;
  if (layout.has_table) {
    places = layout.version == 1 ? ReadUtf16Table(bytes, table_at, layout.count, path)
                                 : ReadUtf8Table(bytes, table_at, layout.count, path);
  }
  Design design{};
  std::vector<bool> taken(layout.count);
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    int64_t glyph = code < static_cast<int64_t>(layout.count) ? code : -1;
    if (places && !places->at_own_position[code]) {
      if (places->first_glyph[code] >= 0) {
        glyph = places->first_glyph[code];
      } else if (glyph >= 0) {
        warnings.push_back("the Unicode table has no " + CharName(code) + "; took glyph " +
                           std::to_string(glyph));
      }
    }
    if (glyph < 0) {
      warnings.push_back("the font has no glyph for " + CharName(code) + "; left it blank");
      continue;
    }
    taken[static_cast<size_t>(glyph)] = true;
    const uint8_t* rows = bytes.data() + layout.glyphs_at + glyph * layout.glyph_bytes;
    GlyphOf(design, code) = CellOfRows(rows, placement);
  }
  for (uint64_t glyph = 0; glyph < layout.count; ++glyph) {
    if (taken[glyph]) continue;
    const bool printable = places ? places->lists_printable[glyph] : false;
    const bool space = places ? places->lists_space[glyph] : glyph == ' ';
    ++(printable ? left_out.repeated : space ? left_out.spaces : left_out.outside);
  }
  return design;
}

}  // namespace glyphfont
