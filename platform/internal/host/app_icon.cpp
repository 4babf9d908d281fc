#include "platform/internal/host/app_icon.h"

#include <algorithm>
#include <cstddef>

#include "platform/internal/host/builtin_font.h"

namespace platform {
namespace {

constexpr uint8_t kIconCode = 'G';
constexpr uint32_t kBackground = 0x0000AA;  // the blue of the function-key buttons
constexpr uint32_t kSetDot = 0xFFFF55;      // the yellow of the hot keys
constexpr uint32_t kClearDot = 0x2A2AC8;

bool DotSet(int column, int row) {
  return (kBuiltinFont[16 * kIconCode + row] & (0x80 >> column)) != 0;
}

}  // namespace

std::vector<uint32_t> DrawAppIcon(int size) {
  // The dots the letter covers, with one clear dot around them.
  int left = 8, right = -1, top = 16, bottom = -1;
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 8; ++column) {
      if (!DotSet(column, row)) continue;
      left = std::min(left, column);
      right = std::max(right, column);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
    }
  }
  if (right < 0) return {};
  --left, --top, ++right, ++bottom;
  const int columns = right - left + 1;
  const int rows = bottom - top + 1;
  // Square dots as large as fit in seven eighths of the icon, a line of background between them.
  const int pitch = size * 7 / 8 / std::max(columns, rows);
  const int x0 = (size - columns * pitch) / 2;
  const int y0 = (size - rows * pitch) / 2;
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, kBackground);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const int font_column = left + column;
      const int font_row = top + row;
      const bool inside = font_column >= 0 && font_column < 8 && font_row >= 0 && font_row < 16;
      const uint32_t colour = inside && DotSet(font_column, font_row) ? kSetDot : kClearDot;
      for (int y = 1; y < pitch; ++y) {
        for (int x = 1; x < pitch; ++x) {
          pixels[static_cast<size_t>(y0 + row * pitch + y) * size + x0 + column * pitch + x] = colour;
        }
      }
    }
  }
  return pixels;
}

}  // namespace platform
