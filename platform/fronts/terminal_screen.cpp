#include "platform/fronts/terminal_screen.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "platform/internal/devices/vga_renderer.h"
#include "platform/internal/front/front_error.h"
#include "platform/internal/host/cp437.h"
#include "platform/internal/host/write_all.h"
// Last: curses and terminfo define many short macro names.
#include <curses.h>
#include <term.h>

namespace platform {
namespace {

// Every motion and every button (1003), reported in the SGR form (1006) where the terminal
// knows it; 1000 and 1002 first for terminals that stop short of 1003.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
// xterm sends Alt (and Meta) with a key as Esc before it (1036, 1039) instead of setting the
// character's eighth bit, which reads as another character. The modes as found are saved first
// and given back at the end.
constexpr char kAltPrefixOn[] = "\x1b[?1036s\x1b[?1039s\x1b[?1036h\x1b[?1039h";
constexpr char kAltPrefixOff[] = "\x1b[?1039r\x1b[?1036r";
// DECSCUSR, for terminals that take it though their terminfo entries do not say so, and the
// terminal's own cursor back.
constexpr char kCursorStyle[] = "\x1b[%p1%d q";
constexpr char kCursorStyleReset[] = "\x1b[0 q";
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

// A terminfo string without its padding marks ($<5>), as plain bytes.
std::string WithoutPadding(const char* value) {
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

std::string TerminfoBytes(const char* capability) { return WithoutPadding(tigetstr(capability)); }

std::string WithParameters(const std::string& capability, int first, int second = 0) {
  return WithoutPadding(tiparm(capability.c_str(), first, second));
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Terminals that set the cursor's shape with DECSCUSR, whether or not their entries say so.
bool TakesCursorStyles(std::string_view term) {
  for (std::string_view family : {"xterm", "rxvt", "st-", "alacritty", "tmux", "foot"}) {
    if (StartsWith(term, family)) return true;
  }
  return term == "st";
}

bool OffersDirectColour() {
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    return true;
  }
  return tigetflag("RGB") > 0 || tigetflag("Tc") > 0;
}

// xterm itself, which sets XTERM_VERSION, draws 256 colours whatever its TERM says, and Debian's
// entry for TERM=xterm gives it 8. A TERM of another family (tmux, screen) inside an xterm, which
// passes the variable on, is taken at its entry's word.
bool IsXtermItself(std::string_view term) {
  const char* version = std::getenv("XTERM_VERSION");
  return version != nullptr && *version != '\0' && StartsWith(term, "xterm");
}

std::string DirectColour(const char* layer, uint32_t rgb) {
  char bytes[32];
  std::snprintf(bytes, sizeof bytes, "\x1b[%s;2;%u;%u;%um", layer, rgb >> 16 & 0xFF,
                rgb >> 8 & 0xFF, rgb & 0xFF);
  return bytes;
}

// Colour `index` of the 256, as xterm takes it where its terminfo entry has no sequence for it.
std::string IndexedColour(const char* layer, int index) {
  char bytes[24];
  std::snprintf(bytes, sizeof bytes, "\x1b[%s;5;%dm", layer, index);
  return bytes;
}

// What the terminal's colours give for the PC's.
TerminalLook LookOfTerminal(std::string_view term) {
  TerminalLook look;
  look.reset = TerminfoBytes("sgr0");
  look.bold = TerminfoBytes("bold");
  look.blink = TerminfoBytes("blink");
  look.reverse = TerminfoBytes("rev");
  const std::string foreground = TerminfoBytes("setaf");
  const std::string background = TerminfoBytes("setab");
  const int colours = tigetnum("colors");
  const bool xterm_256 = colours < 256 && IsXtermItself(term);
  if (!xterm_256 && (colours < 8 || foreground.empty() || background.empty())) return look;
  look.colours = OffersDirectColour()           ? TerminalLook::Colours::kDirect
                 : colours >= 256 || xterm_256 ? TerminalLook::Colours::k256
                 : colours >= 16      ? TerminalLook::Colours::kSixteen
                                      : TerminalLook::Colours::kEight;
  // The Linux console's entry: its 8 colours show bold in the bright one.
  look.bold_is_bright = term.substr(0, 5) == "linux";
  for (int colour = 0; colour < 16; ++colour) {
    std::string& fore = look.foregrounds[colour];
    std::string* back = colour < 8 ? &look.backgrounds[colour] : nullptr;
    if (look.colours == TerminalLook::Colours::kDirect) {
      fore = DirectColour("38", kVgaPalette[colour]);
      if (back != nullptr) *back = DirectColour("48", kVgaPalette[colour]);
      continue;
    }
    const int index = TerminalColourIndex(look.colours, colour);
    fore = xterm_256 ? IndexedColour("38", index) : WithParameters(foreground, index);
    if (back != nullptr) {
      *back = xterm_256 ? IndexedColour("48", index) : WithParameters(background, index);
    }
  }
  return look;
}

// A BIOS cursor that starts in the upper half of its cell is a block; the usual one, on the
// cell's last lines, an underline. The VGA's cursor blinks.
int CursorStyleOf(uint16_t shape) {
  int start = (shape >> 8) & 0x1F;
  int end = shape & 0x1F;
  return start <= end / 2 ? kBlinkingBlock : kBlinkingUnderline;
}

// The terminfo entry of a terminal that cannot be used, if one was loaded, goes with the refusal.
[[noreturn]] void Refuse(const std::string& term, const char* reason) {
  if (cur_term != nullptr) del_curterm(cur_term);
  throw FrontError{"the terminal type '" + term + "' " + reason + "; set TERM to the terminal in use",
                   1};
}

}  // namespace

TerminalScreen::TerminalScreen() {
  const char* term_variable = std::getenv("TERM");
  const std::string term = term_variable != nullptr ? term_variable : "";
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) Refuse(term, "is not known to curses");
  cursor_address_ = TerminfoBytes("cup");
  // A terminal that cannot put the cursor on a cell (TERM=dumb) would show no picture at all.
  if (cursor_address_.empty()) Refuse(term, "cannot place the cursor");
  clear_ = TerminfoBytes("clear");
  hide_cursor_ = TerminfoBytes("civis");
  show_cursor_ = TerminfoBytes("cnorm");
  std::string cursor_style_reset;
  cursor_style_ = TerminfoBytes("Ss");
  if (!cursor_style_.empty()) {
    cursor_style_reset = TerminfoBytes("Se");
    if (cursor_style_reset.empty()) cursor_style_reset = kCursorStyleReset;
  } else if (TakesCursorStyles(term)) {
    cursor_style_ = kCursorStyle;
    cursor_style_reset = kCursorStyleReset;
  }
  last_cell_scrolls_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  look_ = LookOfTerminal(term);

