#include "tools/glyphfont/font_form.h"

#include <algorithm>

#include "platform/internal/builtin_font.h"
#include "platform/internal/cp437.h"
#include "platform/internal/vga_renderer.h"

namespace glyphfont {

RowBytes BuiltinGlyph(int code) {
  RowBytes rows{};
  std::copy_n(platform::kBuiltinFont.begin() + code * kCellRows, kCellRows, rows.begin());
  return rows;
}

std::vector<char32_t> CharactersOf(const ConsoleFont& font, size_t glyph) {
  if (!font.table.empty()) return font.table[glyph].characters;
  return glyph < kConsoleCodes ? platform::Cp437Characters(static_cast<int>(glyph))
                               : std::vector<char32_t>();
}

ConsoleFont ConsoleFontOf(const Design& design) {
  ConsoleFont font;
  font.glyphs.resize(kConsoleCodes);
  font.origin.resize(kConsoleCodes);
  font.table.resize(kConsoleCodes);
  for (int code = 0; code < kConsoleCodes; ++code) {
    font.table[code].characters = platform::Cp437Characters(code);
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

ConsoleFont ConsoleFontOf(const Design& design, const ConsoleFont& base, Warnings& warnings) {
  ConsoleFont font = base;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    bool placed = false;
    for (size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
      const bool listed =
          font.table.empty()
              ? glyph == static_cast<size_t>(code)
              : std::find(font.table[glyph].characters.begin(),
                          font.table[glyph].characters.end(),
                          static_cast<char32_t>(code)) != font.table[glyph].characters.end();
      if (!listed) continue;
      font.glyphs[glyph] = GlyphOf(design, code);
      font.origin[glyph] = Origin::kFontFile;
      placed = true;
    }
    if (!placed) {
      warnings.push_back("the base font has no glyph for " + CharName(code) +
                         "; the font file's is left out");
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
