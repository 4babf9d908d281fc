// vgactl on an adapter of its own: reset, the text dump, the picture, the font, the table of
// codes, and wrong calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "platform/internal/devices/adapter.h"

#include "platform/internal/host/builtin_font.h"
#include "platform/internal/host/png_image.h"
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

using Cell = std::pair<int, int>;  // 1-based column and row

// Where the table of `vgactl chars` puts each code, read from its labels as a user reads them:
// the column labels 0 to F on one row, the row labels 00 to F0 at the left of the rows below.
std::map<int, Cell> CodeCells(const test_support::Dump& screen) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::map<int, Cell> cells;
  for (int header = 1; header <= platform::kScreenRows; ++header) {
    std::array<int, 16> columns{};
    int found = 0;
    for (int column = 1; column <= platform::kScreenColumns; ++column) {
      const std::string& text = screen.Char(column, header);
      if (text.size() != 1 || found == 16 || text[0] != kHex[found]) continue;
      columns[found++] = column;
    }
    if (found != 16) continue;
    for (int row = header + 1; row <= platform::kScreenRows; ++row) {
      for (int column = 1; column < columns[0]; ++column) {
        const std::string label = screen.Char(column, row) + screen.Char(column + 1, row);
        const char* digit =
            label.size() == 2 && label[1] == '0' ? std::strchr(kHex, label[0]) : nullptr;
        if (digit == nullptr || *digit == '\0') continue;
        for (int low = 0; low < 16; ++low) {
          cells[16 * static_cast<int>(digit - kHex) + low] = {columns[low], row};
        }
        break;
      }
    }
    break;
  }
  return cells;
}

// The 16 rows of the eight dots of a cell in a shot: a bit for each lit pixel.
std::array<uint8_t, 16> DotsOfCell(const platform::PngPicture& picture, Cell cell) {
  std::array<uint8_t, 16> rows{};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int pixel_x = (cell.first - 1) * 9 + x;
      const int pixel_y = (cell.second - 1) * 16 + y;
      if (picture.pixels[pixel_y * picture.width + pixel_x] != 0) rows[y] |= 0x80 >> x;
    }
  }
  return rows;
}

std::array<uint8_t, 16> BuiltinGlyph(int code) {
  std::array<uint8_t, 16> rows{};
  std::copy_n(&platform::kBuiltinFont[16 * code], 16, rows.begin());
  return rows;
}

uint32_t Generation(const TempDir& dir) {
  const std::string adapter = ReadFile(dir.File("adapter"));
  uint32_t generation = 0;
  std::memcpy(&generation, adapter.data() + platform::adapter_layout::kGenerationOffset, 4);
  return generation;
}

// After a font was loaded, `chars` and `shot` show every code in the shape the adapter holds, at
// the place its labels give, and TEXT below in the same shapes.
TEST(Vgactl, CharsShowsEveryCodeInTheLoadedFont) {
  TempDir dir;
  ASSERT_EQ(Vgactl(dir, {"reset"}).exit_code, 0);
  // A smiley, a letter, a frame piece (whose ninth column the VGA repeats) and the last code.
  std::map<int, std::array<uint8_t, 16>> changed;
  for (int code : {0x01, int{'A'}, 0xC4, 0xFF}) {
    std::array<uint8_t, 16> rows{};
    for (int y = 0; y < 16; ++y) {
      rows[y] = static_cast<uint8_t>((0x81 >> (y % 8)) | (y << 4) | code);
    }
    ASSERT_NE(rows, BuiltinGlyph(code));
    changed[code] = rows;
  }
  std::string adapter = ReadFile(dir.File("adapter"));
  for (const auto& [code, rows] : changed) {
    const int at =
        platform::adapter_layout::kFontOffset + platform::adapter_layout::kFontSlotBytes * code;
    std::copy(rows.begin(), rows.end(), adapter.begin() + at);
  }
  test_support::WriteFile(dir.File("adapter"), adapter);
  const uint32_t generation = Generation(dir);

  ProcessResult chars = Vgactl(dir, {"chars", "A\u263A\u2500\u00A0 \u00E9\nHello"});
  ASSERT_EQ(chars.exit_code, 0) << chars.err;
  EXPECT_EQ(chars.err, "");
  EXPECT_GT(Generation(dir), generation);  // a window showing the adapter draws it anew
  ProcessResult text = Vgactl(dir, {"text"});
  ASSERT_EQ(text.exit_code, 0);
  test_support::Dump screen = test_support::ParseDump(text.out);
  ASSERT_EQ(Vgactl(dir, {"shot", dir.File("chars.png")}).exit_code, 0);
  platform::PngPicture picture;
  std::string error;
  ASSERT_TRUE(platform::ReadPng(dir.File("chars.png"), picture, error)) << error;

  std::map<int, Cell> cells = CodeCells(screen);
  ASSERT_EQ(cells.size(), 256u) << text.out;
  for (const auto& [code, cell] : cells) {
    SCOPED_TRACE(code);
    EXPECT_EQ(DotsOfCell(picture, cell),
              changed.contains(code) ? changed[code] : BuiltinGlyph(code));
  }
  // TEXT starts a line of its own below the table, a line feed starts the next.
  int text_row = 0;
  for (int row = 1; row <= platform::kScreenRows && text_row == 0; ++row) {
    if (screen.Row(row).starts_with("A\u263A\u2500  \u00E9")) text_row = row;
  }
  ASSERT_GT(text_row, cells[0xFF].second) << text.out;
  EXPECT_TRUE(screen.Row(text_row + 1).starts_with("Hello ")) << text.out;
  const int text_codes[] = {'A', 0x01, 0xC4, 0xFF};
  for (int column = 1; column <= 4; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(DotsOfCell(picture, {column, text_row}), changed[text_codes[column - 1]]);
  }
  // The cursor waits on the line after, where the shell goes on.
  EXPECT_EQ(screen.cursor, "cursor 1 " + std::to_string(text_row + 2) + " visible");
}

