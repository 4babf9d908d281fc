// The font file of Glyphcraft and RAMGLYPH: 94 records of 128 bytes with no header, record k the
// character with code k + 32, each a GlyphGrid column by column.
#include <algorithm>

#include "fontcore/other_formats.h"
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

// A font of another format would be taken for glyph rows: it is refused whole, as RAMGLYPH
// refuses it.
Design ReadFontFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadStart(path, kLargestOtherFont);
  const OtherFormat other_format = OtherFontFormat(bytes);
  if (other_format.found()) throw Failure(OtherFormatMessage(path, other_format));
  return ReadFontFile(bytes, path);
}

Design ReadFontFile(const std::vector<uint8_t>& bytes, const std::string& path) {
  if (bytes.size() < kFontFileBytes) {
    throw Failure(path + " is " + std::to_string(bytes.size()) +
                  " bytes long; a font file is 12,032 bytes, 94 records of 128");
  }
  Design design;
  for (int record = 0; record < FONT_COUNT; ++record) {
    GlyphGrid grid;
    std::copy_n(bytes.begin() + record * kGlyphBytes, kGlyphBytes, grid.begin());
    design[record] = PackGlyph(grid);
  }
  return design;
}

std::string FontFileBytes(const Design& design) {
  std::string bytes;
  bytes.reserve(kFontFileBytes);
  for (const RowBytes& rows : design) {
    GlyphGrid grid = UnpackGlyph(rows);
    bytes.append(grid.begin(), grid.end());
  }
  return bytes;
}

}  // namespace glyphfont
