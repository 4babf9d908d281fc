// The PSF reader (versions 1 and 2, with and without a Unicode table) on any bytes that begin as
// a PSF font does, and the whole font that a base font is read as, written out again.
#include "tests/fuzz/glyphfont_input.h"
#include "tools/glyphfont/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings& warnings) {
    if (glyphfont::IsPsf(bytes)) (void)glyphfont::ReadPsf(bytes, "fuzz.psf", warnings);
  });
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings&) {
    if (!glyphfont::IsPsf(bytes)) return;
    const glyphfont::ConsoleFont font = glyphfont::ReadWholePsf(bytes, "fuzz.psf");
    (void)glyphfont::Psf2Bytes(font);
    (void)glyphfont::Psf1Bytes(font);
  });
  return 0;
}
