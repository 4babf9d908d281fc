// The Unifont hex reader on any text that begins as a line of hex does, also as a whole base
// font.
#include "tests/fuzz/glyphfont_input.h"
#include "tools/glyphfont/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings& warnings) {
    glyphfont::LeftOut left_out;
    if (glyphfont::IsHex(bytes)) {
      (void)glyphfont::DesignOf(glyphfont::ReadHex(bytes, "fuzz.hex"), {}, "fuzz.hex", warnings,
                                left_out);
    }
  });
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings&) {
    if (glyphfont::IsHex(bytes)) {
      (void)glyphfont::BaseFontOf(glyphfont::ReadHex(bytes, "fuzz.hex"), "fuzz.hex");
    }
  });
  return 0;
}
