#pragma once
// The 80x25 picture in a terminal, through curses: the characters as their code page 437 glyphs
// in Unicode, the 16 foregrounds and 8 backgrounds (bold for the bright ones where the terminal
// has only 8 colours), blink, the hardware cursor, and the mouse reports switched on. Only the
// cells that differ from what was drawn last are sent.
#include <cstdint>
#include <string>

#include "platform/adapter.h"

struct screen;  // curses' SCREEN, kept out of every other file

namespace platform {

class TerminalScreen {
 public:
  // Takes the terminal on standard output (the alternate screen where it has one); a
  // FrontError when TERM names no terminal curses knows.
  TerminalScreen();
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // The terminal's modes as they are now are the ones curses goes back to after a suspend.
  void KeepTerminalModes();

  // What takes the terminal back out of the picture (mouse reports off, the shell's screen,
  // the cursor, plain colours), for a restore that cannot go through curses.
  const std::string& leave_bytes() const { return leave_bytes_; }

  // The terminal now has this size. Smaller than 80x25 it shows a line asking for a larger one
  // instead of the picture; the picture is drawn afresh when it fits again.
  void Resize(int columns, int rows);
  bool fits() const { return fits_; }

  // `cells` is the visible page as video memory holds it (character, attribute), with the mouse
  // cursor already laid over it; the cursor is 0-based.
  void Draw(const uint8_t* cells, int cursor_column, int cursor_row, bool cursor_visible);

  // Gives the terminal back as it was found. Safe to call more than once.
  void Stop();

 private:
  short PairOf(int foreground, int background) const;
  void PutCell(int column, int row, uint8_t character, uint8_t attribute);
  void SetCursorVisible(bool visible);

  enum class Colours { kNone, kEight, kEightNoSpare, kSixteen };

  struct screen* screen_ = nullptr;
  std::string leave_bytes_;
  std::string previous_locale_;
  Colours colours_ = Colours::kNone;
  wchar_t glyphs_[256] = {};
  bool fits_ = false;
  bool stopped_ = false;
  bool drawn_valid_ = false;  // drawn_ holds what the terminal shows
  uint8_t drawn_[kScreenBytes] = {};
  int drawn_cursor_column_ = -1;
  int drawn_cursor_row_ = -1;
  int cursor_visibility_ = -1;  // as last given to curses
};

}  // namespace platform
