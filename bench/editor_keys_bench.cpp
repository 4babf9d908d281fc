// One key through the editor's main loop: PollKeyboard from the keyboard test to the status
// refresh and the mouse re-show, for grid cursor moves, pixel toggles, undo, redo and a roll.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/started_editor.h"
#include "editor/keyboard_commands.h"

namespace {

using bench_support::StartedEditor;

struct KeyPress {
  uint8_t ascii;
  uint8_t scan;
};
constexpr KeyPress kRight{0, 77};
constexpr KeyPress kDown{0, 80};
constexpr KeyPress kSpace{' ', 57};
constexpr KeyPress kDraw{'d', 32};
constexpr KeyPress kUndo{26, 44};  // Ctrl+Z
constexpr KeyPress kRedo{25, 21};  // Ctrl+Y
constexpr KeyPress kRollUp{0, 152};  // Alt+Up

void Press(StartedEditor& editor, KeyPress key) {
  editor.Key(key.ascii, key.scan);
  PollKeyboard();
}

// `timed` on every pass; `untimed`, when given, after it, to put the state back for the next.
void TimeKey(benchmark::State& state, StartedEditor& editor, KeyPress timed,
             const KeyPress* untimed = nullptr) {
  for (auto _ : state) {
    Press(editor, timed);
    if (untimed == nullptr) continue;
    state.PauseTiming();
    Press(editor, *untimed);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CursorMoveKey(benchmark::State& state) {
  StartedEditor editor;
  TimeKey(state, editor, kRight);
}
BENCHMARK(BM_CursorMoveKey)->Unit(benchmark::kMicrosecond);

void BM_PixelToggleKey(benchmark::State& state) {
  StartedEditor editor;
  TimeKey(state, editor, kSpace);
}
BENCHMARK(BM_PixelToggleKey)->Unit(benchmark::kMicrosecond);

// Draw mode on: every move also sets the pixel it arrives on.
void BM_DrawingMoveKey(benchmark::State& state) {
  StartedEditor editor;
  Press(editor, kDraw);
  TimeKey(state, editor, kDown);
}
BENCHMARK(BM_DrawingMoveKey)->Unit(benchmark::kMicrosecond);

// Ctrl+Z on a toggled pixel; the Ctrl+Y that gives the step back is not timed.
void BM_UndoKey(benchmark::State& state) {
  StartedEditor editor;
  Press(editor, kSpace);
  TimeKey(state, editor, kUndo, &kRedo);
}
BENCHMARK(BM_UndoKey)->Unit(benchmark::kMicrosecond);

// Ctrl+Y after an undo; the Ctrl+Z that takes the step back again is not timed.
void BM_RedoKey(benchmark::State& state) {
  StartedEditor editor;
  Press(editor, kSpace);
  Press(editor, kUndo);
  TimeKey(state, editor, kRedo, &kUndo);
}
BENCHMARK(BM_RedoKey)->Unit(benchmark::kMicrosecond);

// Alt+Up on a pattern with a dot: the whole pattern remade, one step of the history.
void BM_RollKey(benchmark::State& state) {
  StartedEditor editor;
  Press(editor, kSpace);
  TimeKey(state, editor, kRollUp);
}
BENCHMARK(BM_RollKey)->Unit(benchmark::kMicrosecond);

}  // namespace
