#pragma once
// The console's picture cell by cell: what the emulated VGA shows of a glyph in a colour, and
// how many dots of a cell differ from that.
#include <array>
#include <cstdint>
#include <string>

#include "tests/console/guest_machine.h"

namespace console_test {

inline constexpr int kColumns = 80;
inline constexpr int kCellWidth = 9;

using GlyphRows = std::array<uint8_t, 16>;

// What one cell should show: the glyph's rows at the font position the console put in video
// memory, in the colours of a VGA attribute byte.
struct CellLook {
  GlyphRows rows{};
  int position = 0;
  uint8_t attribute = 0x07;
};

// The rows of cells on a picture of glyphs `height` dots high: 25 of 16, 28 of 14.
inline int RowsOf(const Picture& picture, int height = 16) { return picture.height / height; }

// The dots of cell (column, row), from 0, of glyphs `height` dots high, that differ from `look`,
// each dot taken as the nearest of the VGA's 16 colours. QEMU repeats the 8th dot in the 9th for
// positions B0h-DFh (a VGA for C0h-DFh) and shows the attribute's bit 7 as a bright background.
int DotsDiffering(const Picture& picture, int column, int row, const CellLook& look,
                  int height = 16);

// True when the two pictures show cell (column, row) alike, dot for dot.
bool SameCell(const Picture& a, const Picture& b, int column, int row, int height = 16);

// The picture as a PPM file, for a person to look at.
void SavePicture(const Picture& picture, const std::string& path);

}  // namespace console_test
