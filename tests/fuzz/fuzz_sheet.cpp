// The font sheet reader on any bytes that begin as a PNG picture does.
#include "tests/fuzz/glyphfont_input.h"
#include "tools/glyphfont/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings&) {
    if (glyphfont::IsPng(bytes)) (void)glyphfont::ReadSheet(bytes, "fuzz.png");
  });
  return 0;
}
