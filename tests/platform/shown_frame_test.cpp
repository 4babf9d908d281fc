// What a front is told to draw again: the rows and cells that differ between the frame it
// showed and the next one, and when it looks at the adapter at all.
#include "platform/internal/front/shown_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/internal/devices/adapter.h"
#include "platform/internal/devices/mouse_driver.h"
#include "tests/support/test_support.h"

namespace {

using platform::CellSet;
using platform::RowSet;
using platform::ScreenView;
using platform::ShownFrame;
using platform::front_pacing::kAdapterLookMs;

// What a frame is taken from: a page of grey spaces with a few letters, a font whose glyph of
// each code is its code in every line, the cursor hidden and the mouse cursor hidden.
struct Screen {
  std::array<uint8_t, platform::kScreenBytes> text{};
  std::array<uint8_t, platform::adapter_layout::kFontBytes> font{};
  ScreenView view;
  bool blink_on = true;

  Screen() {
    for (int cell = 0; cell < 2000; ++cell) {
      text[2 * cell] = ' ';
      text[2 * cell + 1] = 0x07;
    }
    Put(3, 10, 'A', 0x1F);
    Put(20, 0, 'A', 0x07);
    Put(7, 40, 'B', 0x07);
    for (int at = 0; at < platform::adapter_layout::kFontBytes; ++at) {
      font[at] = static_cast<uint8_t>(at / platform::adapter_layout::kFontSlotBytes);
    }
    view.text = text.data();
    view.font = font.data();
    view.cursor_shape = platform::kCursorHidden;
  }
  void Put(int row, int column, uint8_t code, uint8_t attribute) {
    text[2 * (row * 80 + column)] = code;
    text[2 * (row * 80 + column) + 1] = attribute;
  }
  void ShowCursor(int row, int column) {
    view.cursor_row = static_cast<uint8_t>(row);
    view.cursor_column = static_cast<uint8_t>(column);
    view.cursor_shape = platform::kCursorUnderline;
  }
  void ShowMouse(int row, int column) {  // 0-based, as the rows and cells are
    view.mouse_visible = true;
    view.mouse_row = row + 1;
    view.mouse_column = column + 1;
  }
  ShownFrame Frame() const {
    ShownFrame frame;
    frame.Take(view, blink_on);
    return frame;
  }
};

using Cell = std::pair<int, int>;  // row, column

struct DamageCase {
  const char* name;
  std::function<void(Screen&)> before;
  std::function<void(Screen&)> after;
  std::set<int> rows;
  std::set<Cell> cells;
};

std::set<int> RowsOf(const RowSet& rows) {
  std::set<int> set;
  for (int row = 0; row < platform::kScreenRows; ++row) {
    if (rows[row]) set.insert(row);
  }
  return set;
}

std::set<Cell> CellsOf(const CellSet& cells) {
  std::set<Cell> set;
  for (int cell = 0; cell < 2000; ++cell) {
    if (cells[cell]) set.insert({cell / 80, cell % 80});
  }
  return set;
}

const std::vector<DamageCase>& DamageCases() {
  auto same = [](Screen&) {};
  static const std::vector<DamageCase> cases = {
      {"nothing changed", same, same, {}, {}},
      {"a character", same, [](Screen& s) { s.Put(3, 10, 'Z', 0x1F); }, {3}, {{3, 10}}},
      {"an attribute", same, [](Screen& s) { s.Put(24, 79, ' ', 0x70); }, {24}, {{24, 79}}},
      {"two cells of two rows", same,
       [](Screen& s) {
         s.Put(0, 0, 'x', 0x07);
         s.Put(12, 5, 'y', 0x07);
       },
       {0, 12}, {{0, 0}, {12, 5}}},
      {"the cursor moves", [](Screen& s) { s.ShowCursor(5, 0); },
       [](Screen& s) { s.ShowCursor(7, 1); }, {5, 7}, {}},
      {"the cursor changes its shape", [](Screen& s) { s.ShowCursor(5, 0); },
       [](Screen& s) {
         s.ShowCursor(5, 0);
         s.view.cursor_shape = 0x0007;
       },
       {5}, {}},
      {"the cursor hides", [](Screen& s) { s.ShowCursor(9, 3); }, same, {9}, {}},
      {"a hidden cursor moves", [](Screen& s) { s.view.cursor_row = 4; },
       [](Screen& s) { s.view.cursor_row = 6; }, {}, {}},
      {"a cursor off the page shows nothing",
       same, [](Screen& s) { s.ShowCursor(25, 0); }, {}, {}},
      {"the mouse cursor moves", [](Screen& s) { s.ShowMouse(2, 1); },
       [](Screen& s) { s.ShowMouse(9, 3); }, {2, 9}, {{2, 1}, {9, 3}}},
      {"the mouse cursor shows", same, [](Screen& s) { s.ShowMouse(3, 10); }, {3}, {{3, 10}}},
      {"a hidden mouse cursor moves", [](Screen& s) { s.view.mouse_row = 3; },
       [](Screen& s) { s.view.mouse_row = 8; }, {}, {}},
      {"a glyph on two rows changes", same, [](Screen& s) { s.font[32 * 'A' + 15] ^= 1; },
       {3, 20}, {}},
      {"a glyph's lines below the cell change", same,
       [](Screen& s) { s.font[32 * 'A' + 16] ^= 1; }, {}, {}},
      {"a glyph nobody shows changes", same, [](Screen& s) { s.font[32 * 'q'] ^= 1; }, {}, {}},
      {"the blink phase turns over blinking characters",
       [](Screen& s) { s.Put(12, 4, 'b', 0x87); },
       [](Screen& s) {
         s.Put(12, 4, 'b', 0x87);
         s.blink_on = false;
       },
       {12}, {}},
      {"the blink phase turns over the cursor", [](Screen& s) { s.ShowCursor(4, 4); },
       [](Screen& s) {
         s.ShowCursor(4, 4);
         s.blink_on = false;
       },
       {4}, {}},
      {"the blink phase turns where nothing blinks", same,
       [](Screen& s) { s.blink_on = false; }, {}, {}},
  };
  return cases;
}

TEST(ShownFrame, RowsAndCellsThatChangedBetweenTwoFrames) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    Screen before, after;
    c.before(before);
    c.after(after);
    const ShownFrame shown = before.Frame(), next = after.Frame();
    EXPECT_EQ(RowsOf(platform::ChangedRows(shown, next)), c.rows);
    EXPECT_EQ(CellsOf(platform::ChangedCells(shown, next)), c.cells);
    // Frames that differ where nothing shows are told apart all the same, so that the font
    // taken is the one that later shows.
    if (!c.rows.empty() || !c.cells.empty()) {
      EXPECT_FALSE(shown == next);
    }
  }
}

