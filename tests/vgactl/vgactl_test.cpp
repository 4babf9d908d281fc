// vgactl on an adapter of its own: reset, the text dump, the picture, the font, and wrong calls.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/adapter.h"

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

// What another program may leave in the adapter: a cursor held off the 80x25 screen, shown as
// held and hidden since nothing draws it, and a video mode that nothing here sets, whose memory is
// still shown as it is, with a note.
TEST(Vgactl, ACursorOffTheScreenIsHiddenAndAForeignModeIsKept) {
  TempDir dir;
  ASSERT_EQ(Vgactl(dir, {"reset"}).exit_code, 0);
  struct Case {
    uint8_t mode, column, row;
    uint16_t shape;
    const char* cursor;
  } cases[] = {
      {3, 255, 255, platform::kCursorUnderline, "cursor 256 256 hidden\n"},
      {3, 80, 0, platform::kCursorUnderline, "cursor 81 1 hidden\n"},
      {3, 0, 25, platform::kCursorUnderline, "cursor 1 26 hidden\n"},
      {3, 79, 24, platform::kCursorUnderline, "cursor 80 25 visible\n"},
      {3, 3, 4, platform::kCursorHidden, "cursor 4 5 hidden\n"},
      {7, 255, 255, platform::kCursorUnderline, "cursor 256 256 hidden\n"},
  };
  for (const Case& c : cases) {
    std::string adapter = ReadFile(dir.File("adapter"));
    adapter[platform::adapter_layout::kModeOffset] = static_cast<char>(c.mode);
    adapter[platform::adapter_layout::kCursorColumnOffset] = static_cast<char>(c.column);
    adapter[platform::adapter_layout::kCursorRowOffset] = static_cast<char>(c.row);
    adapter[platform::adapter_layout::kCursorShapeOffset] = static_cast<char>(c.shape);
    adapter[platform::adapter_layout::kCursorShapeOffset + 1] = static_cast<char>(c.shape >> 8);
    adapter[platform::adapter_layout::kVideoOffset] = 'Q';
    test_support::WriteFile(dir.File("adapter"), adapter);
    ProcessResult text = Vgactl(dir, {"text"});
    EXPECT_EQ(text.exit_code, 0);
    EXPECT_EQ(text.out.substr(0, 1), "Q");  // the file was kept, not made afresh
    EXPECT_NE(text.out.find("\n" + std::string(c.cursor) + "mouse 1 1\n"), std::string::npos)
        << text.out.substr(text.out.size() - 40);
    if (c.mode == 3) {
      EXPECT_EQ(text.err, "");
    } else {
      EXPECT_EQ(text.err,
                "vgactl: the adapter holds video mode 7, which nothing here sets; shown as the "
                "text of mode 3\n");
    }
  }
}

}  // namespace
