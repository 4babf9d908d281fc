// OpenType bitmap font: the glyphs as one strike of 16 pixels an em in EBLC and EBDT, the tables
// FreeType reads for a font without outlines. Pango 1.44 and later take bitmap fonts only in
// this form. Every glyph is the whole cell, so one index subtable (format 2: one size and one
// set of metrics for all) locates them, and the images are bit-aligned (format 5), the cell's
// rows one after the other.
#include "tools/glyphfont/formats.h"
#include "tools/glyphfont/sfnt.h"

namespace glyphfont {

namespace {

using sfnt::Writer;

constexpr uint32_t kVersion2 = 0x00020000;
constexpr uint32_t kBitmapSizeAt = 8;
constexpr uint32_t kIndexArrayAt = kBitmapSizeAt + 48;
constexpr uint32_t kIndexArrayBytes = 8;
constexpr uint32_t kIndexSubtableBytes = 8 + 4 + 8;
constexpr uint32_t kImagesAt = 4;  // after EBDT's version

uint32_t ImageBytes(int width) { return static_cast<uint32_t>((width * kCellRows + 7) / 8); }

// The strike's line metrics, the same across as down: the cell and its baseline.
void LineMetrics(Writer& out, int width) {
  out.I8(sfnt::kAscentRows);
  out.I8(-sfnt::kDescentRows);
  out.U8(static_cast<uint32_t>(width));  // widthMax
  out.I8(1);                             // caretSlopeNumerator and Denominator: upright
  out.I8(0);
  out.I8(0);                    // caretOffset
  out.I8(0);                    // minOriginSB
  out.I8(0);                    // minAdvanceSB
  out.I8(sfnt::kAscentRows);    // maxBeforeBL
  out.I8(-sfnt::kDescentRows);  // minAfterBL
  out.I8(0);
  out.I8(0);
}

sfnt::Table Eblc(int width, int count) {
  Writer out;
  out.U32(kVersion2);
  out.U32(1);  // numSizes
  out.U32(kIndexArrayAt);
  out.U32(kIndexArrayBytes + kIndexSubtableBytes);
  out.U32(1);  // numberOfIndexSubTables
  out.U32(0);  // colorRef
  LineMetrics(out, width);
  LineMetrics(out, width);
  out.U16(0);
  out.U16(static_cast<uint32_t>(count - 1));
  out.U8(sfnt::kPixelsPerEm);  // ppemX
  out.U8(sfnt::kPixelsPerEm);  // ppemY
  out.U8(1);                   // bitDepth
  out.I8(1);                   // flags: horizontal metrics
  out.U16(0);
  out.U16(static_cast<uint32_t>(count - 1));
  out.U32(kIndexArrayBytes);  // the subtable follows the array
  out.U16(2);                 // indexFormat
  out.U16(5);                 // imageFormat
  out.U32(kImagesAt);
  out.U32(ImageBytes(width));
  // BigGlyphMetrics: the cell, its top row 12 above the baseline; down, centred on the origin.
  out.U8(kCellRows);
  out.U8(static_cast<uint32_t>(width));
  out.I8(0);
  out.I8(sfnt::kAscentRows);
  out.U8(static_cast<uint32_t>(width));
  out.I8(-width / 2);
  out.I8(0);
  out.U8(kCellRows);
  return {"EBLC", out.bytes};
}

sfnt::Table Ebdt(const ConsoleFont& font, int width) {
  Writer out;
  out.U32(kVersion2);
  for (int glyph = 0; glyph < sfnt::GlyphCount(font); ++glyph) {
    uint32_t bits = 0;
    int count = 0;
    for (int row = 0; row < kCellRows; ++row) {
      for (int column = 0; column < width; ++column) {
        bits = bits << 1 | (sfnt::Dot(font, glyph, row, column, width) ? 1 : 0);
        if (++count % 8 == 0) out.U8(bits);
      }
    }
    if (count % 8 != 0) out.U8(bits << (8 - count % 8));
  }
  return {"EBDT", out.bytes};
}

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
  return sfnt::FontBytes(face, {Eblc(width, count), Ebdt(font, width), Maxp(count)});
}

}  // namespace glyphfont
