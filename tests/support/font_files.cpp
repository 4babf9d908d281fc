/*
 * Lays a set of glyph patterns end to end as one font file image.
 */
#include "tests/support/font_files.h"

namespace test_support {

std::string FontFileOf(const FontPatterns& patterns) {
  std::string bytes;
  bytes.reserve(kFontFileBytes);
  for (const GlyphGrid& pattern : patterns) bytes.append(pattern.begin(), pattern.end());
  return bytes;
}

}  // namespace test_support
