#include "platform/internal/devices/vga_renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/internal/devices/adapter.h"
#include "platform/internal/devices/mouse_driver.h"
#include "tests/support/test_support.h"

namespace {

using platform::kVgaPalette;

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kBlue = 0x0000AA;
constexpr uint32_t kBrown = 0xAA5500;
constexpr uint32_t kLightGrey = 0xAAAAAA;
constexpr uint32_t kYellow = 0xFFFF55;
constexpr uint32_t kWhite = 0xFFFFFF;

// A screen over plain arrays: blanks in 07h and a font whose glyphs are all empty until a test
// gives one shape.
class RendererTest : public ::testing::Test {
 protected:
  RendererTest() : pixels_(platform::kPictureWidth * platform::kPictureHeight) {
    for (int cell = 0; cell < 2000; ++cell) {
      page_[2 * cell] = ' ';
      page_[2 * cell + 1] = 0x07;
    }
    std::memset(font_, 0, sizeof font_);
    view_.text = page_;
    view_.font = font_;
    view_.cursor_shape = platform::kCursorHidden;
  }

  void Put(int column, int row, uint8_t code, uint8_t attribute) {
    page_[2 * (row * 80 + column)] = code;
    page_[2 * (row * 80 + column) + 1] = attribute;
  }
  void SetGlyphLine(uint8_t code, int line, uint8_t bits) { font_[32 * code + line] = bits; }
  void Render(bool blink_on = true) { platform::RenderScreen(view_, blink_on, pixels_.data()); }
  // Dot (0-8) of scan line (0-15) of the 0-based cell.
  uint32_t Dot(int column, int row, int line, int dot) const {
    return pixels_[(row * 16 + line) * platform::kPictureWidth + column * 9 + dot];
  }
  // Every dot of the cell must be `ink` where `expected(line, dot)` says so, else `paper`.
  template <typename Predicate>
  void ExpectCell(int column, int row, uint32_t ink, uint32_t paper, Predicate expected) const {
    for (int line = 0; line < 16; ++line) {
      for (int dot = 0; dot < 9; ++dot) {
        EXPECT_EQ(Dot(column, row, line, dot), expected(line, dot) ? ink : paper)
            << "cell " << column << "," << row << " line " << line << " dot " << dot;
      }
    }
  }

  uint8_t page_[4000];
  uint8_t font_[8192];
  platform::ScreenView view_;
  std::vector<uint32_t> pixels_;
};

TEST(VgaPalette, IsTheDefaultDacPalette) {
  const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(kVgaPalette[i], expected[i]) << "colour " << i;
}

TEST_F(RendererTest, GlyphDotsTakeForegroundAndBackgroundColours) {
  // Bit 7 is the leftmost dot; every line a different pattern.
  for (int line = 0; line < 16; ++line)
    SetGlyphLine('A', line, static_cast<uint8_t>(0x81 + 6 * line));
  Put(3, 2, 'A', 0x1E);    // yellow on blue
  Put(79, 24, 'A', 0xFF);  // white on light grey: the background has no intensity bit
  Render();
  auto glyph_dot = [this](int line, int dot) {
    return dot < 8 && (font_[32 * 'A' + line] >> (7 - dot)) & 1;
  };
  ExpectCell(3, 2, kYellow, kBlue, glyph_dot);
  ExpectCell(79, 24, kWhite, kLightGrey, glyph_dot);
  // The neighbours are untouched blanks in 07h.
  ExpectCell(2, 2, kLightGrey, kBlack, [](int, int) { return false; });
  ExpectCell(4, 2, kLightGrey, kBlack, [](int, int) { return false; });
  ExpectCell(3, 1, kLightGrey, kBlack, [](int, int) { return false; });
}

TEST_F(RendererTest, NinthDotRepeatsTheEighthOnlyForC0ToDF) {
  struct Case {
    uint8_t code;
    bool extends;
  };
  const Case cases[] = {{0xC4, true},  {0xC0, true},  {0xDF, true},  {0xC5, true}, {0xB3, false},
                        {0xBF, false}, {0xE0, false}, {0x41, false}, {0xDB, true}, {0x00, false}};
  int column = 0;
  for (const Case& c : cases) {
    SetGlyphLine(c.code, 5, 0xFF);
    SetGlyphLine(c.code, 6, 0xFE);  // dot 8 off: nothing to repeat
    SetGlyphLine(c.code, 7, 0x01);  // only dot 8 on
    Put(column, 0, c.code, 0x1E);
    column += 2;
  }
  Render();
  column = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << std::hex << int{c.code});
    EXPECT_EQ(Dot(column, 0, 5, 8), c.extends ? kYellow : kBlue);
    EXPECT_EQ(Dot(column, 0, 6, 8), kBlue);
    EXPECT_EQ(Dot(column, 0, 7, 7), kYellow);
    EXPECT_EQ(Dot(column, 0, 7, 8), c.extends ? kYellow : kBlue);
    EXPECT_EQ(Dot(column, 0, 4, 8), kBlue);
    column += 2;
  }
}

