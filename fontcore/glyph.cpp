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

GlyphGrid UnpackGlyph(const RowBytes& rows) {
  GlyphGrid grid{};
  for (int row = 1; row <= kGlyphRows; ++row) {
    for (int column = 1; column <= kGlyphColumns; ++column) {
      GridCell(grid, column, row) = (rows[row - 1] & BitWeights[column - 1]) != 0 ? 1 : 0;
    }
  }
  return grid;
}

void LoadCharShape(uint8_t code, const RowBytes& rows) {
  pc::LoadUserShapes(kGlyphRows, 0, 1, code, rows.data());
}
