// The README's pictures: the command that makes them with the script front makes, from the
// program just built, exactly the pictures that the tree holds and the README shows.
#include <gtest/gtest.h>

#include <string>

#include "platform/internal/host/png_image.h"
#include "tests/support/test_support.h"

namespace {

const std::string kSourceDir = GLYPHCRAFT_SOURCE_DIR;

platform::PngPicture Picture(const std::string& path) {
  platform::PngPicture picture;
  std::string error;
  EXPECT_TRUE(platform::ReadPng(path, picture, error)) << path << ": " << error;
  return picture;
}

TEST(ReadmePictures, TheCommandMakesThePicturesTheTreeHolds) {
  test_support::TempDir dir;
  test_support::Run run;
  run.program = kSourceDir + "/scripts/make-readme-pictures.sh";
  run.args = {test_support::ProgramPath("glyphcraft"), dir.File("pictures")};
  run.adapter = dir.File("adapter");
  // The user's settings must not reach the pictures.
  run.env = {{"GLYPHCRAFT_TRACE", dir.File("trace")}, {"GLYPHCRAFT_SCALE", "3"}};
  test_support::ProcessResult made = test_support::RunProcess(run);
  ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  EXPECT_FALSE(test_support::FileExists(dir.File("trace")));

  const std::string readme = test_support::ReadFile(kSourceDir + "/README.md");
  for (const std::string name : {"start.png", "dialog.png"}) {
    platform::PngPicture fresh = Picture(dir.File("pictures/" + name));
    platform::PngPicture kept = Picture(kSourceDir + "/docs/pictures/" + name);
    EXPECT_EQ(fresh.width, 720) << name;
    EXPECT_EQ(fresh.height, 400) << name;
    EXPECT_EQ(kept.width, fresh.width) << name;
    EXPECT_EQ(kept.height, fresh.height) << name;
    EXPECT_TRUE(kept.pixels == fresh.pixels)
        << "docs/pictures/" << name << " is not what the build makes: run "
        << "`cmake --build build --target readme_pictures` and commit the pictures";
    EXPECT_NE(readme.find("](docs/pictures/" + name + ")"), std::string::npos) << name;
  }
  // Two different screens: the dialog is over the editor.
  EXPECT_FALSE(Picture(dir.File("pictures/start.png")).pixels ==
               Picture(dir.File("pictures/dialog.png")).pixels);
}

}  // namespace
