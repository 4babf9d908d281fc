#include "fontcore/glyph.h"

#include "platform/pc.h"

RowBytes PackGlyph(const GlyphGrid& grid) {
  RowBytes rows{};
  for (int row = 1; row <= kGlyphRows; ++row) {
    uint8_t byte = 0;
    for (int column = 1; column <= kGlyphColumns; ++column) {
      if (GridCell(grid, column, row) != 0) byte |= BitWeights[column - 1];
    }
    rows[row - 1] = byte;
  }
  return rows;
}

void LoadCharShape(uint8_t code, const RowBytes& rows) {
  pc::LoadUserShapes(kGlyphRows, 0, 1, code, rows.data());
}
