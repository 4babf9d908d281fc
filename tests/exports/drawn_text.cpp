#include "tests/exports/drawn_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "platform/internal/host/cp437.h"
#include "platform/internal/host/png_image.h"

namespace exports_test {
namespace {

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
  bool empty() const { return right < left; }
};

Box BoxOf(const Ink& ink) {
  Box box{ink.width, ink.height, -1, -1};
  for (int y = 0; y < ink.height; ++y) {
    for (int x = 0; x < ink.width; ++x) {
      if (!ink.At(x, y)) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

int Brightness(uint32_t pixel) {
  return static_cast<int>(((pixel >> 16) & 0xFF) * 299 + ((pixel >> 8) & 0xFF) * 587 +
                          (pixel & 0xFF) * 114) / 1000;
}

bool InkAt(const Ink& ink, int x, int y) {
  return x >= 0 && y >= 0 && x < ink.width && y < ink.height && ink.At(x, y);
}

// The pixels of `ink` from (left, top), `width` by `height`, one line a row.
std::string Art(const Ink& ink, int left, int top, int width, int height) {
  std::string art;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) art += InkAt(ink, x, y) ? '#' : '.';
    art += '\n';
  }
  return art;
}

}  // namespace

glyphfont_test::Glyphs TestDesign() {
  glyphfont_test::Glyphs glyphs = glyphfont_test::BuiltinGlyphs();
  for (glyphfont_test::Rows& rows : glyphs) {
    for (uint8_t& row : rows) {
      uint8_t mirrored = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if (row & (1 << bit)) mirrored |= static_cast<uint8_t>(0x80 >> bit);
      }
      row = mirrored;
    }
  }
  return glyphs;
}

glyphfont_test::Rows ExportedRows(int code) {
  static const glyphfont_test::Glyphs design = TestDesign();
  if (code == ' ') return {};
  if (code >= 33 && code <= 126) return design[code - 33];
  return glyphfont_test::BuiltinRows(code);
}

std::vector<int> Cp437Codes(const std::string& text) {
  std::vector<int> codes;
  for (size_t at = 0; at < text.size();) {
    long character = platform::DecodeUtf8(text, at);
    int code = character < 0 ? -1 : platform::Cp437FromUnicode(static_cast<char32_t>(character));
    if (code < 0) throw std::invalid_argument("a sample character outside code page 437");
    codes.push_back(code);
  }
  return codes;
}

Ink ExpectedInk(const std::string& text, int cell_width) {
  const std::vector<int> codes = Cp437Codes(text);
  Ink ink;
  ink.width = static_cast<int>(codes.size()) * cell_width;
  ink.height = 16;
  ink.set.assign(static_cast<size_t>(ink.width) * ink.height, 0);
  for (size_t cell = 0; cell < codes.size(); ++cell) {
    const glyphfont_test::Rows rows = ExportedRows(codes[cell]);
    const bool line_graphics = codes[cell] >= 0xC0 && codes[cell] <= 0xDF;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < cell_width; ++x) {
        const int column = x < 8 ? x : line_graphics ? 7 : -1;
        if (column >= 0 && (rows[y] & (0x80 >> column))) {
          ink.set[static_cast<size_t>(y) * ink.width + cell * cell_width + x] = 1;
        }
      }
    }
  }
  return ink;
}

Ink InkOf(const window_test::Picture& picture) {
  std::map<uint32_t, int> counts;
  for (uint32_t pixel : picture.pixels) ++counts[pixel];
  uint32_t background = 0;
  int most = 0;
  for (const auto& [pixel, count] : counts) {
    if (count > most) {
      most = count;
      background = pixel;
    }
  }
  const int background_brightness = Brightness(background);
  int largest = 0;
  for (uint32_t pixel : picture.pixels) {
    largest = std::max(largest, std::abs(Brightness(pixel) - background_brightness));
  }
  Ink ink;
  ink.width = picture.width;
  ink.height = picture.height;
  ink.set.reserve(picture.pixels.size());
  for (uint32_t pixel : picture.pixels) {
    const int difference = std::abs(Brightness(pixel) - background_brightness);
    ink.set.push_back(largest > 0 && 2 * difference > largest);
    ink.smoothed += difference > 0 && difference < largest;
  }
  return ink;
}

window_test::Picture PictureOfPng(const std::string& path) {
  platform::PngPicture png;
  std::string error;
  if (!platform::ReadPng(path, png, error)) throw std::runtime_error(error);
  window_test::Picture picture;
  picture.width = png.width;
  picture.height = png.height;
  picture.pixels = std::move(png.pixels);
  return picture;
}

std::string Differences(const Ink& drawn, const Ink& expected, const std::string& text,
                        int cell_width) {
  const Box drawn_box = BoxOf(drawn);
  if (drawn_box.empty()) return "nothing drawn: the picture is all background";
  const Box expected_box = BoxOf(expected);
  const int dx = drawn_box.left - expected_box.left;
  const int dy = drawn_box.top - expected_box.top;
  const std::vector<int> codes = Cp437Codes(text);

  std::string report;
  for (size_t cell = 0; cell < codes.size(); ++cell) {
    int differing = 0;
    for (int y = 0; y < expected.height; ++y) {
      for (int x = 0; x < cell_width; ++x) {
        const int column = static_cast<int>(cell) * cell_width + x;
        differing += InkAt(drawn, column + dx, y + dy) != expected.At(column, y);
      }
    }
    if (differing > 0) {
      char line[96];
      std::snprintf(line, sizeof line, "cell %zu (code %02Xh): %d of %d pixels differ\n", cell + 1,
                    static_cast<unsigned>(codes[cell]), differing, cell_width * expected.height);
      report += line;
    }
  }
  int stray = 0;
  for (int y = drawn_box.top; y <= drawn_box.bottom; ++y) {
    for (int x = drawn_box.left; x <= drawn_box.right; ++x) {
      const bool inside = x - dx >= 0 && x - dx < expected.width && y - dy >= 0 &&
                          y - dy < expected.height;
      stray += !inside && drawn.At(x, y);
    }
  }
  if (stray > 0) report += std::to_string(stray) + " inked pixels outside the text's cells\n";
  if (report.empty()) return report;

  // Wide and high enough for all the drawn ink, placed as the expected ink is.
  const int width =
      std::max(expected.width, expected_box.left + drawn_box.right - drawn_box.left + 1);
  const int height =
      std::max(expected.height, expected_box.top + drawn_box.bottom - drawn_box.top + 1);
  return report + "expected:\n" + Art(expected, 0, 0, width, height) + "drawn:\n" +
         Art(drawn, dx, dy, width, height);
}

}  // namespace exports_test
