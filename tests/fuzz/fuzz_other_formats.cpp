// Telling a font of another format from a font file, on any bytes, plain or packed with gzip,
// and the message that names it.
#include "fontcore/other_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const OtherFormat format = OtherFontFormat(bytes);
  if (format.found()) (void)OtherFormatMessage("fuzz.SCR", format);
  return 0;
}