// The driver's text cursor inverts the cell's colours in the copy, never in video memory; the
// renderer is told of no mouse, so that it does not invert them again.
TEST(ShownFrame, TheMouseCursorIsLaidOverTheCopyOnce) {
  Screen screen;
  screen.ShowMouse(3, 10);
  const ShownFrame frame = screen.Frame();
  EXPECT_EQ(frame.text[2 * (3 * 80 + 10) + 1], (0x1F & 0x77) ^ 0x77);
  EXPECT_EQ(frame.text[2 * (3 * 80 + 10)], 'A');
  EXPECT_EQ(screen.text[2 * (3 * 80 + 10) + 1], 0x1F);
  EXPECT_FALSE(frame.view().mouse_visible);
}

// The one rule of when to look, on a real adapter file: a counted write is seen at once, a
// write nobody counted by the next timed look, and nothing is copied in between.
class ShownScreenTest : public ::testing::Test {
 protected:
  ShownScreenTest() : adapter_(dir_.File("adapter"), platform::Adapter::Access::kShared) {
    adapter_.SetMode3();
  }
  bool Look(uint64_t now_ms) { return screen_.Look(adapter_, &mouse_, now_ms, true); }
  void Write(int row, int column, uint8_t code) { adapter_.video()[2 * (row * 80 + column)] = code; }
  // As every writer does: the write, then the count.
  void WriteCounted(int row, int column, uint8_t code) {
    Write(row, column, code);
    adapter_.Touch();
  }
  void ShowFirstFrame() {
    Look(0);
    screen_.MarkShown();
  }
  // The front draws the frame; at `now_ms` nothing new is to be drawn.
  void DrawnThenNothingAt(uint64_t now_ms) {
    screen_.MarkShown();
    EXPECT_FALSE(Look(now_ms));
  }

