#include "platform/internal/host/png_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "platform/internal/devices/vga_renderer.h"
#include "tests/support/test_support.h"

namespace {

using platform::kPictureHeight;
using platform::kPictureWidth;

TEST(PngImage, WrittenScreenReadsBackDotForDot) {
  test_support::TempDir dir;
  // Every channel value in every position, so that a swapped or dropped byte shows.
  std::vector<uint32_t> pixels(kPictureWidth * kPictureHeight);
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<uint32_t>((i * 2654435761u) & 0xFFFFFF);
  }
  for (int i = 0; i < 16; ++i) pixels[i] = platform::kVgaPalette[i];
  const std::string path = dir.File("shot.png");
  std::string error;
  ASSERT_TRUE(platform::WritePng(path, pixels.data(), kPictureWidth, kPictureHeight, error))
      << error;

  platform::PngPicture picture;
  ASSERT_TRUE(platform::ReadPng(path, picture, error)) << error;
  EXPECT_EQ(picture.width, kPictureWidth);
  EXPECT_EQ(picture.height, kPictureHeight);
  EXPECT_TRUE(picture.pixels == pixels);
}

TEST(PngImage, WritesEightBitRgb) {
  test_support::TempDir dir;
  const uint32_t pixels[2] = {0x123456, 0xABCDEF};
  const std::string path = dir.File("tiny.png");
  std::string error;
  ASSERT_TRUE(platform::WritePng(path, pixels, 2, 1, error)) << error;
  // The IHDR chunk: bit depth 8, colour type 2 (truecolour, no alpha).
  const std::string file = test_support::ReadFile(path);
  ASSERT_GT(file.size(), 26u);
  EXPECT_EQ(file.substr(12, 4), "IHDR");
  EXPECT_EQ(file[24], 8);
  EXPECT_EQ(file[25], 2);
}

TEST(PngImage, ReadsRgbaDroppingAlpha) {
  test_support::TempDir dir;
  const std::string path = dir.File("rgba.png");
  const png_byte rgba[] = {0x12, 0x34, 0x56, 0xFF, 0xAB, 0xCD, 0xEF, 0x00};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr), 0) << image.message;

  platform::PngPicture picture;
  std::string error;
  ASSERT_TRUE(platform::ReadPng(path, picture, error)) << error;
  ASSERT_EQ(picture.width, 2);
  ASSERT_EQ(picture.height, 1);
  EXPECT_EQ(picture.pixels, (std::vector<uint32_t>{0x123456, 0xABCDEF}));
}

TEST(PngImage, UnwritablePathIsAnErrorThatNamesIt) {
  test_support::TempDir dir;
  const uint32_t pixel = 0;
  const std::string path = dir.File("missing/shot.png");
  std::string error;
  EXPECT_FALSE(platform::WritePng(path, &pixel, 1, 1, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(PngImage, ReadingWhatIsNoPngIsAnError) {
  test_support::TempDir dir;
  const std::string text = dir.File("notes.png");
  test_support::WriteFile(text, "this is not a picture\n");
  platform::PngPicture picture;
  for (const std::string& path : {text, dir.File("absent.png")}) {
    std::string error;
    EXPECT_FALSE(platform::ReadPng(path, picture, error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

}  // namespace
