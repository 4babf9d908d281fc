#include "platform/fronts/terminal_screen.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/cp437.h"
#include "platform/machine.h"
// Last: curses defines many short macro names.
#include <curses.h>

namespace platform {
namespace {

// Every motion and every button (1003), reported in the SGR form (1006) where the terminal
// knows it; 1000 and 1002 first for terminals that stop short of 1003.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

// The PC's colour numbers (blue 1, red 4) in the terminal's (red 1, blue 4).
constexpr short kPcToTerminal[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t done = write(fd, data, length);
    if (done <= 0) return;
    data += done;
    length -= static_cast<size_t>(done);
  }
}

// A terminfo string without its padding marks ($<5>), as plain bytes.
std::string TerminfoBytes(const char* capability) {
  const char* value = tigetstr(capability);
  std::string bytes;
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return bytes;
  for (const char* c = value; *c != '\0'; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      const char* close = std::strchr(c, '>');
      if (close != nullptr) {
        c = close;
        continue;
      }
    }
    bytes += *c;
  }
  return bytes;
}

}  // namespace

TerminalScreen::TerminalScreen() {
  // The glyphs go out as UTF-8, whatever the locale says about other text.
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  previous_locale_ = locale != nullptr ? locale : "C";
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    std::setlocale(LC_CTYPE, previous_locale_.c_str());
    const char* term = std::getenv("TERM");
    throw FrontError{std::string("the terminal type '") + (term != nullptr ? term : "") +
                         "' is not known to curses; set TERM to the terminal in use",
                     1};
  }
  set_term(screen_);
  // A terminal that cannot put the cursor on a cell (TERM=dumb) would show no picture at all.
  const char* cursor_address = tigetstr(const_cast<char*>("cup"));
  if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(screen_);
    std::setlocale(LC_CTYPE, previous_locale_.c_str());
    const char* term = std::getenv("TERM");
    throw FrontError{std::string("the terminal type '") + (term != nullptr ? term : "") +
                         "' cannot place the cursor; set TERM to the terminal in use",
                     1};
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  meta(stdscr, TRUE);
  // Input is read and decoded by the front, never by curses; a refresh must not wait for it.
  typeahead(-1);

  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
      colours_ = Colours::kSixteen;
    } else if (COLORS >= 8 && COLOR_PAIRS > 64) {
      colours_ = Colours::kEight;
    } else if (COLORS >= 8 && COLOR_PAIRS == 64) {
      colours_ = Colours::kEightNoSpare;
    }
  }
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      short terminal_foreground = kPcToTerminal[foreground & 7];
      if (colours_ == Colours::kSixteen) {
        terminal_foreground = static_cast<short>(terminal_foreground + (foreground & 8));
      } else if (foreground >= 8) {
        continue;
      }
      short pair = PairOf(foreground, background);
      if (pair != 0) init_pair(pair, terminal_foreground, kPcToTerminal[background]);
    }
  }

  for (int code = 0; code < 256; ++code) {
    wchar_t glyph = static_cast<wchar_t>(kCp437ToUnicode[code]);
    if (code == 0 || code == 255) glyph = L' ';
    // A glyph the locale counts as wide or invisible would shift the rest of the row.
    if (wcwidth(glyph) != 1) glyph = L'?';
    glyphs_[code] = glyph;
  }

  leave_bytes_ = std::string(kMouseOff) + TerminfoBytes("rmcup") + TerminfoBytes("cnorm") +
                 TerminfoBytes("sgr0");
  wrefresh(stdscr);
  WriteAll(STDOUT_FILENO, kMouseOn, sizeof kMouseOn - 1);
}

TerminalScreen::~TerminalScreen() { Stop(); }

void TerminalScreen::KeepTerminalModes() { def_prog_mode(); }

short TerminalScreen::PairOf(int foreground, int background) const {
  switch (colours_) {
    case Colours::kSixteen:
      return static_cast<short>(1 + background * 16 + foreground);
    case Colours::kEight:
      return static_cast<short>(1 + background * 8 + (foreground & 7));
    case Colours::kEightNoSpare: {
      // Pair 0 is the terminal's default colours and cannot be set: light grey on black takes
      // it, and black on black takes light grey's place.
      int index = background * 8 + (foreground & 7);
      return static_cast<short>(index == 7 ? 0 : index == 0 ? 7 : index);
    }
    case Colours::kNone:
      break;
  }
  return 0;
}