TEST_F(RendererTest, BlinkingCellsShowOnlyTheirBackgroundInTheOffPhase) {
  for (int line = 0; line < 16; ++line) SetGlyphLine(0xDB, line, 0xFF);
  Put(10, 5, 0xDB, 0x9E);  // blinking yellow on blue
  Put(11, 5, 0xDB, 0x1E);  // the same without blink
  auto all = [](int, int) { return true; };
  auto none = [](int, int) { return false; };

  Render(true);
  ExpectCell(10, 5, kYellow, kBlue, all);
  ExpectCell(11, 5, kYellow, kBlue, all);

  Render(false);
  ExpectCell(10, 5, kYellow, kBlue, none);
  ExpectCell(11, 5, kYellow, kBlue, all);
}

TEST_F(RendererTest, HardwareCursorCoversTheLinesOfItsShape) {
  struct Case {
    uint16_t shape;
    int first;  // first > last: no cursor
    int last;
  };
  const Case cases[] = {
      {0x0607, 13, 14},                    // the mode 3 underline, as the VGA BIOS rescales it
      {0x0007, 0, 15},                     // the CGA full block fills the 16-line cell
      {0x0003, 0, 7},                      // the upper half
      {0x0D0E, 13, 14},                    // already in 16-line terms
      {0x000F, 0, 15},  {0x0E1F, 14, 15},  // lines below the cell are not drawn
      {0x2000, 1, 0},                      // bit 13: hidden
      {0x2607, 1, 0},   {0x0706, 1, 0},    // start after end: none
  };
  Put(79, 24, ' ', 0x1E);
  view_.cursor_column = 79;
  view_.cursor_row = 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "shape " << std::hex << c.shape);
    view_.cursor_shape = c.shape;
    Render(true);
    // Across all 9 dots, in the cell's foreground colour.
    ExpectCell(79, 24, kYellow, kBlue,
               [&](int line, int) { return line >= c.first && line <= c.last; });
    Render(false);
    ExpectCell(79, 24, kYellow, kBlue, [](int, int) { return false; });
  }
}

