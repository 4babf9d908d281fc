// The base font of an export: the whole font that the design's 94 glyphs go into, read by the
// format's own reader.
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

ConsoleFont ReadBaseFont(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadInput(path);
  if (IsPsf(bytes)) return ReadWholePsf(bytes, path);
  if (IsBdf(bytes)) return ReadWholeBdf(bytes, path);
  const int height = RawHeightOfName(path);
  if (height > 0 || bytes.size() == size_t{kConsoleCodes} * kCellRows) {
    return ReadWholeRaw(bytes, height, path);
  }
  throw Failure(path + " is not a PSF or BDF font, nor a raw font of 256 glyphs of 16 rows "
                       "(4096 bytes, or a name ending in .f16)");
}

}  // namespace glyphfont
