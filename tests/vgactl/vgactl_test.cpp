// vgactl on an adapter of its own: reset, the text dump, the picture, the font, and wrong calls.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/builtin_font.h"
#include "platform/png_image.h"
#include "tests/support/test_support.h"

namespace {

using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::RunProcess;
using test_support::TempDir;

ProcessResult Vgactl(const TempDir& dir, std::vector<std::string> args) {
  test_support::Run run;
  run.program = "vgactl";
  run.args = std::move(args);
  run.adapter = dir.File("adapter");
  return RunProcess(run);
}

TEST(Vgactl, ResetThenTextShowsTheBlankScreen) {
  TempDir dir;
  test_support::WriteFile(dir.File("adapter"), "not an adapter");
  ASSERT_EQ(Vgactl(dir, {"reset"}).exit_code, 0);
  EXPECT_EQ(ReadFile(dir.File("adapter")).size(), 41024u);
  ProcessResult text = Vgactl(dir, {"text"});
  ASSERT_EQ(text.exit_code, 0);
  std::string expected;
  for (int row = 0; row < 25; ++row) expected += std::string(80, ' ') + "\n";
  expected += "\n";
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) expected += "07";
    expected += "\n";
  }
  expected += "cursor 1 1 visible\nmouse 1 1\n";
  EXPECT_EQ(text.out, expected);
}

TEST(Vgactl, ShotIsTheBlankScreenButForTheCursor) {
  TempDir dir;
  ASSERT_EQ(Vgactl(dir, {"reset"}).exit_code, 0);
  ASSERT_EQ(Vgactl(dir, {"shot", dir.File("x.png")}).exit_code, 0);
  platform::PngPicture picture;
  std::string error;
  ASSERT_TRUE(platform::ReadPng(dir.File("x.png"), picture, error)) << error;
  ASSERT_EQ(picture.width, 720);
  ASSERT_EQ(picture.height, 400);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 720; ++x) {
      bool cursor = x < 9 && (y == 13 || y == 14);
      ASSERT_EQ(picture.pixels[y * 720 + x], cursor ? 0xAAAAAAu : 0u) << x << "," << y;
    }
  }
}

TEST(Vgactl, FontWritesTheFontInUse) {
  TempDir dir;
  ASSERT_EQ(Vgactl(dir, {"reset"}).exit_code, 0);
  ASSERT_EQ(Vgactl(dir, {"font", dir.File("font.bin")}).exit_code, 0);
  std::string font = ReadFile(dir.File("font.bin"));
  ASSERT_EQ(font.size(), 4096u);
  EXPECT_EQ(font, std::string(platform::kBuiltinFont.begin(), platform::kBuiltinFont.end()));
}

TEST(Vgactl, WrongCallsPrintTheUsage) {
  TempDir dir;
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {}, {"paint"}, {"shot"}, {"text", "extra"}, {"font", "a", "b"}}) {
    ProcessResult result = Vgactl(dir, args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("usage: vgactl"), std::string::npos);
  }
  ProcessResult unwritable = Vgactl(dir, {"shot", dir.File("no/such/folder/x.png")});
  EXPECT_EQ(unwritable.exit_code, 1);
  EXPECT_NE(unwritable.err.find("x.png"), std::string::npos);
}

TEST(Vgactl, ADumpThatCannotBeWrittenIsAnError) {
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TempDir dir;
  test_support::Run full;
  full.program = "/bin/sh";
  full.args = {"-c", "exec \"$0\" text > /dev/full", test_support::ProgramPath("vgactl")};
  full.adapter = dir.File("adapter");
  ProcessResult text = RunProcess(full);
  EXPECT_EQ(text.exit_code, 1);
  EXPECT_NE(text.err.find("cannot write the dump"), std::string::npos) << text.err;
}

}  // namespace
