// The windows carry Glyphcraft's icon for the window manager (_NET_WM_ICON): the one the build
// installs for the desktop, 64 pixels square, opaque.
#include "platform/internal/host/app_icon.h"
#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

class WindowIcon : public WindowTest {
 protected:
  // The icon as _NET_WM_ICON holds it: width, height, then 0xAARRGGBB by rows.
  static std::vector<uint32_t> Expected() {
    std::vector<uint32_t> expected = {64, 64};
    for (uint32_t pixel : platform::DrawAppIcon(64)) expected.push_back(0xFF000000u | pixel);
    return expected;
  }
};

TEST_F(WindowIcon, GlyphcraftsWindowHasTheIcon) {
  unsigned long window = Start(test_support::ProgramPath("glyphcraft"));
  ASSERT_NE(window, 0u) << ReadText(output());
  const std::vector<uint32_t> icon = x().CardinalProperty(window, "_NET_WM_ICON");
  ASSERT_EQ(icon.size(), 2u + 64 * 64);
  EXPECT_EQ(icon, Expected());
}

TEST_F(WindowIcon, TheAdapterWindowHasItToo) {
  unsigned long window =
      Start(test_support::ProgramPath("vgactl"), {"show"}, {}, "Glyphcraft adapter");
  ASSERT_NE(window, 0u) << ReadText(output());
  EXPECT_EQ(x().CardinalProperty(window, "_NET_WM_ICON"), Expected());
}

}  // namespace
}  // namespace window_test
