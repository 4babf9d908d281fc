// The base font of an export: the whole font that the design's 94 glyphs go into, read by the
// format's own reader.
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

namespace {

ConsoleFont ReadWholeFont(const std::vector<uint8_t>& bytes, const std::string& path) {
  if (IsPsf(bytes)) return ReadWholePsf(bytes, path);
  if (IsBdf(bytes)) return ReadWholeBdf(bytes, path);
  if (IsPcf(bytes)) return ReadWholePcf(bytes, path);
  const int height = RawHeightOfName(path);
  if (height > 0 || bytes.size() == size_t{kConsoleCodes} * kCellRows) {
    return ReadWholeRaw(bytes, height, path);
  }
  throw Failure(path + " is not a PSF, BDF or PCF font, nor a raw font of 256 glyphs of 16 rows "
                       "(4096 bytes, or a name ending in .f16)");
}

}  // namespace

ConsoleFont ReadBaseFont(const std::string& path) { return ReadBaseFont(ReadInput(path), path); }

ConsoleFont ReadBaseFont(const std::vector<uint8_t>& bytes, const std::string& path) {
  ConsoleFont font = ReadWholeFont(bytes, path);
  // A BDF may hold no character; no format is written without a glyph.
  if (font.glyphs.empty()) throw Failure(path + " holds no glyph");
  return font;
}

}  // namespace glyphfont
