// Build step: turns the gzip-compressed PSF1 console font into a C++ array of 256 x 16 row bytes.
#include <zlib.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: embed_builtin_font FONT.psf.gz OUT.cpp\n");
    return 2;
  }
  gzFile in = gzopen(argv[1], "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "embed_builtin_font: cannot open %s\n", argv[1]);
    return 1;
  }
  std::vector<unsigned char> data(64 * 1024);
  int got = gzread(in, data.data(), static_cast<unsigned>(data.size()));
  gzclose(in);
  constexpr int kGlyphs = 256, kHeight = 16;
  if (got < 4 + kGlyphs * kHeight || data[0] != 0x36 || data[1] != 0x04 || data[3] != kHeight) {
    std::fprintf(stderr, "embed_builtin_font: %s is not an 8x16 PSF1 font\n", argv[1]);
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::fprintf(stderr, "embed_builtin_font: cannot write %s\n", argv[2]);
    return 1;
  }
  std::fprintf(out, "#include \"platform/internal/host/builtin_font.h\"\n\nnamespace platform {\n");
  std::fprintf(out, "const std::array<uint8_t, kBuiltinFontBytes> kBuiltinFont = {\n");
  for (int i = 0; i < kGlyphs * kHeight; ++i) {
    std::fprintf(out, "0x%02x,%s", data[4 + i], i % 16 == 15 ? "\n" : "");
  }
  std::fprintf(out, "};\n}  // namespace platform\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
