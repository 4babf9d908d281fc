// The quit dialog: No and Esc go back to the editor; Yes ends it on the screen it started from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/internal/devices/adapter.h"
#include "platform/internal/devices/screen_dump.h"
#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::GlyphcraftRun;

// A DOS screen on the adapter before Glyphcraft starts: `lines` from row 1, the cursor at the
// end of the line on `cursor_row`.
void PrepareDosScreen(const std::string& adapter_path, const std::vector<std::string>& lines,
                      int cursor_row) {
  platform::Adapter adapter(adapter_path, platform::Adapter::Access::kShared);
  for (size_t row = 0; row < lines.size(); ++row) {
    for (size_t column = 0; column < lines[row].size(); ++column) {
      adapter.video()[2 * (80 * row + column)] = static_cast<uint8_t>(lines[row][column]);
    }
  }
  adapter.SetCursor(static_cast<uint8_t>(lines[cursor_row - 1].size()),
                    static_cast<uint8_t>(cursor_row - 1));
  adapter.Touch();
}

// The screen left on the adapter after the program ended.
test_support::Dump ScreenLeftOn(const std::string& adapter_path) {
  platform::Adapter adapter(adapter_path, platform::Adapter::Access::kShared);
  return test_support::ParseDump(platform::ScreenDump(adapter, 1, 1));
}

TEST(QuitDialog, MatchesTheGoldenDump) {
  GlyphcraftRun run;
  run.Start("wait 300\nkey F10\nwait 500\ndump quit.txt\n");
  ASSERT_EQ(run.exit_code(), 124) << run.err();
  EXPECT_TRUE(editor_test::MatchesGolden(run, "quit.txt", "quit_dialog.txt"));
}

TEST(QuitDialog, EnterEndsOnTheStartScreenWithTheFontName) {
  GlyphcraftRun run;
  PrepareDosScreen(run.adapter(), {"C:\\GLYPHS>glyphcraft"}, 1);
  run.Start("wait 300\nkey F10\nkey Enter\nwait 1000\n");
  EXPECT_EQ(run.exit_code(), 0) << run.err();
  EXPECT_NE(run.out().find(" Font Name: NONAME"), std::string::npos) << run.out();

  test_support::Dump screen = ScreenLeftOn(run.adapter());
  EXPECT_EQ(screen.Row(1).substr(0, 21), "C:\\GLYPHS>glyphcraft ");
  EXPECT_EQ(screen.Row(2).substr(0, 19), " Font Name: NONAME ");
  EXPECT_EQ(screen.Row(3).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(screen.cursor, "cursor 1 4 visible");
  EXPECT_EQ(screen.Attr(2, 2), 0x07);

  // The preview character is blanked; the trace ends with the exit.
  std::vector<std::string> loads = run.Trace("int10 1100");
  ASSERT_FALSE(loads.empty());
  EXPECT_EQ(loads.back(), "int10 1100 bh=16 bl=0 cx=1 dx=255 rows=" + std::string(32, '0'));
  std::vector<std::string> trace = run.Trace();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back(), "exit 0");
  EXPECT_EQ(run.Trace("int10 01").back(), "int10 01 cx=0607");
}

// The Exit button asks as F10 does, and the end names the font that was loaded.
TEST(QuitDialog, TheExitButtonEndsWithTheNameOfTheLoadedFont) {
  GlyphcraftRun run;
  test_support::WriteFile(run.dir().File("ITALIC.SCR"), editor_test::FontFile({}));
  const editor_test::ButtonGeometry& exit = editor_test::MainButton(11);
  run.Start("key F3\nkey Enter\nwait 1000\nmouse " + std::to_string(exit.column) + " " +
            std::to_string(exit.row) + "\ndown left\nwait 20\nup left\nwait 500\n"
            "dump quit.txt\nkey Enter\nwait 1000\n");
  EXPECT_EQ(run.exit_code(), 0) << run.err();
  EXPECT_EQ(editor_test::Cells(run.Screen("quit.txt"), 33, 11, 14), "Are you sure ?");
  EXPECT_NE(run.out().find(" Font Name: ITALIC"), std::string::npos) << run.out();
}

TEST(QuitDialog, NoAndEscLeaveTheEditorAsItWas) {
  for (const char* answer : {"key Right\nkey Enter", "key Space\nkey Enter", "key Esc"}) {
    GlyphcraftRun run;
    run.Start(std::string("key Space\nkey Right\nwait 500\ndump before.txt\nkey F10\n") + answer +
              "\nwait 1000\ndump after.txt\n");
    EXPECT_EQ(run.exit_code(), 124) << answer;
    EXPECT_TRUE(editor_test::SameScreen(run.Screen("after.txt"), run.Screen("before.txt")))
        << answer;
  }
}

TEST(QuitDialog, TheEditorGoesOnAfterNo) {
  GlyphcraftRun run;
  run.Start("key F10\nkey Esc\nkey Right\nwait 1000\ndump after.txt\n");
  EXPECT_EQ(editor_test::GridCoordinates(run.Screen("after.txt")), " 5/ 8");
}

TEST(QuitDialog, ATextCursorOnTheLastRowScrollsThreeTimes) {
  GlyphcraftRun run;
  std::vector<std::string> lines;
  for (int row = 1; row <= 25; ++row) lines.push_back("line " + std::to_string(row));
  PrepareDosScreen(run.adapter(), lines, 25);
  run.Start("wait 300\nkey F10\nkey Enter\nwait 1000\n");
  ASSERT_EQ(run.exit_code(), 0) << run.err();
  test_support::Dump screen = ScreenLeftOn(run.adapter());
  EXPECT_EQ(screen.Row(1).substr(0, 7), "line 4 ");
  EXPECT_EQ(screen.Row(22).substr(0, 8), "line 25 ");
  EXPECT_EQ(screen.Row(23).substr(0, 19), " Font Name: NONAME ");
  EXPECT_EQ(screen.Row(24).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(screen.Row(25).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(screen.cursor, "cursor 1 25 visible");
}

TEST(QuitDialog, AppliedShapesStayAfterTheEnd) {
  GlyphcraftRun run;
  run.Start("wait 300\nkey F6\nkey F10\nkey Enter\nwait 2000\n");
  ASSERT_EQ(run.exit_code(), 0) << run.err();
  platform::Adapter adapter(run.adapter(), platform::Adapter::Access::kShared);
  const uint8_t blank[16] = {};
  EXPECT_EQ(std::memcmp(adapter.glyph('A'), blank, 16), 0);
  EXPECT_EQ(std::memcmp(adapter.glyph(255), blank, 16), 0);
  EXPECT_NE(std::memcmp(adapter.glyph(0xB0), blank, 16), 0);
}

}  // namespace
