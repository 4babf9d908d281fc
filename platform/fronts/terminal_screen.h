#pragma once
// The 80x25 picture in a terminal, drawn with the sequences its terminfo entry gives: the
// characters as their code page 437 glyphs in Unicode, the attributes through the terminal's
// pen, the hardware cursor in its shape, and the mouse reports switched on. Only the cells it is
// told changed are sent.
#include <cstdint>
#include <string>

#include "platform/fronts/terminal_pen.h"
#include "platform/internal/front/shown_frame.h"

namespace platform {

class TerminalScreen {
 public:
  // Takes the terminal on standard output (the alternate screen where it has one; the keypad's
  // and the cursor keys' application forms; Alt as an Esc prefix in xterm); a FrontError when
  // TERM names no terminal terminfo knows, or one that cannot place the cursor.
  TerminalScreen();
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // What takes the terminal back out of the picture (mouse reports off, plain colours, the
  // cursor as the terminal had it, the keypad, the shell's screen, the modes as found), for a
  // restore from wherever the program is.
  const std::string& leave_bytes() const { return leave_bytes_; }

  // The terminal now has this size. Smaller than 80x25 it shows a line asking for a larger one
  // instead of the picture; the picture is drawn afresh when it fits again.
  void Resize(int width, int height);
  bool fits() const { return fits_; }

  // Writes the `changed` cells of `frame` (every cell when the terminal may show anything, as
  // after a resize) and places the cursor as the frame has it.
  void Draw(const ShownFrame& frame, const CellSet& changed);

  // Gives the terminal back as it was found. Safe to call more than once.
  void Stop();

 private:
  void MoveTo(int column, int row, std::string& out);
  void ShowCursor(int style, std::string& out);

  std::string previous_locale_;
  TerminalLook look_;
  TerminalPen pen_{look_};
  std::string glyphs_[256];
  std::string leave_bytes_;
  // The terminfo strings drawing needs, without padding; cursor_style_ empty where the terminal
  // cannot set the cursor's shape.
  std::string cursor_address_, clear_, hide_cursor_, show_cursor_, cursor_style_;
  int width_ = 0;
  int height_ = 0;
  bool last_cell_scrolls_ = false;  // automatic margins without the delayed wrap
  bool fits_ = false;
  bool stopped_ = false;
  bool drawn_valid_ = false;  // the terminal shows the last frame drawn
  int at_column_ = -1;  // where the terminal's cursor is, -1 when not known
  int at_row_ = -1;
  int cursor_style_shown_ = -1;  // the DECSCUSR style last sent; 0 hidden; -1 not known
};

}  // namespace platform
