// The gzip unpacking of every input on any bytes, and what it unpacks to as the readers see it.
#include "tests/fuzz/glyphfont_input.h"
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings& warnings) {
    const std::vector<uint8_t> unpacked = glyphfont::Unpack(bytes, "fuzz.psf.gz");
    glyphfont::LeftOut left_out;
    if (glyphfont::IsPsf(unpacked)) {
      (void)glyphfont::DesignOf(glyphfont::ReadPsf(unpacked, "fuzz.psf.gz"), {}, "fuzz.psf.gz",
                                warnings, left_out);
    }
  });
  return 0;
}
