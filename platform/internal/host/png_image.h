#pragma once
// PNG files of 0x00RRGGBB pixels, through libpng.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/internal/host/host_helpers.h"

namespace platform {

// False when the file cannot be written; `error` then says why.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              std::string& error);

// The largest width or height ReadPng takes: screens and font sheets are a few thousand dots
// across, and a file whose header claims more is refused before anything is allocated for it.
inline constexpr int kMaxPngSide = 16384;

// For tests and tools that read a picture back.
struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
bool ReadPng(const std::string& path, PngPicture& picture, std::string& error);
// The same from the bytes of a PNG file; `name` is what a message calls it. A header that
// announces more pixels than the file's image data can unpack to is refused before anything is
// allocated for them.
bool ReadPngFromMemory(const std::vector<uint8_t>& bytes, const std::string& name,
                       PngPicture& picture, std::string& error);

}  // namespace platform
