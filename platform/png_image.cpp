#include "platform/png_image.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
  } else if (image.format & PNG_FORMAT_FLAG_LINEAR) {
    // 16-bit channels would pass through a gamma conversion on the way to 8 bits.
    error = "cannot read " + path + ": 16-bit pictures are not supported, only 8-bit ones";
    ok = false;
  } else if (image.width > kMaxPngSide || image.height > kMaxPngSide) {
    error = "cannot read " + path + ": a picture of " + std::to_string(image.width) + "x" +
            std::to_string(image.height) + " dots is too large";
    ok = false;
  }
  std::vector<png_byte> rgba;
  if (ok) {
    // Grey and palette pictures widen to RGB exactly; alpha is read and dropped.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    ok = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    if (!ok) error = "cannot read " + path + ": " + image.message;
  }
  png_image_free(&image);
  std::fclose(file);
  if (!ok) return false;

  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    picture.pixels[i] = static_cast<uint32_t>(rgba[4 * i]) << 16 |
                        static_cast<uint32_t>(rgba[4 * i + 1]) << 8 | rgba[4 * i + 2];
  }
  return true;
}

}  // namespace platform
