// The host mouse as the driver's: the cell under the pointer through the scale and offset of
// the picture, the buttons as the driver's bits, and a position the program set that holds
// until the pointer moves.
#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

class WindowMouse : public WindowTest {
 protected:
  bool LastMouseIs(const std::string& line, int timeout_ms = 10000) {
    return Eventually([&] {
      std::vector<std::string> lines = Lines("mouse ");
      return !lines.empty() && lines.back() == line;
    }, timeout_ms);
  }

  std::string LastMouse() const {
    std::vector<std::string> lines = Lines("mouse ");
    return lines.empty() ? "no mouse line" : lines.back();
  }
};

TEST_F(WindowMouse, ThePointersCellFollowsTheScaleAndOffsetOfThePicture) {
  unsigned long window = StartProbe();
  ASSERT_NE(window, 0u);
  // At 1600 x 1000 the picture is 1440 x 800 from (80, 100).
  x().Resize(window, 1600, 1000);
  ExpectWindowSize(window, 1600, 1000);
  struct Case {
    int x, y;
    const char* line;
  } cases[] = {
      {80 + 4, 100 + 4, "mouse 0 0 0"},
      {80 + 18 * 79 + 17, 100 + 32 * 24 + 31, "mouse 632 192 0"},
      {80 + 18 * 10 + 9, 100 + 32 * 3 + 16, "mouse 80 24 0"},
      {10, 500, "mouse 0 96 0"},     // the black border holds the pointer to the picture's edge
      {1590, 990, "mouse 632 192 0"},
  };
  for (const Case& c : cases) {
    x().MovePointer(window, c.x, c.y);
    EXPECT_TRUE(LastMouseIs(c.line)) << "pointer at " << c.x << "," << c.y << ": " << LastMouse();
  }
}

TEST_F(WindowMouse, TheHostPointerGivesWayToTheMouseCursorOverThePicture) {
  unsigned long window = StartProbe();
  ASSERT_NE(window, 0u);
  x().Resize(window, 1600, 1000);
  ExpectWindowSize(window, 1600, 1000);
  x().MovePointer(window, 800, 500);
  EXPECT_TRUE(Eventually([&] { return !x().PointerShows(); })) << "over the picture";
  x().MovePointer(window, 10, 500);
  EXPECT_TRUE(Eventually([&] { return x().PointerShows(); })) << "over the black border";
}

TEST_F(WindowMouse, ButtonsAreTheDriversBits) {
  unsigned long window = StartProbe();
  ASSERT_NE(window, 0u);
  int px = 0, py = 0;
  CellPoint(3, 4, px, py);
  x().MovePointer(window, px, py);
  ASSERT_TRUE(LastMouseIs("mouse 16 24 0")) << LastMouse();
  struct Case {
    const char* button;
    const char* down;
  } cases[] = {{"1", "mouse 16 24 1"}, {"3", "mouse 16 24 2"}, {"2", "mouse 16 24 4"}};
  for (const Case& c : cases) {
    ASSERT_EQ(Xdotool(display(), {"mousedown", c.button}), 0);
    EXPECT_TRUE(LastMouseIs(c.down)) << "button " << c.button << ": " << ReadText(output());
    ASSERT_EQ(Xdotool(display(), {"mouseup", c.button}), 0);
    EXPECT_TRUE(LastMouseIs("mouse 16 24 0")) << "button " << c.button << ": " << LastMouse();
  }
  // A click whose press and release come at once is still seen pressed.
  size_t earlier = Lines("mouse ").size();
  ASSERT_EQ(Xdotool(display(), {"click", "1"}), 0);
  EXPECT_TRUE(LastMouseIs("mouse 16 24 0"));
  std::vector<std::string> lines = Lines("mouse ");
  ASSERT_GE(lines.size(), earlier + 2);
  EXPECT_EQ(lines[earlier], "mouse 16 24 1");
}

TEST_F(WindowMouse, APositionTheProgramSetHoldsUntilThePointerMoves) {
  std::vector<uint32_t> expected = ScriptShot(WINDOW_PROBE, "wait 50\nmouse 10 5\nwait 50\nkey p\nwait 50", {"mouse"});
  unsigned long window = StartProbe({"mouse"});
  ASSERT_NE(window, 0u);
  int px = 0, py = 0;
  CellPoint(10, 5, px, py);
  x().MovePointer(window, px, py);
  ASSERT_TRUE(LastMouseIs("mouse 72 32 0"));
  ASSERT_EQ(Xdotool(display(), {"key", "p"}), 0);
  ASSERT_TRUE(LastMouseIs("mouse 320 96 0"));
  // Time passes and a button is pressed without a move: the position stays.
  ASSERT_EQ(Xdotool(display(), {"click", "1"}), 0);
  EXPECT_FALSE(LastMouseIs("mouse 72 32 0", 500));
  EXPECT_EQ(LastMouse(), "mouse 320 96 0");
  ExpectShows(window, expected);
  CellPoint(20, 7, px, py);
  x().MovePointer(window, px, py);
  EXPECT_TRUE(LastMouseIs("mouse 152 48 0"));
}

}  // namespace
}  // namespace window_test
