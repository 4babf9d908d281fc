// The BDF reader on any text that begins as a BDF font does, also as a whole base font.
#include "tests/fuzz/glyphfont_input.h"
#include "tools/glyphfont/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings& warnings) {
    glyphfont::LeftOut left_out;
    if (glyphfont::IsBdf(bytes)) {
      (void)glyphfont::DesignOf(glyphfont::ReadBdf(bytes, "fuzz.bdf"), {}, "fuzz.bdf", warnings,
                                left_out);
    }
  });
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings&) {
    if (glyphfont::IsBdf(bytes)) {
      (void)glyphfont::BaseFontOf(glyphfont::ReadBdf(bytes, "fuzz.bdf"), "fuzz.bdf");
    }
  });
  return 0;
}
