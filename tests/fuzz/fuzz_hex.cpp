// The Unifont hex reader on any text that begins as a line of hex does.
#include "tests/fuzz/glyphfont_input.h"
#include "tools/glyphfont/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings& warnings) {
    glyphfont::LeftOut left_out;
    if (glyphfont::IsHex(bytes)) (void)glyphfont::ReadHex(bytes, "fuzz.hex", warnings, left_out);
  });
  return 0;
}
