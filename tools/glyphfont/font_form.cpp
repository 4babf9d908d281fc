#include "tools/glyphfont/font_form.h"

#include <algorithm>

#include "platform/builtin_font.h"

namespace glyphfont {

RowBytes BuiltinGlyph(int code) {
  RowBytes rows{};
  std::copy_n(platform::kBuiltinFont.begin() + code * kCellRows, kCellRows, rows.begin());
  return rows;
}

ConsoleFont ConsoleFontOf(const Design& design) {
  ConsoleFont font;
  for (int code = 0; code < kConsoleCodes; ++code) {
    if (code >= kFirstCode && code <= kLastCode) {
      font.glyphs[code] = GlyphOf(design, code);
      font.origin[code] = Origin::kFontFile;
    } else if (code == ' ') {
      font.glyphs[code] = RowBytes{};
      font.origin[code] = Origin::kBlank;
    } else {
      font.glyphs[code] = BuiltinGlyph(code);
      font.origin[code] = Origin::kBuiltin;
    }
  }
  return font;
}

Design BuiltinDesign() {
  Design design;
  for (int code = kFirstCode; code <= kLastCode; ++code) GlyphOf(design, code) = BuiltinGlyph(code);
  return design;
}

long DecodeUtf8(std::string_view text, size_t& at) {
  const uint8_t lead = static_cast<uint8_t>(text[at++]);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (extra < 0 || text.size() - at < static_cast<size_t>(extra)) return -1;
  long code_point = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    const uint8_t next = static_cast<uint8_t>(text[at++]);
    if ((next & 0xC0) != 0x80) return -1;
    code_point = code_point << 6 | (next & 0x3F);
  }
  constexpr long kShortest[4] = {0, 0x80, 0x800, 0x10000};
  bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  if (code_point < kShortest[extra] || surrogate || code_point > 0x10FFFF) return -1;
  return code_point;
}

std::string CharName(int code) {
  return "'" + std::string(1, static_cast<char>(code)) + "' (" + std::to_string(code) + ")";
}

}  // namespace glyphfont