TEST_F(RendererTest, MouseCursorInvertsTheCellColoursWithoutTouchingMemory) {
  struct Case {
    uint8_t attribute;
    uint8_t shown;
  };
  // AND 77h, XOR 77h: blink and intensity go, both colours turn c -> 7 - c.
  const Case cases[] = {{0x07, 0x70}, {0x1F, 0x60}, {0x70, 0x07}, {0x4E, 0x31}, {0x8E, 0x71}};
  for (int line = 0; line < 16; ++line)
    SetGlyphLine('M', line, static_cast<uint8_t>(0xF0 >> (line % 4)));
  auto glyph_dot = [this](int line, int dot) {
    return dot < 8 && (font_[32 * 'M' + line] >> (7 - dot)) & 1;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "attribute " << std::hex << int{c.attribute});
    Put(20, 10, 'M', c.attribute);
    view_.mouse_visible = true;
    view_.mouse_column = 21;  // 1-based
    view_.mouse_row = 11;
    uint8_t before[4000];
    std::memcpy(before, page_, sizeof page_);
    for (bool blink_on : {true, false}) {
      Render(blink_on);
      ExpectCell(20, 10, kVgaPalette[c.shown & 15], kVgaPalette[c.shown >> 4], glyph_dot);
    }
    EXPECT_EQ(std::memcmp(before, page_, sizeof page_), 0);

    view_.mouse_visible = false;
    Render(true);
    ExpectCell(20, 10, kVgaPalette[c.attribute & 15], kVgaPalette[(c.attribute >> 4) & 7],
               glyph_dot);
  }
}

// A front that draws again only the rows that changed keeps the others' pixels, and the cursor
// of a row it does not draw stays as drawn.
TEST_F(RendererTest, RenderRowsDrawsOnlyItsRowsAndTheirCursor) {
  for (int line = 0; line < 16; ++line) SetGlyphLine('A', line, 0xFF);
  view_.cursor_shape = 0x0007;  // the whole cell
  view_.cursor_column = 0;
  view_.cursor_row = 5;
  Render();
  ExpectCell(0, 5, kLightGrey, kBlack, [](int, int) { return true; });
  view_.cursor_shape = platform::kCursorHidden;
  Put(3, 2, 'A', 0x0E);
  Put(3, 5, 'A', 0x0E);
  platform::RenderRows(view_, true, 2, 3, pixels_.data());
  ExpectCell(3, 2, kYellow, kBlack, [](int, int dot) { return dot < 8; });
  ExpectCell(3, 5, kLightGrey, kBlack, [](int, int) { return false; });
  ExpectCell(0, 5, kLightGrey, kBlack, [](int, int) { return true; });
  view_.cursor_shape = 0x0007;
  view_.cursor_row = 2;
  platform::RenderRows(view_, true, 3, 25, pixels_.data());
  ExpectCell(0, 5, kLightGrey, kBlack, [](int, int) { return false; });
  ExpectCell(0, 2, kLightGrey, kBlack, [](int, int) { return false; });
  ExpectCell(3, 5, kYellow, kBlack, [](int, int dot) { return dot < 8; });
}

// The real adapter after mode 3 and the real driver: the built-in font, the underline cursor at
// the top left, and the mouse cursor where the host pointer is once the program shows it.
TEST_F(RendererTest, ViewOfShowsTheAdapterAndTheMouseDriver) {
  test_support::TempDir dir;
  platform::Adapter adapter(dir.File("adapter"), platform::Adapter::Access::kShared);
  adapter.SetMode3();
  adapter.video()[2] = 0xDB;
  platform::MouseDriver mouse;
  mouse.HostMoved(8 * 4, 8 * 2);  // cell 5,3 (1-based)
  adapter.video()[2 * (2 * 80 + 4) + 1] = 0x1F;

  platform::RenderScreen(platform::ViewOf(adapter, nullptr), true, pixels_.data());
  ExpectCell(0, 0, kLightGrey, kBlack, [](int line, int) { return line == 13 || line == 14; });
  // The ROM's full block is solid, its 9th dots included.
  ExpectCell(1, 0, kLightGrey, kBlack, [](int, int) { return true; });
  EXPECT_EQ(Dot(4, 2, 0, 0), kBlue);

  platform::RenderScreen(platform::ViewOf(adapter, &mouse), true, pixels_.data());
  EXPECT_EQ(Dot(4, 2, 0, 0), kBlue) << "the driver starts with its cursor hidden";
  platform::MouseRegisters show{1, 0, 0, 0};
  mouse.Call(show);
  platform::RenderScreen(platform::ViewOf(adapter, &mouse), true, pixels_.data());
  EXPECT_EQ(Dot(4, 2, 0, 0), kBrown);
}

}  // namespace
