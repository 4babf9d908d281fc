#include "tools/glyphfont/font_form.h"

#include <algorithm>

#include "platform/builtin_font.h"
#include "platform/vga_renderer.h"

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

uint16_t CellRow(int code, uint8_t row, int width) {
  const bool ninth = width == kNineDotWidth &&
                     platform::ExtendsNinthDot(static_cast<uint8_t>(code)) && (row & 1) != 0;
  return static_cast<uint16_t>(row << 8 | (ninth ? 0x80 : 0));
}

std::string CharName(int code) {
  return "'" + std::string(1, static_cast<char>(code)) + "' (" + std::to_string(code) + ")";
}

}  // namespace glyphfont
