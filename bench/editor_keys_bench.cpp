// One key through the editor's main loop: PollKeyboard from the keyboard test to the status
// refresh and the mouse re-show, for grid cursor moves and pixel toggles.
#include <benchmark/benchmark.h>

#include "bench/started_editor.h"
#include "editor/keyboard_commands.h"

namespace {

using bench_support::StartedEditor;

void BM_CursorMoveKey(benchmark::State& state) {
  StartedEditor editor;
  for (auto _ : state) {
    editor.Key(0, 77);  // Right
    PollKeyboard();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CursorMoveKey)->Unit(benchmark::kMicrosecond);

void BM_PixelToggleKey(benchmark::State& state) {
  StartedEditor editor;
  for (auto _ : state) {
    editor.Key(' ', 57);  // Space
    PollKeyboard();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PixelToggleKey)->Unit(benchmark::kMicrosecond);

// Draw mode on: every move also sets the pixel it arrives on.
void BM_DrawingMoveKey(benchmark::State& state) {
  StartedEditor editor;
  editor.Key('d', 32);
  PollKeyboard();
  for (auto _ : state) {
    editor.Key(0, 80);  // Down
    PollKeyboard();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawingMoveKey)->Unit(benchmark::kMicrosecond);

}  // namespace
