// OpenType bitmap font: the glyphs as one strike of 16 pixels an em (sfnt::Strikes) and no
// outlines. Pango 1.44 and later take bitmap fonts only in this form.
#include "tools/glyphfont/formats.h"
#include "tools/glyphfont/sfnt.h"

namespace glyphfont {

namespace {

using sfnt::Writer;

// Version 0.5: the number of glyphs alone, as a font without outlines has it.
sfnt::Table Maxp(int count) {
  Writer out;
  out.U32(0x00005000);
  out.U16(static_cast<uint32_t>(count));
  return {"maxp", out.bytes};
}

}  // namespace

std::string OtbBytes(const ConsoleFont& font, const ExportForm& form, int64_t modified) {
  const int width = form.width;
  sfnt::Face face{.font = &font, .form = form, .modified = modified};
  const int count = sfnt::GlyphCount(font);
  face.boxes.assign(static_cast<size_t>(count),
                    {0, -sfnt::kDescentRows * sfnt::kUnitsPerPixel, width * sfnt::kUnitsPerPixel,
                     sfnt::kAscentRows * sfnt::kUnitsPerPixel, false});
  std::vector<sfnt::Table> tables = sfnt::Strikes(font, width, {1});
  tables.push_back(Maxp(count));
  return sfnt::FontBytes(face, std::move(tables));
}

}  // namespace glyphfont
