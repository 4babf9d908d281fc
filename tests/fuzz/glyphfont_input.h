#pragma once
// What the glyphfont fuzz targets share: the input as the tool holds a file, and the run of one
// reader, which may refuse the bytes with a message but must do nothing else.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/glyphfont/font_model.h"

template <typename Reader>
void ReadAsGlyphfont(const uint8_t* data, size_t size, Reader read) {
  const std::vector<uint8_t> bytes(data, data + size);
  glyphfont::Warnings warnings;
  try {
    read(bytes, warnings);
  } catch (const glyphfont::Failure&) {
  } catch (const glyphfont::UsageError&) {
  }
}
