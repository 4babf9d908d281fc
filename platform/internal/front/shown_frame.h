#pragma once
// What a front shows of the adapter, and what changed since it showed it. A front keeps the
// frame it last showed; each look takes the page, the font, the cursor and the mouse cursor into
// the next frame, and the two tell which text rows (for a picture) or cells (for a terminal) to
// draw again, so that an unchanging screen costs nothing and a key's echo is one small update.
#include <array>
#include <bitset>
#include <cstdint>

#include "platform/internal/devices/adapter.h"
#include "platform/internal/devices/vga_renderer.h"
#include "platform/internal/internals.h"

namespace platform {

class MouseDriver;

// How the fronts pace themselves, in one place so that they behave alike.
namespace front_pacing {
// How often a front looks at the adapter whatever its generation says: another process may
// write without counting it. A counted write wakes a sleeping front at once (AdapterWatch), so
// this look is for the rare uncounted one alone, and an idle front wakes for it once a second.
inline constexpr uint64_t kAdapterLookMs = 1000;
// Empty polls in a row, with no wait between them, after which each further one sleeps 1 ms, as
// a millisecond passes with each on the script front. A pass of a program's loop that waits
// polls the keyboard and the mouse several times first: this is more than any such pass, so that
// its polls stay free, while a loop that never waits sleeps and cannot keep a processor busy.
inline constexpr int kEmptyPollsBeforeSleep = 50;
// Frames of a picture come no closer than this, so that a program that changes the screen
// between every two polls does not spend its time drawing; a lone change is drawn at once.
inline constexpr uint64_t kMinFrameMs = 4;
}  // namespace front_pacing

using RowSet = std::bitset<kScreenRows>;
using CellSet = std::bitset<kScreenColumns * kScreenRows>;  // cell row * 80 + column

// One frame as the monitor shows it, with copies of what it is drawn from.
struct ShownFrame {
  // The visible page with the mouse cursor laid over it.
  std::array<uint8_t, kScreenBytes> text{};
  std::array<uint8_t, adapter_layout::kFontBytes> font{};
  // The hardware cursor, 0-based; a hidden one is at 0,0 in shape kCursorHidden, since moving
  // it changes nothing on the screen.
  uint8_t cursor_column = 0;
  uint8_t cursor_row = 0;
  uint16_t cursor_shape = kCursorHidden;
  // The blink phase; always on where nothing blinks, so that its turns change nothing.
  bool blink_on = true;

  bool operator==(const ShownFrame&) const = default;

  // Takes `view` as it shows in the blink phase `blink_on`.
  void Take(const ScreenView& view, bool blink_on_now);
  bool CursorShows() const { return cursor_shape != kCursorHidden; }
  // Characters that blink or a visible cursor: a turn of the blink phase changes the picture.
  bool Blinks() const;
  // For the renderer: the mouse cursor is in `text` already.
  ScreenView view() const;
};

// The text rows whose pixels differ between two frames.
RowSet ChangedRows(const ShownFrame& shown, const ShownFrame& next);
// The cells whose character or attribute differ: a terminal draws neither the font nor blink
// itself, and places its cursor apart from the cells.
CellSet ChangedCells(const ShownFrame& shown, const ShownFrame& next);

// The frame a front shows and the next one it takes of the adapter, with the one rule of when
// to look. The generation lets a front skip the copy and the compare while nobody counted a
// write; it looks all the same when the mouse cursor moved, the blink phase turned, its picture
// was lost, or kAdapterLookMs passed since it last looked, since a writer in another process
// may change the adapter without counting it, or count it while the front is copying.
class ShownScreen {
 public:
  // Takes the next frame when a look is due; true when there is something to draw: the next
  // frame differs from the shown one, or the shown picture was lost.
  bool Look(const Adapter& adapter, const MouseDriver* mouse, uint64_t now_ms, bool blink_on);
  // The front drew the next frame: it is what shows now.
  void MarkShown();
  // The front's picture is gone (a window exposed or resized, a terminal resized): the next
  // look takes a frame and every row and cell of it is to be drawn.
  void Lose();

  const ShownFrame& shown() const { return shown_; }
  const ShownFrame& next() const { return next_; }
  bool lost() const { return lost_; }
  // The generation the last look took its frame at: a front that sleeps waits for another.
  uint32_t looked_generation() const { return looked_generation_; }
  // Since the shown frame; all of them while the picture is lost.
  RowSet ChangedRows() const;
  CellSet ChangedCells() const;

 private:
  // The mouse cursor as the last look saw it; all zero while it is hidden.
  struct MouseCursor {
    bool visible = false;
    int column = 0;
    int row = 0;
    bool operator==(const MouseCursor&) const = default;
  };
  static MouseCursor MouseCursorOf(const MouseDriver* mouse);

  ShownFrame shown_;
  ShownFrame next_;
  bool lost_ = true;      // nothing is shown yet
  bool waiting_ = false;  // `next_` differs from `shown_`
  bool next_blinks_ = false;
  uint32_t looked_generation_ = 0;
  MouseCursor looked_mouse_;
  uint64_t next_look_ms_ = 0;
};

}  // namespace platform
