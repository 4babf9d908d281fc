#include "platform/internal/devices/vga_renderer.h"

#include <array>

#include "platform/internal/devices/adapter.h"
#include "platform/internal/devices/mouse_driver.h"

namespace platform {

namespace {

// 70.086 frames a second, as frames per million milliseconds.
constexpr uint64_t kVgaFramesPerMegaMs = 70086;
constexpr uint64_t kFramesPerBlinkPhase = 16;

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;

// The attribute a cell shows: the one in video memory, or the mouse cursor's over it.
uint8_t ShownAttribute(const ScreenView& view, int row, int column) {
  const uint8_t attribute = view.text[2 * (row * kScreenColumns + column) + 1];
  const bool under_mouse =
      view.mouse_visible && row == view.mouse_row - 1 && column == view.mouse_column - 1;
  return under_mouse ? UnderMouseCursor(attribute) : attribute;
}

// For every glyph byte, its eight dots as all-ones (foreground) or zero (background) words, so a
// dot's colour is bg ^ ((fg ^ bg) & mask) without a branch per pixel.
struct DotMasks {
  alignas(32) uint32_t dot[8];
};

constexpr std::array<DotMasks, 256> MakeDotMasks() {
  std::array<DotMasks, 256> masks{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int dot = 0; dot < 8; ++dot) {
      masks[byte].dot[dot] = (byte >> (7 - dot)) & 1 ? 0xFFFFFFFFu : 0u;
    }
  }
  return masks;
}

constexpr std::array<DotMasks, 256> kDotMasks = MakeDotMasks();

// How one cell of a text row is drawn on each of its 16 scan lines.
struct CellInk {
  const uint8_t* glyph;
  uint32_t background;
  uint32_t difference;  // foreground ^ background; 0 draws the glyph invisible
  uint32_t ninth;       // all-ones where the 9th dot repeats the 8th (line-graphics codes)
};

// The scan lines the hardware cursor covers, first..last, or first > last for none.
struct CursorLines {
  int first = 1;
  int last = 0;
};

// CH bits 0-4 are the start line and CL bits 0-4 the end line; CH bit 5 hides the cursor. A
// shape that fits the 8-line CGA cell (start and end below 8) is rescaled to the 16-line cell as
// the VGA BIOS's cursor emulation does: one that ends on line 7 and starts on line 5 or later is
// an underline and moves down by 7 (0607h gives lines 13-14, the cursor of mode 3); any other
// doubles (0007h gives 0-15, 0003h gives 0-7). A shape that ends on line 8 or later is already
// meant for the 16-line cell and is used as it is (0D0Eh gives 13-14). Lines below the cell
// (16-31) are not drawn.
CursorLines CursorLinesOf(uint16_t shape) {
  if (shape & 0x2000) return {};
  int start = (shape >> 8) & 0x1F;
  int end = shape & 0x1F;
  if (start > end) return {};
  if (end < 8) {
    if (end == 7 && start >= 5) {
      start += 7;
      end += 7;
    } else {
      start *= 2;
      end = end * 2 + 1;
    }
  }
  if (end > kCellHeight - 1) end = kCellHeight - 1;
  return {start, end};
}

}  // namespace

bool BlinkOnAt(uint64_t ms) {
  return (ms * kVgaFramesPerMegaMs / 1000000 / kFramesPerBlinkPhase) % 2 == 0;
}

uint64_t NextBlinkTurnMs(uint64_t ms) {
  uint64_t phase = ms * kVgaFramesPerMegaMs / 1000000 / kFramesPerBlinkPhase;
  uint64_t turn_frame = (phase + 1) * kFramesPerBlinkPhase;
  return (turn_frame * 1000000 + kVgaFramesPerMegaMs - 1) / kVgaFramesPerMegaMs;
}

ScreenView ViewOf(const Adapter& adapter, const MouseDriver* mouse) {
  ScreenView view;
  view.text = adapter.video();
  view.font = adapter.font();
  view.cursor_column = adapter.cursor_column();
  view.cursor_row = adapter.cursor_row();
  view.cursor_shape = adapter.cursor_shape();
  if (mouse != nullptr) {
    view.mouse_visible = mouse->visible();
    view.mouse_column = mouse->column();
    view.mouse_row = mouse->row();
  }
  return view;
}

// The picture is drawn one text row at a time: first what each of the 80 cells looks like
// (colours after blink and the mouse overlay, which glyph, whether the 9th dot extends), then
// the 16 scan lines from that table with no decision left per dot.
void RenderScreen(const ScreenView& view, bool blink_on, uint32_t* pixels) {
  RenderRows(view, blink_on, 0, kScreenRows, pixels);
}

void RenderRows(const ScreenView& view, bool blink_on, int first_row, int end_row,
                uint32_t* pixels) {
  CellInk cells[kScreenColumns];
  for (int row = first_row; row < end_row; ++row) {
    const uint8_t* text = view.text + row * kScreenColumns * 2;
    for (int column = 0; column < kScreenColumns; ++column) {
      const uint8_t code = text[2 * column];
      const uint8_t attribute = ShownAttribute(view, row, column);
      const uint32_t background = kVgaPalette[(attribute >> 4) & 7];
      // In the blink-off phase a blinking cell shows only its background.
      const bool hidden = !blink_on && (attribute & 0x80);
      const uint32_t foreground = hidden ? background : kVgaPalette[attribute & 15];
      cells[column] = {view.font + 32 * code, background, foreground ^ background,
                       ExtendsNinthDot(code) ? 0xFFFFFFFFu : 0u};
    }

    uint32_t* out_row = pixels + row * kCellHeight * kPictureWidth;
    for (int line = 0; line < kCellHeight; ++line) {
      uint32_t* out = out_row + line * kPictureWidth;
      for (const CellInk& cell : cells) {
        const uint32_t* mask = kDotMasks[cell.glyph[line]].dot;
        for (int dot = 0; dot < 8; ++dot)
          out[dot] = cell.background ^ (cell.difference & mask[dot]);
        out[8] = cell.background ^ (cell.difference & mask[7] & cell.ninth);
        out += kCellWidth;
      }
    }
  }

  // The hardware cursor blinks with the same phase as the characters. It fills its lines across
  // all 9 dots in the foreground colour of the cell as shown, so over the mouse cursor it takes
  // the overlay's foreground, as it does on a PC where the driver writes the cell itself.
  if (!blink_on || view.cursor_column >= kScreenColumns || view.cursor_row < first_row ||
      view.cursor_row >= end_row) {
    return;
  }
  const CursorLines lines = CursorLinesOf(view.cursor_shape);
  if (lines.first > lines.last) return;
  const uint32_t colour =
      kVgaPalette[ShownAttribute(view, view.cursor_row, view.cursor_column) & 15];
  for (int line = lines.first; line <= lines.last; ++line) {
    uint32_t* out = pixels + (view.cursor_row * kCellHeight + line) * kPictureWidth +
                    view.cursor_column * kCellWidth;
    for (int dot = 0; dot < kCellWidth; ++dot) out[dot] = colour;
  }
}

}  // namespace platform
