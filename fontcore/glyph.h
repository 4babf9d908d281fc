#pragma once
// One character pattern and the adapter's row format.
#include <array>
#include <cstdint>

// 8 columns by 16 rows, one byte per pixel (0 clear, any other value set), column by column:
// the pixel of column c and row r (1-based) is byte 16 * (c - 1) + (r - 1).
inline constexpr int kGlyphColumns = 8;
inline constexpr int kGlyphRows = 16;
inline constexpr int kGlyphBytes = kGlyphColumns * kGlyphRows;
using GlyphGrid = std::array<uint8_t, kGlyphBytes>;

// 16 row bytes, the top row first; bit 7 is the leftmost pixel.
using RowBytes = std::array<uint8_t, kGlyphRows>;

// The weights of grid columns 1 to 8 in a row byte.
inline constexpr std::array<uint8_t, kGlyphColumns> BitWeights = {128, 64, 32, 16, 8, 4, 2, 1};

inline uint8_t& GridCell(GlyphGrid& grid, int column, int row) {
  return grid[16 * (column - 1) + (row - 1)];
}
inline uint8_t GridCell(const GlyphGrid& grid, int column, int row) {
  return grid[16 * (column - 1) + (row - 1)];
}

RowBytes PackGlyph(const GlyphGrid& grid);

// The reverse of PackGlyph: set pixels hold 1, clear ones 0.
GlyphGrid UnpackGlyph(const RowBytes& rows);

// One video BIOS call: AX=1100h, BH=16, BL=0, CX=1, DX=code.
void LoadCharShape(uint8_t code, const RowBytes& rows);
