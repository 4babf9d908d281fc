// What other programs do to the adapter shows in the window at once: vgactl reset and RAMGLYPH
// from another terminal, under `vgactl show` and under Glyphcraft. And the close button: it
// closes `vgactl show`, and asks Glyphcraft's quit dialog as F10 does.
#include <cstring>

#include "platform/internal/devices/screen_dump.h"
#include "tests/support/font_files.h"
#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

class WindowLive : public WindowTest {
 protected:
  // Runs a tool of the build on the test's adapter, as from another terminal.
  int RunTool(const std::string& program, const std::vector<std::string>& args) {
    return RunToEnd(test_support::ProgramPath(program), args,
                    {{"GLYPHCRAFT_ADAPTER", adapter()}, {"GLYPHCRAFT_SOUND", "off"}});
  }

  // Puts "AAAA" in yellow on blue at the top left of the adapter.
  void WriteLetters() {
    platform::Adapter adapter_file(adapter(), platform::Adapter::Access::kShared);
    for (int column = 0; column < 4; ++column) {
      adapter_file.video()[2 * column] = 'A';
      adapter_file.video()[2 * column + 1] = 0x1E;
    }
    adapter_file.Touch();
  }

  // A font file whose A is all dots set and every other character blank.
  std::string SolidAFont() {
    test_support::FontPatterns font{};
    font['A' - kFirstFontCode].fill(1);
    std::string path = dir().File("SOLID.SCR");
    test_support::WriteFile(path, test_support::FontFileOf(font));
    return path;
  }
};

TEST_F(WindowLive, ShowDrawsWhatOtherProgramsPutIntoTheAdapter) {
  WriteLetters();
  unsigned long window = Start(test_support::ProgramPath("vgactl"), {"show"}, {}, "Glyphcraft adapter");
  ASSERT_NE(window, 0u);
  ExpectShowsAdapter(window);

  const std::string ramglyph = test_support::ProgramPath("ramglyph");
  if (test_support::FileExists(ramglyph)) {
    std::vector<uint32_t> before = Render(adapter());
    ASSERT_EQ(RunTool("ramglyph", {SolidAFont()}), 0);
    std::vector<uint32_t> loaded = Render(adapter());
    EXPECT_NE(loaded, before) << "the letters took their new shape";
    ExpectShows(window, loaded);
  }

  ASSERT_EQ(RunTool("vgactl", {"reset"}), 0);
  ExpectShowsAdapter(window);
  EXPECT_EQ(process().WaitForExit(0), -1) << "vgactl show is still running";
}

TEST_F(WindowLive, WithoutADisplayTheWindowFrontSaysSo) {
  WindowProcess probe(WINDOW_PROBE, {}, ":9999", adapter(), output());
  EXPECT_EQ(probe.WaitForExit(10000), 1);
  EXPECT_NE(ReadText(output()).find("cannot open a window"), std::string::npos) << ReadText(output());
}

TEST_F(WindowLive, TheCloseButtonClosesShow) {
  unsigned long window = Start(test_support::ProgramPath("vgactl"), {"show"}, {}, "Glyphcraft adapter");
  ASSERT_NE(window, 0u);
  x().AskToClose(window);
  EXPECT_EQ(process().WaitForExit(5000), 0) << ReadText(output());
}

class GlyphcraftWindow : public WindowLive {
 protected:
  void SetUp() override {
    if (!test_support::FileExists(test_support::ProgramPath("glyphcraft"))) {
      GTEST_SKIP() << "Glyphcraft is not built";
    }
    WindowLive::SetUp();
  }

  std::string Dump() {
    platform::Adapter adapter_file(adapter(), platform::Adapter::Access::kShared);
    return platform::ScreenDump(adapter_file, 1, 1);
  }
};

TEST_F(GlyphcraftWindow, AResetFromOutsideIsDrawnAtOnce) {
  unsigned long window = Start(test_support::ProgramPath("glyphcraft"));
  ASSERT_NE(window, 0u);
  int px = 0, py = 0;
  CellPoint(60, 24, px, py);
  x().MovePointer(window, px, py);
  ExpectShowsAdapter(window, 60, 24);
  const std::string before = Dump();
  ASSERT_EQ(RunTool("vgactl", {"reset"}), 0);
  EXPECT_NE(Dump(), before);
  EXPECT_EQ(process().WaitForExit(0), -1) << ReadText(output());
  // What the reset left (a blank screen in the built-in font, where the editor may at once
  // write again), and the mouse cursor where it was.
  ExpectShowsAdapter(window, 60, 24);
}

TEST_F(GlyphcraftWindow, TheCloseButtonAsksTheQuitDialog) {
  unsigned long window = Start(test_support::ProgramPath("glyphcraft"));
  ASSERT_NE(window, 0u);
  x().AskToClose(window);
  EXPECT_TRUE(Eventually([&] { return Dump().find("Are you sure") != std::string::npos; }))
      << Dump();
  EXPECT_EQ(process().WaitForExit(300), -1) << "Glyphcraft does not end without the dialog";
  EXPECT_TRUE(x().Exists(window));
}

}  // namespace
}  // namespace window_test
