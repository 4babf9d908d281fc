/*
 * Compares a screen picture cell by cell, with the look a cell should have or with the same cell
 * of another picture, and saves pictures as binary PPM. Nothing is kept between calls, and a
 * cell's dots are found from its column, its row and the glyph height alone.
 */
#include "tests/console/console_screen.h"

#include "tests/support/test_support.h"

namespace console_test {

int DotsDiffering(const Picture& picture, int column, int row, const CellLook& look, int height) {
  // Attribute 1Eh, for example, gives foreground 14 on background 1.
  const int foreground = look.attribute & 0x0F, background = look.attribute >> 4;
  const bool ninth = look.position >= 0xB0 && look.position <= 0xDF;
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t bits = look.rows[y];
    for (int x = 0; x < kCellWidth; ++x) {
      // Bit 7 is the leftmost dot. The ninth dot, x = 8, has no bit of its own: it repeats bit 0
      // or stays background.
      const bool set = x < 8 ? (bits & (0x80 >> x)) != 0 : ninth && (bits & 1) != 0;
      const int shown = test_support::PcColourNearest(picture.Pixel(column * kCellWidth + x, row * height + y));
      if (shown != (set ? foreground : background)) ++differing;
    }
  }
  return differing;
}

bool SameCell(const Picture& a, const Picture& b, int column, int row, int height) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = row * height; y < (row + 1) * height; ++y) {
    for (int x = column * kCellWidth; x < (column + 1) * kCellWidth; ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
  }
  return true;
}

void SavePicture(const Picture& picture, const std::string& path) {
  test_support::WriteFile(path, "P6\n" + std::to_string(picture.width) + " " +
                                    std::to_string(picture.height) + "\n255\n" +
                                    std::string(picture.rgb.begin(), picture.rgb.end()));
}

}  // namespace console_test
