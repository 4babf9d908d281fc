// Bitmap strikes in EBLC and EBDT, the tables FreeType reads a font's embedded bitmaps from: the
// whole font of an OTB, and beside the outlines of a TTF, where Xft's programs size their cells
// by the bitmaps' metrics, the whole cell, rather than by the outlines' ink. Every glyph is the
// whole cell, so one index subtable a strike (format 2: one size and one set of metrics for
// all) locates its glyphs, and the images are bit-aligned (format 5), the cell's rows one after
// the other.
#include "tools/glyphfont/sfnt.h"

namespace glyphfont::sfnt {

namespace {

constexpr uint32_t kVersion2 = 0x00020000;
constexpr uint32_t kSizesAt = 8;  // after EBLC's version and numSizes
constexpr uint32_t kSizeBytes = 48;
constexpr uint32_t kIndexArrayBytes = 8;
constexpr uint32_t kIndexSubtableBytes = 8 + 4 + 8;
constexpr uint32_t kImagesAt = 4;  // after EBDT's version

uint32_t ImageBytes(int width, int scale) {
  return static_cast<uint32_t>((width * scale * kCellRows * scale + 7) / 8);
}

// The strike's line metrics, the same across as down: the cell and its baseline.
void LineMetrics(Writer& out, int width, int scale) {
  out.I8(kAscentRows * scale);
  out.I8(-kDescentRows * scale);
  out.U8(static_cast<uint32_t>(width * scale));  // widthMax
  out.I8(1);  // caretSlopeNumerator and Denominator: upright
  out.I8(0);
  out.I8(0);  // caretOffset
  out.I8(0);  // minOriginSB
  out.I8(0);  // minAdvanceSB
  out.I8(kAscentRows * scale);    // maxBeforeBL
  out.I8(-kDescentRows * scale);  // minAfterBL
  out.I8(0);
  out.I8(0);
}

Table Eblc(int width, int count, const std::vector<int>& scales) {
  const auto strikes = static_cast<uint32_t>(scales.size());
  const uint32_t index_at = kSizesAt + kSizeBytes * strikes;
  Writer out;
  out.U32(kVersion2);
  out.U32(strikes);
  for (uint32_t strike = 0; strike < strikes; ++strike) {
    const int scale = scales[strike];
    out.U32(index_at + (kIndexArrayBytes + kIndexSubtableBytes) * strike);
    out.U32(kIndexArrayBytes + kIndexSubtableBytes);
    out.U32(1);  // numberOfIndexSubTables
    out.U32(0);  // colorRef
    LineMetrics(out, width, scale);
    LineMetrics(out, width, scale);
    out.U16(0);
    out.U16(static_cast<uint32_t>(count - 1));
    out.U8(static_cast<uint32_t>(kPixelsPerEm * scale));  // ppemX
    out.U8(static_cast<uint32_t>(kPixelsPerEm * scale));  // ppemY
    out.U8(1);  // bitDepth
    out.I8(1);  // flags: horizontal metrics
  }
  uint32_t images_at = kImagesAt;
  for (int scale : scales) {
    out.U16(0);
    out.U16(static_cast<uint32_t>(count - 1));
    out.U32(kIndexArrayBytes);  // the subtable follows the array
    out.U16(2);                 // indexFormat
    out.U16(5);                 // imageFormat
    out.U32(images_at);
    out.U32(ImageBytes(width, scale));
    // BigGlyphMetrics: the cell, its top row 12 dots above the baseline; down, centred on the
    // origin.
    out.U8(static_cast<uint32_t>(kCellRows * scale));
    out.U8(static_cast<uint32_t>(width * scale));
    out.I8(0);
    out.I8(kAscentRows * scale);
    out.U8(static_cast<uint32_t>(width * scale));
    out.I8(-width * scale / 2);
    out.I8(0);
    out.U8(static_cast<uint32_t>(kCellRows * scale));
    images_at += ImageBytes(width, scale) * static_cast<uint32_t>(count);
  }
  return {"EBLC", out.bytes};
}

Table Ebdt(const ConsoleFont& font, int width, const std::vector<int>& scales) {
  Writer out;
  out.U32(kVersion2);
  for (int scale : scales) {
    for (int glyph = 0; glyph < GlyphCount(font); ++glyph) {
      uint32_t bits = 0;
      int count = 0;
      for (int row = 0; row < kCellRows * scale; ++row) {
        for (int column = 0; column < width * scale; ++column) {
          bits = bits << 1 | (Dot(font, glyph, row / scale, column / scale, width) ? 1 : 0);
          if (++count % 8 == 0) out.U8(bits);
        }
      }
      if (count % 8 != 0) out.U8(bits << (8 - count % 8));
    }
  }
  return {"EBDT", out.bytes};
}

}  // namespace

std::vector<Table> Strikes(const ConsoleFont& font, int width, const std::vector<int>& scales) {
  const int count = GlyphCount(font);
  return {Eblc(width, count, scales), Ebdt(font, width, scales)};
}

}  // namespace glyphfont::sfnt