// What code page 437 cannot show, or what does not fit below the table, is refused before the
// adapter is touched.
TEST(Vgactl, CharsRefusesATextItCannotShow) {
  TempDir dir;
  ASSERT_EQ(Vgactl(dir, {"reset"}).exit_code, 0);
  const std::string before = ReadFile(dir.File("adapter"));
  struct Case {
    std::string text, message;
  } cases[] = {
      {"5 \u20AC",
       "vgactl: code page 437 cannot show U+20AC (\u20AC); TEXT may hold its characters "
       "and line feeds\n"},
      {"a\tb",
       "vgactl: code page 437 cannot show U+0009; TEXT may hold its characters and line "
       "feeds\n"},
      {"caf\xC3", "vgactl: TEXT is not UTF-8\n"},
      {std::string(6 * 80 + 1, 'x'),
       "vgactl: TEXT takes more than the 6 lines of 80 below the table\n"},
      {"1\n2\n3\n4\n5\n6\n7", "vgactl: TEXT takes more than the 6 lines of 80 below the table\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ProcessResult result = Vgactl(dir, {"chars", c.text});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(ReadFile(dir.File("adapter")), before);
  }
  // Six full lines fit.
  EXPECT_EQ(Vgactl(dir, {"chars", std::string(6 * 80, 'x')}).exit_code, 0);
}

TEST(Vgactl, WrongCallsPrintTheUsage) {
  TempDir dir;
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {}, {"paint"}, {"shot"}, {"text", "extra"}, {"font", "a", "b"}, {"chars", "a", "b"}}) {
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

#if GLYPHCRAFT_WINDOW_FRONT
// Only `show` opens a window: the other commands load no SDL (the dynamic loader lists what it
// loads), and `show` runs the window program, which says why no window opens.
TEST(Vgactl, OnlyShowLoadsSdl) {
  TempDir dir;
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"reset"}, {"text"}, {"chars", "Hi"}, {"font", dir.File("font.bin")},
           {"shot", dir.File("shot.png")}}) {
    test_support::Run run;
    run.program = "vgactl";
    run.args = args;
    run.adapter = dir.File("adapter");
    run.env = {{"LD_DEBUG", "libs"}};
    ProcessResult result = RunProcess(run);
    EXPECT_EQ(result.exit_code, 0) << args[0] << ": " << result.err;
    EXPECT_NE(result.err.find("libc.so"), std::string::npos) << "the loader said nothing";
    EXPECT_EQ(result.err.find("libSDL2"), std::string::npos) << args[0];
  }
  test_support::Run show;
  show.program = "vgactl";
  show.args = {"show"};
  show.adapter = dir.File("adapter");
  show.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
  ProcessResult result = RunProcess(show);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("vgactl: cannot open a window"), std::string::npos) << result.err;
}
#endif

}  // namespace
