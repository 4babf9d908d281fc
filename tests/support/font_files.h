#pragma once
// Font files made in a test, on fontcore's own layout: FONT_COUNT records of RECORD_SIZE bytes,
// the first for code kFirstFontCode, each the pattern's GlyphGrid byte for byte.
#include <array>
#include <cstddef>
#include <string>

#include "fontcore/font_file.h"

namespace test_support {

inline constexpr size_t kFontFileBytes = size_t{FONT_COUNT} * RECORD_SIZE;

// The patterns of codes 33 to 126: [code - kFirstFontCode].
using FontPatterns = std::array<GlyphGrid, FONT_COUNT>;

// The font file that holds `patterns`.
std::string FontFileOf(const FontPatterns& patterns);

}  // namespace test_support