  // The glyphs go out as UTF-8; their widths are the UTF-8 locale's, whatever the one in use.
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous_locale = locale != nullptr ? locale : "C";
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  for (int code = 0; code < 256; ++code) {
    wchar_t glyph = static_cast<wchar_t>(kCp437ToUnicode[code]);
    if (code == 0 || code == 255) glyph = L' ';
    // A glyph the locale counts as wide or invisible would shift the rest of the row.
    if (wcwidth(glyph) != 1) glyph = L'?';
    glyphs_[code] = Utf8(static_cast<char32_t>(glyph));
  }
  std::setlocale(LC_CTYPE, previous_locale.c_str());

  const bool xterm = StartsWith(term, "xterm");
  leave_bytes_ = std::string(kMouseOff) + look_.reset + show_cursor_ + cursor_style_reset +
                 TerminfoBytes("rmkx") + TerminfoBytes("rmcup") + (xterm ? kAltPrefixOff : "");
  // The modes are saved before the alternate screen, whose switch saves the cursor: a terminal
  // that takes the save for a cursor save then has it overwritten.
  WriteAll(STDOUT_FILENO, (xterm ? kAltPrefixOn : "") + TerminfoBytes("smcup") +
                              TerminfoBytes("smkx") + kMouseOn);
}

TerminalScreen::~TerminalScreen() { Stop(); }

void TerminalScreen::Resize(int width, int height) {
  if (stopped_) return;
  width_ = width;
  height_ = height;
  fits_ = width >= kScreenColumns && height >= kScreenRows;
  drawn_valid_ = false;
  if (fits_) return;  // the next picture starts from a cleared screen
  std::string message = "Please make the terminal at least 80x25 (it is " +
                        std::to_string(width) + "x" + std::to_string(height) + ").";
  std::string out = look_.reset + clear_;
  pen_.Forget();
  at_column_ = at_row_ = -1;
  MoveTo(0, 0, out);
  out += message.substr(0, static_cast<size_t>(std::max(width, 0)));
  at_column_ = -1;
  ShowCursor(0, out);
  WriteAll(STDOUT_FILENO, out);
}

void TerminalScreen::Draw(const ShownFrame& frame, const CellSet& changed) {
  if (!fits_ || stopped_) return;
  std::string out;
  const bool afresh = !drawn_valid_;
  if (afresh) {
    // After a resize the terminal may show anything: every cell is drawn afresh.
    out += look_.reset + clear_;
    pen_.Forget();
    at_column_ = at_row_ = -1;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const int index = row * kScreenColumns + column;
      if (!afresh && !changed[index]) continue;
      // Where writing the terminal's last cell scrolls it, that cell stays empty.
      if (last_cell_scrolls_ && width_ == kScreenColumns && height_ == kScreenRows &&
          row == kScreenRows - 1 && column == kScreenColumns - 1) {
        continue;
      }
      const uint8_t* cell = frame.text.data() + 2 * index;
      MoveTo(column, row, out);
      pen_.Take(cell[1], out);
      out += glyphs_[cell[0]];
      // Past the last column the cursor waits to wrap: its place is the terminal's to decide.
      at_column_ = column + 1 < kScreenColumns ? column + 1 : -1;
    }
  }
  drawn_valid_ = true;

  const bool visible = frame.CursorShows();
  ShowCursor(visible ? CursorStyleOf(frame.cursor_shape) : 0, out);
  if (visible) MoveTo(frame.cursor_column, frame.cursor_row, out);
  if (!out.empty()) WriteAll(STDOUT_FILENO, out);
}

void TerminalScreen::MoveTo(int column, int row, std::string& out) {
  if (column == at_column_ && row == at_row_) return;
  out += WithParameters(cursor_address_, row, column);
  at_column_ = column;
  at_row_ = row;
}

void TerminalScreen::ShowCursor(int style, std::string& out) {
  if (style == cursor_style_shown_) return;
  if (style == 0) {
    out += hide_cursor_;
  } else {
    // Shown first: xterm's way of showing the cursor also stops its blinking.
    if (cursor_style_shown_ <= 0) out += show_cursor_;
    if (!cursor_style_.empty()) out += WithParameters(cursor_style_, style);
  }
  cursor_style_shown_ = style;
}

void TerminalScreen::Stop() {
  if (stopped_) return;
  stopped_ = true;
  // Where there is no alternate screen, the shell goes on below the picture.
  std::string out;
  if (height_ > 0) MoveTo(0, height_ - 1, out);
  WriteAll(STDOUT_FILENO, out + leave_bytes_);
  del_curterm(cur_term);
}

}  // namespace platform
