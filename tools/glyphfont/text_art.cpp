// The glyphs as text art: each pixel two terminal cells wide, since a cell is about twice as
// high as it is wide, so that a glyph keeps its proportions.
#include <algorithm>

#include "tools/glyphfont/formats.h"

namespace glyphfont {

namespace {

constexpr int kBlockWidth = 2 * 8;
constexpr int kGap = 2;

void TrimRight(std::string& line) {
  line.erase(line.find_last_not_of(' ') + 1);
}

}  // namespace

std::string TextArt(const ConsoleFont& font, const std::vector<int>& codes, bool ascii, int width) {
  const std::string set = ascii ? "##" : "\u2588\u2588";
  const std::string clear = " .";
  const size_t per_band = static_cast<size_t>(std::max(1, (width + kGap) / (kBlockWidth + kGap)));
  std::string art;
  for (size_t first = 0; first < codes.size(); first += per_band) {
    const size_t last = std::min(codes.size(), first + per_band);
    std::string label_line;
    for (size_t i = first; i < last; ++i) {
      std::string label = std::string(1, static_cast<char>(codes[i])) + " " +
                          std::to_string(codes[i]);
      label.resize(kBlockWidth + kGap, ' ');
      label_line += label;
    }
    TrimRight(label_line);
    if (first > 0) art += "\n";
    art += label_line + "\n";
    for (int row = 0; row < kCellRows; ++row) {
      std::string line;
      for (size_t i = first; i < last; ++i) {
        if (i > first) line += std::string(kGap, ' ');
        for (int column = 0; column < 8; ++column) {
          line += font.glyphs[codes[i]][row] & BitWeights[column] ? set : clear;
        }
      }
      TrimRight(line);
      art += line + "\n";
    }
  }
  return art;
}

}  // namespace glyphfont
