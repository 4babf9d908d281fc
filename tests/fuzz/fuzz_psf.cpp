// The PSF reader (versions 1 and 2, with and without a Unicode table) on any bytes that begin as
// a PSF font does, with all rows and with a crop of 16 rows, as a font taller than 16 needs; and
// the whole font that a base font is read as, written out again.
#include "tests/fuzz/glyphfont_input.h"
#include "tools/glyphfont/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const glyphfont::RowCrop crop : {glyphfont::RowCrop{}, glyphfont::RowCrop{2, 17}}) {
    ReadAsGlyphfont(data, size, [&crop](const std::vector<uint8_t>& bytes,
                                        glyphfont::Warnings& warnings) {
      glyphfont::LeftOut left_out;
      if (glyphfont::IsPsf(bytes)) {
        (void)glyphfont::DesignOf(glyphfont::ReadPsf(bytes, "fuzz.psf"), crop, "fuzz.psf", warnings,
                                  left_out);
      }
    });
  }
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings&) {
    if (!glyphfont::IsPsf(bytes)) return;
    const glyphfont::ConsoleFont font = 
        glyphfont::BaseFontOf(glyphfont::ReadPsf(bytes, "fuzz.psf"), "fuzz.psf");
    (void)glyphfont::Psf2Bytes(font);
    (void)glyphfont::Psf1Bytes(font);
  });
  return 0;
}
