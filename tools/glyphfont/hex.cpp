// GNU Unifont's .hex: one line a glyph, its code point in 4 to 6 hex digits, a colon and its
// rows in hex, 2 digits a row of 8 dots (32 for 8 x 16) or 4 a row of 16 (64 for 16 x 16).
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <string_view>

#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

namespace {

constexpr size_t kMinCodeDigits = 4;
constexpr size_t kMaxCodeDigits = 6;
constexpr size_t kNarrowDigits = 2 * kCellRows;  // 8 x 16

bool IsHexDigits(std::string_view text) {
  return !text.empty() &&
         text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// The code point of a line "XXXX:...", or -1 when it does not begin as one.
long CodePointOf(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon < kMinCodeDigits || colon > kMaxCodeDigits ||
      !IsHexDigits(line.substr(0, colon))) {
    return -1;
  }
  long code = 0;
  std::from_chars(line.data(), line.data() + colon, code, 16);
  return code;
}

uint8_t HexByte(std::string_view digits) {
  unsigned value = 0;
  std::from_chars(digits.data(), digits.data() + 2, value, 16);
  return static_cast<uint8_t>(value);
}

}  // namespace

std::string HexBytes(const ConsoleFont& font) {
  // Each character under the first glyph that stands for it, in the order of the characters.
  std::map<char32_t, size_t> glyph_of;
  for (size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
    for (char32_t character : CharactersOf(font, glyph)) glyph_of.emplace(character, glyph);
  }
  std::string hex;
  for (const auto& [character, glyph] : glyph_of) {
    char line[16];
    std::snprintf(line, sizeof line, "%04X:", static_cast<unsigned>(character));
    hex += line;
    for (uint8_t row : font.glyphs[glyph]) {
      std::snprintf(line, sizeof line, "%02X", row);
      hex += line;
    }
    hex += '\n';
  }
  return hex;
}

bool IsHex(const std::vector<uint8_t>& bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                              std::min(bytes.size(), kMaxCodeDigits + 1));
  return CodePointOf(text) >= 0;
}

ReadFont ReadHex(const std::vector<uint8_t>& bytes, const std::string& path) {
  if (bytes.size() > kMaxInputBytes) {
    throw Failure(path + " is larger than " + std::to_string(kMaxInputBytes >> 20) +
                  " MiB, far more than a font");
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ReadFont font;
  font.rows = kCellRows;
  int64_t wide = 0;
  int64_t number = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    const long code = CodePointOf(line);
    if (code < 0) {
      throw Failure(where + "not a line of Unifont hex: a code point of 4 to 6 hex digits and "
                            "':' should begin it");
    }
    if (code > kLastUnicode) {
      throw Failure(where + std::string(line.substr(0, line.find(':'))) +
                    " is beyond Unicode's last code point, 10FFFF");
    }
    const std::string_view digits = line.substr(line.find(':') + 1);
    if (!IsHexDigits(digits) || digits.size() % kNarrowDigits != 0) {
      throw Failure(where + "the glyph of U+" + std::string(line.substr(0, line.find(':'))) +
                    " is not 32 hex digits (8x16) or a multiple of them (16x16 and wider)");
    }
    if (digits.size() > kNarrowDigits) {
      ++wide;
      continue;
    }
    for (size_t row = 0; row < kCellRows; ++row) {
      font.bitmaps.push_back(HexByte(digits.substr(2 * row, 2)));
    }
    font.table.push_back({{static_cast<char32_t>(code)}, {}});
  }
  if (wide > 0) {
    font.notes.push_back("passed over " + std::to_string(wide) +
                         (wide == 1 ? " glyph" : " glyphs") + " wider than 8 dots");
  }
  return font;
}

}  // namespace glyphfont
