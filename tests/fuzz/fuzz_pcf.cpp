// The PCF reader on any bytes that begin as a PCF font does: every table's offset, size, count
// and format word as the file gives them, also as a whole base font.
#include "tests/fuzz/glyphfont_input.h"
#include "tools/glyphfont/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings& warnings) {
    glyphfont::LeftOut left_out;
    if (glyphfont::IsPcf(bytes)) {
      (void)glyphfont::DesignOf(glyphfont::ReadPcf(bytes, "fuzz.pcf"), {}, "fuzz.pcf", warnings,
                                left_out);
    }
  });
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings&) {
    if (glyphfont::IsPcf(bytes)) {
      (void)glyphfont::BaseFontOf(glyphfont::ReadPcf(bytes, "fuzz.pcf"), "fuzz.pcf");
    }
  });
  return 0;
}
