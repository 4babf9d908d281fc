// The colours an emulator that takes direct colour shows: the VGA's own, cell by cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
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
  int cells_seen = 0;
  // The emulator may show the picture a frame after the adapter holds it.
  bool same = terminal_test::WaitUntil([&] {
    window_test::Picture picture = client.Capture(window);
    int cell_width = picture.width / 80, cell_height = picture.height / 25;
    wrong.clear();
    cells_seen = 0;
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
        if (got != want && wrong.size() < 2000) {
          char line[96];
          std::snprintf(line, sizeof line, "cell %d,%d (attribute %02x): %06x, not %06x\n",
                        column, row, attribute, got, want);
          wrong += line;
        }
      }
    }
    return cells_seen > 0 && wrong.empty();
  });
  EXPECT_TRUE(same) << wrong;
  EXPECT_GT(cells_seen, 500);
}

INSTANTIATE_TEST_SUITE_P(InTerminalEmulators, EmulatorColours,
                         ::testing::ValuesIn(DirectColourEmulators()),
                         [](const ::testing::TestParamInfo<Emulator>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