void TerminalScreen::Resize(int columns, int rows) {
  if (stopped_) return;
  resizeterm(rows, columns);
  fits_ = columns >= kScreenColumns && rows >= kScreenRows;
  drawn_valid_ = false;
  werase(stdscr);
  // After a resize the terminal may show anything: the next refresh paints every cell.
  clearok(curscr, TRUE);
  if (!fits_) {
    std::string message = "Please make the terminal at least 80x25 (it is " +
                          std::to_string(columns) + "x" + std::to_string(rows) + ").";
    wattrset(stdscr, A_NORMAL);
    mvwaddnstr(stdscr, 0, 0, message.c_str(), columns);
    SetCursorVisible(false);
    leaveok(stdscr, TRUE);
    wrefresh(stdscr);
  }
}

void TerminalScreen::Draw(const uint8_t* cells, int cursor_column, int cursor_row,
                          bool cursor_visible) {
  if (!fits_ || stopped_) return;
  bool sent = false;
  constexpr int kRowBytes = 2 * kScreenColumns;
  for (int row = 0; row < kScreenRows; ++row) {
    const uint8_t* wanted = cells + row * kRowBytes;
    uint8_t* shown = drawn_ + row * kRowBytes;
    if (drawn_valid_ && std::memcmp(wanted, shown, kRowBytes) == 0) continue;
    for (int column = 0; column < kScreenColumns; ++column) {
      const uint8_t* cell = wanted + 2 * column;
      if (drawn_valid_ && cell[0] == shown[2 * column] && cell[1] == shown[2 * column + 1]) {
        continue;
      }
      PutCell(column, row, cell[0], cell[1]);
    }
    std::memcpy(shown, wanted, kRowBytes);
    sent = true;
  }
  drawn_valid_ = true;

  if (cursor_column < 0 || cursor_column >= kScreenColumns || cursor_row < 0 ||
      cursor_row >= kScreenRows) {
    cursor_visible = false;
  }
  if ((cursor_visible ? 1 : 0) != cursor_visibility_) {
    SetCursorVisible(cursor_visible);
    sent = true;
  }
  if (cursor_visible && (cursor_column != drawn_cursor_column_ || cursor_row != drawn_cursor_row_)) {
    drawn_cursor_column_ = cursor_column;
    drawn_cursor_row_ = cursor_row;
    sent = true;
  }
  if (!sent) return;
  // A hidden cursor may stay wherever the last cell left it.
  leaveok(stdscr, cursor_visible ? FALSE : TRUE);
  if (cursor_visible) wmove(stdscr, cursor_row, cursor_column);
  wrefresh(stdscr);
}

void TerminalScreen::PutCell(int column, int row, uint8_t character, uint8_t attribute) {
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  attr_t attributes = (attribute & 0x80) != 0 ? A_BLINK : A_NORMAL;
  if (colours_ == Colours::kNone) {
    if (background != 0) attributes |= A_REVERSE;
    if (foreground >= 8) attributes |= A_BOLD;
  } else if (colours_ != Colours::kSixteen && foreground >= 8) {
    attributes |= A_BOLD;
  }
  wchar_t text[2] = {glyphs_[character], L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attributes, PairOf(foreground, background), nullptr);
  mvwadd_wch(stdscr, row, column, &cell);
}

void TerminalScreen::SetCursorVisible(bool visible) {
  int wanted = visible ? 1 : 0;
  if (cursor_visibility_ == wanted) return;
  curs_set(wanted);
  cursor_visibility_ = wanted;
}

void TerminalScreen::Stop() {
  if (stopped_) return;
  stopped_ = true;
  WriteAll(STDOUT_FILENO, kMouseOff, sizeof kMouseOff - 1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  std::setlocale(LC_CTYPE, previous_locale_.c_str());
}

}  // namespace platform
