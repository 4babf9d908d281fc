// PC Screen Font, the Linux console's font format. Version 1: a 4-byte header (36 04, mode,
// glyph height), 256 or 512 glyphs, and with mode bit 1 or 2 a Unicode table of UTF-16 units.
// Version 2: a header of at least 32 bytes (72 B5 4A 86, then version, header size, flags,
// glyph count, bytes per glyph, height and width as little-endian 32-bit numbers), the glyphs,
// and with flag bit 0 a table in UTF-8. Each glyph's table entry lists its characters, then
// sequences each opened by FFFEh (FEh), and ends with FFFFh (FFh).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "fontcore/other_formats.h"
#include "platform/internal/host/cp437.h"
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

namespace {

constexpr uint32_t kPsf2HeaderBytes = 32;
constexpr uint8_t kPsf1HasTable = 0x02;
constexpr uint8_t kPsf1HasSequences = 0x04;
constexpr uint8_t kPsf1Glyphs512 = 0x01;
constexpr uint32_t kPsf2HasTable = 0x01;

// The table's markers: bytes that UTF-8 never holds, units that are no character.
constexpr std::string_view kPsf2SequenceStart = "\xFE";
constexpr std::string_view kPsf2EntryEnd = "\xFF";
constexpr std::string_view kPsf1SequenceStart = "\xFE\xFF";
constexpr std::string_view kPsf1EntryEnd = "\xFF\xFF";

// PSF1 holds 256 or 512 glyphs and characters of 16 bits.
void ExpectPsf1Holds(const ConsoleFont& font) {
  if (!ConsoleTakes(font)) {
    throw Failure("PSF1 holds 256 or 512 glyphs, not the base font's " +
                  std::to_string(font.glyphs.size()) + "; write PSF2, without --psf1");
  }
  for (const GlyphCharacters& entry : font.table) {
    bool wide = std::any_of(entry.characters.begin(), entry.characters.end(),
                            [](char32_t character) { return character > 0xFFFF; });
    for (const std::u32string& sequence : entry.sequences) {
      wide = wide || std::any_of(sequence.begin(), sequence.end(),
                                 [](char32_t character) { return character > 0xFFFF; });
    }
    if (wide) {
      throw Failure("the base font's table has characters beyond U+FFFF, which PSF1 cannot "
                    "hold; write PSF2, without --psf1");
    }
  }
}

bool HasSequences(const ConsoleFont& font) {
  return std::any_of(font.table.begin(), font.table.end(),
                     [](const GlyphCharacters& entry) { return !entry.sequences.empty(); });
}

// Each glyph's entry: its characters, each sequence after `sequence_start`, then `entry_end`.
template <typename AppendCharacter>
void AppendTable(std::string& bytes, const ConsoleFont& font, std::string_view sequence_start,
                 std::string_view entry_end, const AppendCharacter& append) {
  for (const GlyphCharacters& entry : font.table) {
    for (char32_t character : entry.characters) append(bytes, character);
    for (const std::u32string& sequence : entry.sequences) {
      bytes += sequence_start;
      for (char32_t character : sequence) append(bytes, character);
    }
    bytes += entry_end;
  }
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
    layout.glyphs_at = LittleEndian(bytes, 8);
    layout.has_table = (LittleEndian(bytes, 12) & kPsf2HasTable) != 0;
    layout.count = LittleEndian(bytes, 16);
    layout.glyph_bytes = LittleEndian(bytes, 20);
    layout.height = LittleEndian(bytes, 24);
    layout.width = LittleEndian(bytes, 28);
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
  if (layout.count == 0 || layout.count > kMaxFontGlyphs) {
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

// A character of the table: one of the entry's own, or the next of the sequence it is in.
void AddToEntry(GlyphCharacters& entry, bool in_sequence, char32_t character) {
  if (in_sequence) {
    entry.sequences.back() += character;
  } else {
    entry.characters.push_back(character);
  }
}

[[noreturn]] void TableRunsPast(const std::string& path, uint64_t glyph, uint64_t count) {
  throw Failure(path + ": the Unicode table runs past the end of the file (the entry of glyph " +
                std::to_string(glyph) + " of " + std::to_string(count) + " has no end)");
}

[[noreturn]] void TableOversized(const std::string& path, size_t extra) {
  throw Failure(path + " is oversized: " + std::to_string(extra) +
                " bytes follow the end of the Unicode table");
}

// Every step moves forward through the file, so parsing ends at its end at the latest.
std::vector<GlyphCharacters> ReadUtf16Table(const std::vector<uint8_t>& bytes, size_t at,
                                            uint64_t count, const std::string& path) {
  std::vector<GlyphCharacters> table(count);
  for (uint64_t glyph = 0; glyph < count; ++glyph) {
    bool in_sequence = false;
    for (;;) {
      if (at + 2 > bytes.size()) TableRunsPast(path, glyph, count);
      char32_t unit = LittleEndian(bytes, at, 2);
      at += 2;
      if (unit == 0xFFFF) break;
      if (unit == 0xFFFE) {
        in_sequence = true;
        table[glyph].sequences.emplace_back();
        continue;
      }
      AddToEntry(table[glyph], in_sequence, unit);
    }
  }
  // Some fonts of the Linux console end their table with one stray byte; no unit fits in it.
  if (bytes.size() - at > 1) TableOversized(path, bytes.size() - at);
  return table;
}

std::vector<GlyphCharacters> ReadUtf8Table(const std::vector<uint8_t>& bytes, size_t at,
                                           uint64_t count, const std::string& path) {
  std::vector<GlyphCharacters> table(count);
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
        table[glyph].sequences.emplace_back();
        continue;
      }
      long character = platform::DecodeUtf8(text, at);
      if (character < 0) {
        throw Failure(path + ": the Unicode table of glyph " + std::to_string(glyph) +
                      " is not UTF-8");
      }
      AddToEntry(table[glyph], in_sequence, static_cast<char32_t>(character));
    }
  }
  if (at < bytes.size()) TableOversized(path, bytes.size() - at);
  return table;
}

