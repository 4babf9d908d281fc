// The PSF reader (versions 1 and 2, with and without a Unicode table) on any bytes that begin as
// a PSF font does.
#include "tests/fuzz/glyphfont_input.h"
#include "tools/glyphfont/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings& warnings) {
    if (glyphfont::IsPsf(bytes)) (void)glyphfont::ReadPsf(bytes, "fuzz.psf", warnings);
  });
  return 0;
}
