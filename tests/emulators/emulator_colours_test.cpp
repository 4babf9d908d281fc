// The colours an emulator that takes direct colour shows: the VGA's own, cell by cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/internal/vga_renderer.h"
#include "tests/emulators/emulator_session.h"
#include "tests/support/test_support.h"
#include "tests/terminal/tmux_pane.h"

namespace {

using emulator_test::Emulator;

std::vector<Emulator> DirectColourEmulators() {
  std::vector<Emulator> emulators;
  for (const Emulator& emulator : emulator_test::Emulators()) {
    if (emulator.direct_colour) emulators.push_back(emulator);
  }
  return emulators;
}

class EmulatorColours : public emulator_test::EmulatorTest,
                        public ::testing::WithParamInterface<Emulator> {};

// The middle dot of each cell that shows one colour whole: a space its background, a full block
// its foreground. The cells under the mouse and the text cursor, and blinking ones, show others
// by turns and are left out.
TEST_P(EmulatorColours, StartScreenCellsShowTheVgaColours) {
  std::unique_ptr<emulator_test::EmulatorRun> run = StartGlyphcraft(GetParam());
  if (run == nullptr) return;
  test_support::Dump screen = test_support::ParseDump(run->start_screen());
  window_test::XClient client(display());
  unsigned long window = client.WaitForWindow(emulator_test::kTitle);
  ASSERT_NE(window, 0u);

  int mouse_column = 0, mouse_row = 0, cursor_column = 0, cursor_row = 0;
  char visibility[16] = {};
  std::sscanf(screen.mouse.c_str(), "mouse %d %d", &mouse_column, &mouse_row);
  std::sscanf(screen.cursor.c_str(), "cursor %d %d %15s", &cursor_column, &cursor_row, visibility);
  bool cursor_shown = std::string(visibility) == "visible";

  std::string wrong;
  int cells_seen = 0, cells_wrong = 0;
  window_test::Picture picture;
  // The emulator may show the picture a frame after the adapter holds it. alacritty now and then
  // stops drawing part way through a burst of output until the window system gives it a cause to
  // draw again, as a key or the pointer would: a window that still shows something else is asked
  // to draw itself again, which reaches no program.
  bool same = terminal_test::WaitUntil([&] {
    if (cells_wrong > 0) {
      client.AskToRedraw(window);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    picture = client.Capture(window);
    int cell_width = picture.width / 80, cell_height = picture.height / 25;
    wrong.clear();
    cells_seen = cells_wrong = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const std::string& character = screen.Char(column, row);
        uint8_t attribute = screen.Attr(column, row);
        bool under_pointer = column == mouse_column && row == mouse_row;
        bool under_cursor = cursor_shown && column == cursor_column && row == cursor_row;
        if ((character != " " && character != "█") || (attribute & 0x80) || under_pointer ||
            under_cursor) {
          continue;
        }
        uint32_t want = character == " " ? platform::kVgaPalette[attribute >> 4 & 7]
                                         : platform::kVgaPalette[attribute & 15];
        uint32_t got = picture.At((column - 1) * cell_width + cell_width / 2,
                                  (row - 1) * cell_height + cell_height / 2);
        ++cells_seen;
        if (got == want) continue;
        ++cells_wrong;
        if (wrong.size() < 2000) {
          char line[96];
          std::snprintf(line, sizeof line, "cell %d,%d (attribute %02x): %06x, not %06x\n",
                        column, row, attribute, got, want);
          wrong += line;
        }
      }
    }
    return cells_seen > 0 && cells_wrong == 0;
  }, 20000);
  EXPECT_TRUE(same) << cells_wrong << " of " << cells_seen << " cells wrong in a window of "
                    << picture.width << "x" << picture.height << ":\n"
                    << wrong << window_test::ReadText(run->log());
  EXPECT_GT(cells_seen, 500);
}

INSTANTIATE_TEST_SUITE_P(InTerminalEmulators, EmulatorColours,
                         ::testing::ValuesIn(DirectColourEmulators()),
                         [](const ::testing::TestParamInfo<Emulator>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
