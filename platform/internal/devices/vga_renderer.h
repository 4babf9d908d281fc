#pragma once
// VGA colour text mode 3 as the monitor shows it: 80x25 cells of 9x16 dots, 720x400 pixels.
#include <cstdint>

#include "platform/internal/host/vga_palette.h"
#include "platform/internal/internals.h"

namespace platform {

class Adapter;
class MouseDriver;

inline constexpr int kPictureWidth = 720;
inline constexpr int kPictureHeight = 400;

// What one frame is drawn from.
struct ScreenView {
  const uint8_t* text = nullptr;  // the visible page, 4000 bytes
  const uint8_t* font = nullptr;  // font block 0, 256 slots of 32 bytes
  uint8_t cursor_column = 0;      // 0-based
  uint8_t cursor_row = 0;
  uint16_t cursor_shape = 0x0607;  // CX of int 10h AH=01h
  bool mouse_visible = false;
  int mouse_column = 1;  // 1-based cell of the mouse cursor
  int mouse_row = 1;
};

// The driver's default text cursor (screen mask 77FFh, cursor mask 7700h) over a cell: its
// attribute inverted, its character kept. It never reaches video memory.
constexpr uint8_t UnderMouseCursor(uint8_t attribute) {
  return static_cast<uint8_t>((attribute & 0x77) ^ 0x77);
}

ScreenView ViewOf(const Adapter& adapter, const MouseDriver* mouse);

// VGA character blink and cursor blink: 16 frames at 70.086 Hz in each phase, counted from 0 ms.
bool BlinkOnAt(uint64_t ms);
uint64_t NextBlinkTurnMs(uint64_t ms);

// The blink phase: character blink and the hardware cursor both show while it is on.
// `pixels` receives 720 x 400 values 0x00RRGGBB, row by row.
void RenderScreen(const ScreenView& view, bool blink_on, uint32_t* pixels);
// Only the text rows first_row..end_row-1 of the picture; the rest of `pixels` is left as it is.
void RenderRows(const ScreenView& view, bool blink_on, int first_row, int end_row,
                uint32_t* pixels);

}  // namespace platform
