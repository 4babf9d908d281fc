// Build step: Glyphcraft's icon written as a square PNG.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/internal/host/app_icon.h"
#include "platform/internal/host/png_image.h"

int main(int argc, char** argv) {
  int size = 0;
  const std::string size_text = argc == 3 ? argv[2] : "";
  auto [end, error] = std::from_chars(size_text.data(), size_text.data() + size_text.size(), size);
  if (argc != 3 || error != std::errc() || end != size_text.data() + size_text.size() ||
      size < 16 || size > 512) {
    std::fprintf(stderr, "usage: draw_icon OUT.png SIZE (16 to 512 pixels)\n");
    return 2;
  }
  const std::vector<uint32_t> pixels = platform::DrawAppIcon(size);
  if (pixels.empty()) {
    std::fprintf(stderr, "draw_icon: the built-in font's G is blank\n");
    return 1;
  }
  std::string why;
  if (!platform::WritePng(argv[1], pixels.data(), size, size, why)) {
    std::fprintf(stderr, "draw_icon: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
