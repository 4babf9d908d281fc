// The raw font reader on any bytes, for each height a name can give (.f8, .f14, .f16), also as a
// whole base font.
#include "tests/fuzz/glyphfont_input.h"
#include "tools/glyphfont/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings&) {
    for (const char* name : {"fuzz.f8", "fuzz.f14", "fuzz.f16"}) {
      try {
        glyphfont::LeftOut left_out;
        const glyphfont::ReadFont font =
            glyphfont::ReadRaw(bytes, glyphfont::RawHeightOfName(name), name);
        glyphfont::Warnings warnings;
        (void)glyphfont::DesignOf(font, {}, name, warnings, left_out);
        (void)glyphfont::BaseFontOf(font, name);
      } catch (const glyphfont::Failure&) {
      }
    }
  });
  return 0;
}
