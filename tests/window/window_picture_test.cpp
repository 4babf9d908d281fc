// The window's picture, taken from the X server, against the script front's `shot` after the
// same input: the same pixels at every scale, centred in a larger window, blinking at the VGA's
// rate, and changed at once by Apply. Each on a server that scales the picture (RENDER) and on
// one without, where SDL's window surface takes it scaled.
#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

class WindowPicture : public WindowTest, public testing::WithParamInterface<bool> {
 protected:
  std::vector<std::string> ServerOptions() const override {
    if (GetParam()) return {};
    return {"-extension", "RENDER"};
  }
};

INSTANTIATE_TEST_SUITE_P(Servers, WindowPicture, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "ScaledByTheServer" : "ScaledBySdl";
                         });

TEST_P(WindowPicture, ShowsTheScriptFrontsShotAfterTheSameKeysAndMouse) {
  std::vector<uint32_t> expected =
      ScriptShot(WINDOW_PROBE, "wait 50\nkey a\nkey F1\nmouse 30 10\nwait 50");
  unsigned long window = StartProbe();
  ASSERT_NE(window, 0u);
  ExpectWindowSize(window, 1440, 800);
  ASSERT_EQ(Xdotool(display(), {"key", "a", "F1"}), 0);
  int px = 0, py = 0;
  CellPoint(30, 10, px, py);
  x().MovePointer(window, px, py);
  ExpectShows(window, expected);
}

TEST_P(WindowPicture, KeepsAnIntegerScaleCentredWhenTheWindowIsResized) {
  std::vector<uint32_t> expected = ScriptShot(WINDOW_PROBE, "wait 50\nkey z\nmouse 70 20\nwait 50");
  unsigned long window = StartProbe({}, {{"GLYPHCRAFT_SCALE", "1"}});
  ASSERT_NE(window, 0u);
  ExpectWindowSize(window, 720, 400);
  ASSERT_EQ(Xdotool(display(), {"key", "z"}), 0);
  int px = 0, py = 0;
  CellPoint(70, 20, px, py, 1);
  x().MovePointer(window, px, py);
  ExpectShows(window, expected, 0, 0, 1);

  // 1700 x 1000 holds the picture twice: 1440 x 800 with 130 and 100 pixels of black around.
  x().Resize(window, 1700, 1000);
  CellPoint(70, 20, px, py, 2, 130, 100);
  x().MovePointer(window, px, py);
  ExpectShows(window, expected, 130, 100, 2);
  Picture picture = x().Capture(window);
  for (auto [bx, by] : {std::pair{0, 0}, {129, 500}, {1699, 999}, {800, 99}, {800, 900}}) {
    EXPECT_EQ(picture.At(bx, by), 0u) << "border pixel " << bx << "," << by;
  }
}

TEST_P(WindowPicture, FourByThreeStretchesThePictureToTheMonitorsShape) {
  unsigned long window = StartProbe({}, {{"GLYPHCRAFT_ASPECT", "4:3"}});
  ASSERT_NE(window, 0u);
  ExpectWindowSize(window, 1440, 1080);
  // The middle of cell (41, 13) in the stretched picture is still that cell for the mouse.
  x().MovePointer(window, 40 * 18 + 9, 12 * 1080 / 25 + 1080 / 50);
  EXPECT_TRUE(Eventually([&] {
    std::vector<std::string> lines = Lines("mouse ");
    return !lines.empty() && lines.back() == "mouse 320 96 0";
  }));
}

// Stretched to 4:3, the rows a key changes and that are drawn alone show the same lines as the
// whole picture drawn at once after a resize.
TEST_P(WindowPicture, FourByThreeRowsDrawnAloneMatchTheWholePicture) {
  unsigned long window = StartProbe({}, {{"GLYPHCRAFT_ASPECT", "4:3"}});
  ASSERT_NE(window, 0u);
  ExpectWindowSize(window, 1440, 1080);
  const Picture start = x().Capture(window);
  ASSERT_EQ(Xdotool(display(), {"key", "a", "b", "c", "d", "e", "f", "g", "h"}), 0);
  Picture partial;
  ASSERT_TRUE(Eventually([&] {
    Picture now = x().Capture(window);
    const bool settled = now.pixels == partial.pixels && now.pixels != start.pixels;
    partial = now;
    return settled;
  }));
  x().Resize(window, 1441, 1080);
  x().Resize(window, 1440, 1080);
  Picture whole;
  EXPECT_TRUE(Eventually([&] {
    whole = x().Capture(window);
    return whole.width == 1440 && whole.pixels == partial.pixels;
  })) << "the picture drawn whole differs from the rows drawn alone";
}

TEST_P(WindowPicture, CharactersAndTheCursorBlinkTogether) {
  unsigned long window = StartProbe({"blink"});
  ASSERT_NE(window, 0u);
  // "BLINK" at row 5 in light red; the underline cursor at cell (10, 7), lines 13 and 14. One
  // picture of rows 5 to 7 holds both.
  Picture rows;
  auto word_shows = [&] {
    for (int y = 0; y < 32; ++y) {
      for (int x0 = 0; x0 < 18 * 5; ++x0) {
        if (rows.At(x0, y) == 0xFF5555) return true;
      }
    }
    return false;
  };
  auto cursor_shows = [&] { return rows.At(9 * 18 + 8, 2 * 32 + 27) == 0xFFFF55; };
  bool seen_on = false, seen_off = false;
  EXPECT_TRUE(Eventually([&] {
    rows = x().CaptureArea(window, 0, 4 * 32, 10 * 18, 3 * 32);
    bool word = word_shows();
    bool cursor = cursor_shows();
    EXPECT_EQ(word, cursor) << "both blink in the same phase";
    (word ? seen_on : seen_off) = true;
    return seen_on && seen_off;
  }, 3000));
}

TEST_P(WindowPicture, GlyphcraftMatchesTheScriptFrontAndApplyChangesTheLetters) {
  const std::string glyphcraft = test_support::ProgramPath("glyphcraft");
  if (!test_support::FileExists(glyphcraft)) GTEST_SKIP() << "Glyphcraft is not built";
  // The pointer moves first: the editor puts the mouse back where it read it after every key,
  // so a move in the middle of a key's work would leave a mixed position.
  const std::string edits =
      "wait 300\nmouse 5 20\nwait 100\nkey Right\nkey Space\nkey Down\nkey Space\nwait 300";
  std::vector<uint32_t> edited = ScriptShot(glyphcraft, edits);
  std::vector<uint32_t> applied = ScriptShot(glyphcraft, edits + "\nkey F6\nwait 300");
  ASSERT_NE(edited, applied) << "Apply gives the letter A its new shape";

  unsigned long window = Start(glyphcraft);
  ASSERT_NE(window, 0u);
  int px = 0, py = 0;
  CellPoint(5, 20, px, py);
  x().MovePointer(window, px, py);
  ASSERT_EQ(Xdotool(display(), {"key", "--delay", "40", "Right", "space", "Down", "space"}), 0);
  ExpectShows(window, edited);
  ASSERT_EQ(Xdotool(display(), {"key", "F6"}), 0);
  ExpectShows(window, applied);
}

}  // namespace
}  // namespace window_test