std::vector<GlyphCharacters> ReadTable(const std::vector<uint8_t>& bytes,
                                       const PsfLayout& layout, const std::string& path) {
  if (!layout.has_table) return {};
  size_t table_at = layout.glyphs_at + layout.count * layout.glyph_bytes;
  return layout.version == 1 ? ReadUtf16Table(bytes, table_at, layout.count, path)
                             : ReadUtf8Table(bytes, table_at, layout.count, path);
}

}  // namespace

std::string Psf2Bytes(const ConsoleFont& font) {
  std::string bytes(reinterpret_cast<const char*>(kPsf2Magic), sizeof kPsf2Magic);
  const uint32_t flags = font.table.empty() ? 0 : kPsf2HasTable;
  for (uint32_t field : {0u, kPsf2HeaderBytes, flags, static_cast<uint32_t>(font.glyphs.size()),
                         uint32_t{kCellRows}, uint32_t{kCellRows}, 8u}) {
    AppendLittleEndian(bytes, field, 4);
  }
  AppendGlyphs(bytes, font);
  AppendTable(bytes, font, kPsf2SequenceStart, kPsf2EntryEnd,
              [](std::string& out, char32_t character) { out += platform::Utf8(character); });
  return bytes;
}

std::string Psf1Bytes(const ConsoleFont& font) {
  ExpectPsf1Holds(font);
  uint8_t mode = font.glyphs.size() == 512 ? kPsf1Glyphs512 : 0;
  if (!font.table.empty()) mode |= HasSequences(font) ? kPsf1HasSequences : kPsf1HasTable;
  std::string bytes(reinterpret_cast<const char*>(kPsf1Magic), sizeof kPsf1Magic);
  bytes += static_cast<char>(mode);
  bytes += static_cast<char>(kCellRows);
  AppendGlyphs(bytes, font);
  AppendTable(bytes, font, kPsf1SequenceStart, kPsf1EntryEnd,
              [](std::string& out, char32_t unit) { AppendLittleEndian(out, unit, 2); });
  return bytes;
}

bool ConsoleTakes(const ConsoleFont& font) {
  return font.glyphs.size() == 256 || font.glyphs.size() == 512;
}

bool IsPsf(const std::vector<uint8_t>& bytes) {
  return BeginsWith(bytes, kPsf1Magic) || BeginsWith(bytes, kPsf2Magic);
}

ReadFont ReadPsf(const std::vector<uint8_t>& bytes, const std::string& path) {
  const PsfLayout layout = LayoutOf(bytes, path);
  ReadFont font;
  font.rows = static_cast<int64_t>(layout.height);
  font.by_position = true;
  font.table = ReadTable(bytes, layout, path);
  const auto glyphs = bytes.begin() + static_cast<std::ptrdiff_t>(layout.glyphs_at);
  font.bitmaps.assign(glyphs, glyphs + static_cast<std::ptrdiff_t>(layout.count * layout.height));
  return font;
}

}  // namespace glyphfont
