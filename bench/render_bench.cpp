// One full frame of mode 3 text, the work a window front does when everything changed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/internal/devices/vga_renderer.h"

namespace {

// A busy screen: every code and attribute, a blinking row, the cursor and the mouse cursor.
struct BusyScreen {
  uint8_t text[4000];
  uint8_t font[8192];
  platform::ScreenView view;

  BusyScreen() {
    for (int cell = 0; cell < 2000; ++cell) {
      text[2 * cell] = static_cast<uint8_t>(cell * 7);
      text[2 * cell + 1] = static_cast<uint8_t>(cell * 13);
    }
    for (int i = 0; i < 8192; ++i) font[i] = static_cast<uint8_t>(i * 37 + (i >> 5));
    view.text = text;
    view.font = font;
    view.cursor_column = 40;
    view.cursor_row = 12;
    view.cursor_shape = 0x0607;
    view.mouse_visible = true;
    view.mouse_column = 10;
    view.mouse_row = 5;
  }
};

void BM_RenderScreen(benchmark::State& state) {
  BusyScreen screen;
  std::vector<uint32_t> pixels(platform::kPictureWidth * platform::kPictureHeight);
  bool blink_on = true;
  for (auto _ : state) {
    platform::RenderScreen(screen.view, blink_on, pixels.data());
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
    blink_on = !blink_on;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(pixels.size() * sizeof(uint32_t)));
}
BENCHMARK(BM_RenderScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
