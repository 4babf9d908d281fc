#include "fontcore/glyph.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

struct Pixel {
  int column;
  int row;
  uint8_t value;
};

struct PackCase {
  std::string name;
  std::vector<Pixel> pixels;
  RowBytes expected;
};

GlyphGrid GridOf(const std::vector<Pixel>& pixels) {
  GlyphGrid grid{};
  for (const Pixel& p : pixels) GridCell(grid, p.column, p.row) = p.value;
  return grid;
}

std::vector<Pixel> Column(int column, uint8_t value) {
  std::vector<Pixel> pixels;
  for (int row = 1; row <= 16; ++row) pixels.push_back({column, row, value});
  return pixels;
}

RowBytes Filled(uint8_t byte) {
  RowBytes rows;
  rows.fill(byte);
  return rows;
}

TEST(PackGlyph, PacksEachRowWithColumnOneInBitSeven) {
  std::vector<Pixel> diagonal;
  RowBytes diagonal_rows{};
  for (int row = 1; row <= 16; ++row) {
    int column = (row - 1) % 8 + 1;
    diagonal.push_back({column, row, 1});
    diagonal_rows[row - 1] = static_cast<uint8_t>(0x80 >> (column - 1));
  }
  std::vector<Pixel> every_cell_255;
  for (int column = 1; column <= 8; ++column) {
    for (const Pixel& p : Column(column, 255)) every_cell_255.push_back(p);
  }
  RowBytes top_left{};
  top_left[0] = 0x80;
  RowBytes bottom_right{};
  bottom_right[15] = 0x01;
  RowBytes mixed_values{};
  mixed_values[4] = 0xA5;  // columns 1, 3, 6 and 8 of row 5, each set with a different value

  const std::vector<PackCase> cases = {
      {"empty", {}, RowBytes{}},
      {"top left pixel", {{1, 1, 1}}, top_left},
      {"bottom right pixel", {{8, 16, 1}}, bottom_right},
      {"column 1", Column(1, 1), Filled(0x80)},
      {"column 8", Column(8, 1), Filled(0x01)},
      {"column 1 from a file's 255", Column(1, 255), Filled(0x80)},
      {"every cell 255", every_cell_255, Filled(0xFF)},
      {"diagonal", diagonal, diagonal_rows},
      {"any non-zero value", {{1, 5, 1}, {3, 5, 2}, {6, 5, 0x80}, {8, 5, 0x7F}}, mixed_values},
  };
  for (const PackCase& c : cases) {
    EXPECT_EQ(PackGlyph(GridOf(c.pixels)), c.expected) << c.name;
  }
}

TEST(LoadCharShape, PutsTheRowsIntoFontBlockZero) {
  test_support::TestMachine tm;
  platform::Adapter& adapter = tm.machine().adapter();
  RowBytes rows;
  for (int i = 0; i < 16; ++i) rows[i] = static_cast<uint8_t>(0x11 * i);
  std::vector<uint8_t> b_before(adapter.glyph('B'), adapter.glyph('B') + 32);

  LoadCharShape('A', rows);
  EXPECT_EQ(std::memcmp(adapter.glyph('A'), rows.data(), 16), 0);
  EXPECT_EQ(std::vector<uint8_t>(adapter.glyph('B'), adapter.glyph('B') + 32), b_before);

  LoadCharShape(255, RowBytes{});
  EXPECT_EQ(std::memcmp(adapter.glyph(255), RowBytes{}.data(), 16), 0);
}

}  // namespace
