// The colours an emulator shows, cell by cell: the VGA's own where it takes direct colour, the
// nearest of its 256 in xterm with TERM=xterm, whose terminfo entry has 8.
#include <gtest/gtest.h>

#include <cstdint>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/fronts/terminal_pen.h"
#include "platform/internal/devices/vga_renderer.h"
#include "tests/emulators/emulator_session.h"
#include "tests/support/test_support.h"
#include "tests/support/tmux_pane.h"

namespace {

using emulator_test::Emulator;

std::vector<Emulator> ColourEmulators() {
  std::vector<Emulator> emulators;
  for (const Emulator& emulator : emulator_test::Emulators()) {
    if (emulator.direct_colour || emulator.xterm_itself) emulators.push_back(emulator);
  }
  return emulators;
}

// Colour `index` (16 to 255) of xterm's 256: the colour cube, then the grey ramp.
uint32_t Palette256(int index) {
  static constexpr uint32_t kLevels[6] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const uint32_t grey = 8 + 10 * static_cast<uint32_t>(index - 232);
    return grey << 16 | grey << 8 | grey;
  }
  const int cube = index - 16;
  return kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 | kLevels[cube % 6];
}

// What the emulator is to show for VGA colour `colour`.
uint32_t ExpectedColour(const Emulator& emulator, int colour) {
  const uint32_t vga = platform::kVgaPalette[colour];
  return emulator.direct_colour ? vga : Palette256(platform::Nearest256Colour(vga));
}

class EmulatorColours : public emulator_test::EmulatorTest,
                        public ::testing::WithParamInterface<Emulator> {};

// What a picture of the window shows of the start screen's colours.
struct ColoursShown {
  int cells_seen = 0;
  int cells_wrong = 0;
  std::string wrong;  // the first of the cells wrong, a line each
};

// The middle dot of each cell that shows one colour whole: a space its background, a full block
// its foreground. The cells under the mouse and the text cursor, and blinking ones, show others
// by turns and are left out.
ColoursShown ColoursOf(const Emulator& emulator, const window_test::Picture& picture,
                       const test_support::Dump& screen) {
  int mouse_column = 0, mouse_row = 0, cursor_column = 0, cursor_row = 0;
  char visibility[16] = {};
  std::sscanf(screen.mouse.c_str(), "mouse %d %d", &mouse_column, &mouse_row);
  std::sscanf(screen.cursor.c_str(), "cursor %d %d %15s", &cursor_column, &cursor_row, visibility);
  const bool cursor_shown = std::string(visibility) == "visible";
  const int cell_width = picture.width / 80, cell_height = picture.height / 25;
  ColoursShown shown;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const std::string& character = screen.Char(column, row);
      const uint8_t attribute = screen.Attr(column, row);
      const bool under_pointer = column == mouse_column && row == mouse_row;
      const bool under_cursor = cursor_shown && column == cursor_column && row == cursor_row;
      if ((character != " " && character != "█") || (attribute & 0x80) || under_pointer ||
          under_cursor) {
        continue;
      }
      const uint32_t want = ExpectedColour(emulator, character == " " ? attribute >> 4 & 7
                                                                     : attribute & 15);
      const uint32_t got = picture.At((column - 1) * cell_width + cell_width / 2,
                                      (row - 1) * cell_height + cell_height / 2);
      ++shown.cells_seen;
      if (got == want) continue;
      ++shown.cells_wrong;
      if (shown.wrong.size() < 2000) {
        char line[96];
        std::snprintf(line, sizeof line, "cell %d,%d (attribute %02x): %06x, not %06x\n", column,
                      row, attribute, got, want);
        shown.wrong += line;
      }
    }
  }
  return shown;
}

// The emulator may show the picture a frame after the adapter holds it. alacritty now and then
// stops drawing part way through a burst of output until the window system gives it a cause to
// draw again, as a key or the pointer would: a window that still shows something else is asked
// to draw itself again, which reaches no program. One that will not is started again.
TEST_P(EmulatorColours, StartScreenCellsShowTheVgaColours) {
  window_test::XClient client(display());
  std::string failures;
  ColoursShown shown;
  bool same = false;
  for (int start = 1; start <= kEmulatorStarts && !same; ++start) {
    std::unique_ptr<emulator_test::EmulatorRun> run = StartGlyphcraft(GetParam());
    if (run == nullptr) return;
    const test_support::Dump screen = test_support::ParseDump(run->start_screen());
    const unsigned long window = client.WaitForWindow(emulator_test::kTitle);
    ASSERT_NE(window, 0u);
    window_test::Picture picture;
    same = terminal_test::WaitUntil([&] {
      if (shown.cells_wrong > 0) {
        client.AskToRedraw(window);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
      picture = client.Capture(window);
      shown = ColoursOf(GetParam(), picture, screen);
      return shown.cells_seen > 0 && shown.cells_wrong == 0;
    });
    if (!same) {
      failures += "start " + std::to_string(start) + ": " + std::to_string(shown.cells_wrong) +
                  " of " + std::to_string(shown.cells_seen) + " cells wrong in a window of " +
                  std::to_string(picture.width) + "x" + std::to_string(picture.height) + ":\n" +
                  shown.wrong + window_test::ReadText(run->log());
      shown = ColoursShown{};
    }
  }
  EXPECT_TRUE(same) << failures;
  EXPECT_GT(shown.cells_seen, 500);
}

INSTANTIATE_TEST_SUITE_P(InTerminalEmulators, EmulatorColours,
                         ::testing::ValuesIn(ColourEmulators()),
                         [](const ::testing::TestParamInfo<Emulator>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
