#pragma once
// Text as the programs that take our exported fonts draw it, and as our glyphs say it must look:
// both reduced to ink and background, so that a program's colours, margins and offsets do not
// matter, then compared cell by cell.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/glyphfont_support.h"
#include "tests/window/harness/x_session.h"

namespace exports_test {

struct Ink {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> set;  // one per pixel, row by row
  // Pixels of neither the background's nor the ink's colour, as smoothing draws the edges of
  // outlines that do not fall on the pixel grid.
  int smoothed = 0;
  bool At(int x, int y) const { return set[static_cast<size_t>(y) * width + x] != 0; }
};

// The design the tests export: the built-in font's glyphs mirrored, so that no other font on the
// machine draws like it.
glyphfont_test::Glyphs TestDesign();

// The 16 row bytes that an exported font holds for the code page 437 code: the design's for 33
// to 126, blank for the space, the built-in font's for the others.
glyphfont_test::Rows ExportedRows(int code);

// The code page 437 codes of UTF-8 `text`; a character outside the code page throws.
std::vector<int> Cp437Codes(const std::string& text);

// `text` drawn with ExportedRows in cells of `cell_width` (8, or 9 as the VGA's 9-dot cell:
// the eighth column repeated for C0h-DFh, the ninth blank elsewhere) by 16 rows.
Ink ExpectedInk(const std::string& text, int cell_width);

// The pixels that stand out from the picture's background, which is its most common colour:
// those whose brightness differs from it by more than half of the largest difference, so that
// smoothed edges count by how much of the pixel the glyph covers, and are counted.
Ink InkOf(const window_test::Picture& picture);

window_test::Picture PictureOfPng(const std::string& path);

// Empty when `drawn` holds `expected` with the ink of both in the same place relative to each
// other and nothing else inked; else what differs, cell by cell, with both pictures as text art.
std::string Differences(const Ink& drawn, const Ink& expected, const std::string& text,
                        int cell_width);

}  // namespace exports_test
