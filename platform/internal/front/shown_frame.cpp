/*
 * Copies what the adapter shows into frames and works out from two of them what must be drawn
 * again. Look decides whether a copy is due, has Take fill next_ and compares it with shown_. The
 * front then gets the differences from ChangedRows or ChangedCells, and MarkShown makes next_ the
 * shown frame. Until that call, differences are measured against the same shown frame, so a
 * drawing put off loses none.
 */
#include "platform/internal/front/shown_frame.h"

#include <cstring>

#include "platform/internal/devices/mouse_driver.h"

namespace platform {
namespace {

constexpr int kRowBytes = 2 * kScreenColumns;
constexpr int kGlyphLines = 16;  // of a font slot's 32 bytes, the ones a cell shows

// The bounds also keep the row a valid index into the RowSet that ChangedRows fills.
bool CursorShowsIn(const ScreenView& view) {
  return !(view.cursor_shape & kCursorHidden) && view.cursor_column < kScreenColumns &&
         view.cursor_row < kScreenRows;
}

// Attributes are the odd bytes, and bit 7 makes a cell blink: with 80 columns, row 1 is checked at
// bytes 161, 163 and so on to 319.
bool RowHasBlinkingCell(const ShownFrame& frame, int row) {
  for (int at = row * kRowBytes + 1; at < (row + 1) * kRowBytes; at += 2) {
    if (frame.text[at] & 0x80) return true;
  }
  return false;
}

}  // namespace

void ShownFrame::Take(const ScreenView& view, bool blink_on_now) {
  std::memcpy(text.data(), view.text, kScreenBytes);
  std::memcpy(font.data(), view.font, adapter_layout::kFontBytes);
  if (view.mouse_visible && view.mouse_column >= 1 && view.mouse_column <= kScreenColumns &&
      view.mouse_row >= 1 && view.mouse_row <= kScreenRows) {
    // Mouse positions count from 1: column 1 of row 2 gives 2 * (1 * 80 + 0) + 1 = 161, the
    // attribute of that row's first cell.
    uint8_t& attribute = text[2 * ((view.mouse_row - 1) * kScreenColumns + view.mouse_column - 1) + 1];
    attribute = UnderMouseCursor(attribute);
  }
  const bool cursor_shows = CursorShowsIn(view);
  cursor_column = cursor_shows ? view.cursor_column : 0;
  cursor_row = cursor_shows ? view.cursor_row : 0;
  cursor_shape = cursor_shows ? view.cursor_shape : kCursorHidden;
  // Must come last, since Blinks reads the text and the cursor shape set above.
  blink_on = Blinks() ? blink_on_now : true;
}

bool ShownFrame::Blinks() const {
  if (CursorShows()) return true;
  for (int row = 0; row < kScreenRows; ++row) {
    if (RowHasBlinkingCell(*this, row)) return true;
  }
  return false;
}

// The view borrows this frame's text and font, so it must not outlive the frame.
ScreenView ShownFrame::view() const {
  ScreenView view;
  view.text = text.data();
  view.font = font.data();
  view.cursor_column = cursor_column;
  view.cursor_row = cursor_row;
  view.cursor_shape = cursor_shape;
  return view;
}

RowSet ChangedRows(const ShownFrame& shown, const ShownFrame& next) {
  RowSet changed;
  // The codes whose shown lines differ: every cell of them is drawn again.
  std::bitset<256> glyph_changed;
  if (shown.font != next.font) {
    for (int code = 0; code < 256; ++code) {
      const int at = code * adapter_layout::kFontSlotBytes;
      glyph_changed[code] =
          std::memcmp(shown.font.data() + at, next.font.data() + at, kGlyphLines) != 0;
    }
  }
  const bool blink_turned = shown.blink_on != next.blink_on;
  for (int row = 0; row < kScreenRows; ++row) {
    const uint8_t* before = shown.text.data() + row * kRowBytes;
    const uint8_t* after = next.text.data() + row * kRowBytes;
    if (std::memcmp(before, after, kRowBytes) != 0) {
      changed[row] = true;
      continue;
    }
    // The row's bytes are equal in both frames here, so looking at `next` alone is enough.
    if (blink_turned && RowHasBlinkingCell(next, row)) {
      changed[row] = true;
      continue;
    }
    if (glyph_changed.any()) {
      for (int column = 0; column < kScreenColumns && !changed[row]; ++column) {
        changed[row] = glyph_changed[after[2 * column]];
      }
    }
  }
  // The cursor is drawn over its row in the blink phase's on half.
  if (shown.cursor_column != next.cursor_column || shown.cursor_row != next.cursor_row ||
      shown.cursor_shape != next.cursor_shape || blink_turned) {
    // Both rows count: a cursor going from row 3 to row 5 has to be erased from one and drawn on
    // the other.
    if (shown.CursorShows()) changed[shown.cursor_row] = true;
    if (next.CursorShows()) changed[next.cursor_row] = true;
  }
  return changed;
}

CellSet ChangedCells(const ShownFrame& shown, const ShownFrame& next) {
  CellSet changed;
  for (int cell = 0; cell < kScreenColumns * kScreenRows; ++cell) {
    changed[cell] = shown.text[2 * cell] != next.text[2 * cell] ||
                    shown.text[2 * cell + 1] != next.text[2 * cell + 1];
  }
  return changed;
}

ShownScreen::MouseCursor ShownScreen::MouseCursorOf(const MouseDriver* mouse) {
  if (mouse == nullptr || !mouse->visible()) return {};
  return {true, mouse->column(), mouse->row()};
}

bool ShownScreen::Look(const Adapter& adapter, const MouseDriver* mouse, uint64_t now_ms,
                       bool blink_on) {
  // Read before the copy: a write counted while it is under way makes the next look copy again.
  const uint32_t generation = adapter.generation();
  const MouseCursor mouse_cursor = MouseCursorOf(mouse);
  // A frame without blinking keeps blink_on true, so without next_blinks_ the whole off phase
  // would look like a turn and force a copy at each look.
  const bool blink_turned = next_blinks_ && blink_on != next_.blink_on;
  const bool due = lost_ || generation != looked_generation_ ||
                   !(mouse_cursor == looked_mouse_) || blink_turned || now_ms >= next_look_ms_;
  // Without a new copy the last answer stands, so a frame not drawn yet is still reported.
  if (!due) return waiting_ || lost_;
  looked_generation_ = generation;
  looked_mouse_ = mouse_cursor;
  next_look_ms_ = now_ms + front_pacing::kAdapterLookMs;
  next_.Take(ViewOf(adapter, mouse), blink_on);
  next_blinks_ = next_.Blinks();
  waiting_ = !(next_ == shown_);
  return waiting_ || lost_;
}

void ShownScreen::MarkShown() {
  shown_ = next_;
  waiting_ = false;
  lost_ = false;
}

void ShownScreen::Lose() { lost_ = true; }

RowSet ShownScreen::ChangedRows() const {
  // A lost picture makes shown_ useless for comparing, so every bit is set.
  return lost_ ? RowSet().set() : platform::ChangedRows(shown_, next_);
}

CellSet ShownScreen::ChangedCells() const {
  return lost_ ? CellSet().set() : platform::ChangedCells(shown_, next_);
}

}  // namespace platform
