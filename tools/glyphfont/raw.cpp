// Raw fonts: row bytes and nothing else, 256 glyphs one after the other, the form of the VGA's
// own font and of DOS-era .f08/.f14/.f16 files.
#include <algorithm>
#include <cctype>

#include "tools/glyphfont/arguments.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

std::string RawBytes(const ConsoleFont& font) {
  if (font.glyphs.size() != kConsoleCodes) {
    throw Failure("a raw font holds 256 glyphs, not the base font's " +
                  std::to_string(font.glyphs.size()) + "; PSF holds them all");
  }
  std::string bytes;
  for (const RowBytes& rows : font.glyphs) bytes.append(rows.begin(), rows.end());
  return bytes;
}

ReadFont ReadRaw(const std::vector<uint8_t>& bytes, int height, const std::string& path) {
  if (height < 0) {
    throw Failure(path + ": glyphs of " + std::to_string(height) + " rows cannot be");
  }
  if (bytes.size() == kFontFileBytes) {
    throw Failure(path + " is 12,032 bytes, the size of a Glyphcraft font file, not a raw font");
  }
  if (height == 0 && (bytes.empty() || bytes.size() % kConsoleCodes != 0)) {
    throw Failure(path + " is " + std::to_string(bytes.size()) +
                  " bytes long; a raw font is 256 glyphs of the same number of rows");
  }
  const size_t rows = height > 0 ? static_cast<size_t>(height) : bytes.size() / kConsoleCodes;
  // Both at most 64 MiB here: their product fits in 64 bits.
  if (bytes.size() != size_t{kConsoleCodes} * rows) {
    throw Failure(path + " is " + std::to_string(bytes.size()) + " bytes long; 256 glyphs of " +
                  std::to_string(rows) + " rows are " + std::to_string(kConsoleCodes * rows));
  }
  ReadFont font;
  font.rows = static_cast<int64_t>(rows);
  font.by_position = true;
  font.bitmaps = bytes;
  return font;
}

int RawHeightOfName(const std::string& path) {
  // "font.f16.gz" is a raw font packed as the console fonts are.
  const bool packed = Extension(path) == "gz";
  const std::string extension = Extension(packed ? path.substr(0, path.size() - 3) : path);
  if (extension.size() < 2 || extension.size() > 3 || extension[0] != 'f') return 0;
  int height = 0;
  for (char digit : extension.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(digit))) return 0;
    height = height * 10 + (digit - '0');
  }
  return height;
}

}  // namespace glyphfont
