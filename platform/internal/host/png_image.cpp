#include "platform/internal/host/png_image.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace platform {

namespace {

std::string SystemError(const char* what, const std::string& path) {
  return std::string("cannot ") + what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "cannot write " + path + ": a picture of " + std::to_string(width) + "x" +
            std::to_string(height) + " dots is empty";
    return false;
  }
  std::vector<png_byte> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < rgb.size() / 3; ++i) {
    rgb[3 * i] = static_cast<png_byte>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<png_byte>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<png_byte>(pixels[i]);
  }

  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = SystemError("write", path);
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const bool encoded = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
  if (!encoded) error = "cannot write " + path + ": " + image.message;
  // A full disk shows only when the buffered rest is flushed; a half-written file is no picture.
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  if (encoded && !flushed) error = SystemError("write", path);
  const bool closed = std::fclose(file) == 0;
  if (encoded && flushed && !closed) error = SystemError("write", path);
  if (!(encoded && flushed && closed)) {
    std::remove(path.c_str());
    return false;
  }
  return true;
}

namespace {

// After png_image_begin_read: checks the picture and decodes it into `picture`, whose pixels
// libpng writes directly, 4 bytes a pixel, so that no second copy of the picture is made.
// Frees the image either way.
bool FinishRead(png_image& image, const std::string& name, PngPicture& picture,
                std::string& error) {
  bool ok = true;
  if (image.format & PNG_FORMAT_FLAG_LINEAR) {
    // 16-bit channels would pass through a gamma conversion on the way to 8 bits.
    error = "cannot read " + name + ": 16-bit pictures are not supported, only 8-bit ones";
    ok = false;
  } else if (image.width > kMaxPngSide || image.height > kMaxPngSide) {
    error = "cannot read " + name + ": a picture of " + std::to_string(image.width) + "x" +
            std::to_string(image.height) + " dots is too large";
    ok = false;
  }
  std::vector<uint32_t> pixels;
  if (ok) {
    // Grey and palette pictures widen to RGB exactly; alpha is read and dropped. In the byte
    // order that makes each pixel a 0xAARRGGBB number.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA
                                                              : PNG_FORMAT_ARGB;
    pixels.resize(static_cast<size_t>(image.width) * image.height);
    ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    if (!ok) error = "cannot read " + name + ": " + image.message;
  }
  png_image_free(&image);
  if (!ok) return false;
  for (uint32_t& pixel : pixels) pixel &= 0x00FFFFFF;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels = std::move(pixels);
  return true;
}

uint32_t BigEndian(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// Deflate codes a match of at most 258 bytes in no fewer than 2 bits: no compressed byte
// unpacks to more than 1032.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Whether the IDAT chunks of a PNG, whose header libpng has read, hold enough compressed bytes
// for the picture its header announces: the pixels' bytes, without the filter bytes of each row,
// are the least they unpack to, interlaced or not.
bool ImageDataCanHold(const std::vector<uint8_t>& bytes, uint32_t width, uint32_t height,
                      uint64_t& compressed) {
  // The header chunk comes first: its length, "IHDR", width, height, bit depth, colour type.
  const uint64_t depth = bytes[24];
  const uint8_t colour = bytes[25];
  const uint64_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
  const uint64_t least = uint64_t{width} * height * channels * depth / 8;
  compressed = 0;
  for (size_t at = 8; bytes.size() - at >= 8;) {
    const uint64_t length = BigEndian(&bytes[at]);
    const bool data = std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                                 bytes.begin() + static_cast<std::ptrdiff_t>(at) + 8, "IDAT");
    const uint64_t left = bytes.size() - at - 8;
    if (data) compressed += std::min(length, left);
    if (length + 4 >= left) break;  // the last chunk, or one cut short
    at += static_cast<size_t>(length) + 12;
  }
  return least <= compressed * kMaxDeflateRatio + kMaxDeflateRatio;
}

}  // namespace

bool ReadPng(const std::string& path, PngPicture& picture, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = SystemError("read", path);
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  bool ok = png_image_begin_read_from_stdio(&image, file) != 0;
  if (!ok) {
    error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
  } else {
    ok = FinishRead(image, path, picture, error);
  }
  std::fclose(file);
  return ok;
}

bool ReadPngFromMemory(const std::vector<uint8_t>& bytes, const std::string& name,
                       PngPicture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    error = "cannot read " + name + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  // libpng read the header, so the bytes hold one from byte 8 to 33.
  uint64_t compressed = 0;
  const bool within_side = image.width <= kMaxPngSide && image.height <= kMaxPngSide;
  if (within_side && !ImageDataCanHold(bytes, image.width, image.height, compressed)) {
    error = "cannot read " + name + ": its header announces a picture of " +
            std::to_string(image.width) + "x" + std::to_string(image.height) +
            " dots, more than its " + std::to_string(compressed) +
            " bytes of image data can hold";
    png_image_free(&image);
    return false;
  }
  return FinishRead(image, name, picture, error);
}

}  // namespace platform