  test_support::TempDir dir_;
  platform::Adapter adapter_;
  platform::MouseDriver mouse_;
  platform::ShownScreen screen_;
};

TEST_F(ShownScreenTest, TheFirstLookDrawsEverythingAndTheNextNothing) {
  ASSERT_TRUE(Look(0));
  EXPECT_TRUE(screen_.ChangedRows().all());
  EXPECT_TRUE(screen_.ChangedCells().all());
  DrawnThenNothingAt(1);
  EXPECT_FALSE(Look(kAdapterLookMs));
  EXPECT_TRUE(screen_.ChangedRows().none());
}

TEST_F(ShownScreenTest, ACountedWriteIsSeenAtTheNextLook) {
  ShowFirstFrame();
  WriteCounted(6, 2, 'G');
  ASSERT_TRUE(Look(1));
  EXPECT_EQ(RowsOf(screen_.ChangedRows()), std::set<int>{6});
  EXPECT_EQ(CellsOf(screen_.ChangedCells()), (std::set<Cell>{{6, 2}}));
  DrawnThenNothingAt(2);
}

TEST_F(ShownScreenTest, AnUncountedWriteIsSeenByTheTimedLook) {
  ShowFirstFrame();
  Write(1, 1, 'U');
  // The mouse cursor is hidden, as the driver starts: that alone is no reason to look.
  EXPECT_FALSE(Look(1));
  EXPECT_FALSE(Look(kAdapterLookMs - 1));
  ASSERT_TRUE(Look(kAdapterLookMs));
  EXPECT_EQ(CellsOf(screen_.ChangedCells()), (std::set<Cell>{{1, 1}}));
}

TEST_F(ShownScreenTest, TheMouseCursorIsLookedAtWhateverTheGeneration) {
  ShowFirstFrame();
  platform::MouseRegisters show{1, 0, 0, 0};
  mouse_.Call(show);
  ASSERT_TRUE(Look(1));
  EXPECT_EQ(CellsOf(screen_.ChangedCells()), (std::set<Cell>{{0, 0}}));
  screen_.MarkShown();
  mouse_.HostMoved(8 * 3, 8 * 2);
  ASSERT_TRUE(Look(2));
  EXPECT_EQ(CellsOf(screen_.ChangedCells()), (std::set<Cell>{{0, 0}, {2, 3}}));
}

TEST_F(ShownScreenTest, ALostPictureIsDrawnWholeThoughNothingChanged) {
  ShowFirstFrame();
  screen_.Lose();
  ASSERT_TRUE(Look(1));
  EXPECT_TRUE(screen_.ChangedRows().all());
  EXPECT_TRUE(screen_.ChangedCells().all());
  DrawnThenNothingAt(2);
}

// A frame not yet drawn (the front waits for its next frame time) stays to be drawn.
TEST_F(ShownScreenTest, AFrameNotDrawnIsStillToDraw) {
  ShowFirstFrame();
  WriteCounted(0, 0, 'W');
  ASSERT_TRUE(Look(1));
  EXPECT_TRUE(Look(2));
  EXPECT_EQ(RowsOf(screen_.ChangedRows()), std::set<int>{0});
}

}  // namespace
