/*
 * Writes characters and attributes straight into the adapter's page, inside a window, and copies
 * line output and messages to the front. Write passes each byte to Put, which moves column_ and
 * row_ and calls LineFeed on code 10 or after the right edge; the adapter's cursor is set once the
 * whole text is out. The sink, fixed at construction, decides the path: without a screen, text
 * goes only to the front, and the clearing and line-insert calls do nothing.
 */
#include "platform/internal/dos/console.h"

#include <cstring>
#include <string>

#include "platform/internal/bios/video_bios.h"
#include "platform/internal/devices/adapter.h"
#include "platform/internal/front/front.h"

namespace platform {

Console::Console(Sink sink, Adapter& adapter, VideoBios& bios, Front& front)
    : sink_(sink), adapter_(adapter), bios_(bios), front_(front) {
  if (sink_ != Sink::kScreen) return;
  // The console takes over the screen on display: its cursor and the attribute under it.
  if (adapter_.mode() != 3) bios_.SetMode(3);
  // An off-screen cursor falls back to 0, because Cell does no range check and would address the
  // wrong bytes.
  column_ = adapter_.cursor_column() < kScreenColumns ? adapter_.cursor_column() : 0;
  row_ = adapter_.cursor_row() < kScreenRows ? adapter_.cursor_row() : 0;
  normal_attribute_ = Cell(column_, row_)[1] & 0x7F;
  attribute_ = normal_attribute_;
}

uint8_t* Console::Cell(int column, int row) {
  return adapter_.video() + 2 * (row * kScreenColumns + column);
}

void Console::TextMode() {
  if (sink_ == Sink::kScreen) bios_.SetMode(3);
  left_ = 0, top_ = 0, right_ = kScreenColumns - 1, bottom_ = kScreenRows - 1;
  column_ = 0, row_ = 0;
  attribute_ = normal_attribute_;
}

void Console::Window(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right ||
      top > bottom) {
    return;
  }
  left_ = left - 1, top_ = top - 1, right_ = right - 1, bottom_ = bottom - 1;
  // Brings the cursor inside the new window, since Put's wrap tests only the right edge and
  // LineFeed only the bottom.
  GotoXY(1, 1);
}

void Console::GotoXY(uint8_t column, uint8_t row) {
  int x = left_ + column - 1;
  int y = top_ + row - 1;
  if (column < 1 || row < 1 || x > right_ || y > bottom_) return;
  column_ = x, row_ = y;
  if (sink_ == Sink::kScreen) adapter_.SetCursor(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
}

uint8_t Console::WhereX() const { return static_cast<uint8_t>(column_ - left_ + 1); }
uint8_t Console::WhereY() const { return static_cast<uint8_t>(row_ - top_ + 1); }

void Console::TextColor(uint8_t colour) {
  // Keeps the background bits and replaces blink and foreground: attribute 17h with colour 30
  // gives 10h | 0Eh | 80h = 9Eh.
  attribute_ = static_cast<uint8_t>((attribute_ & 0x70) | (colour & 0x0F) | (colour > 15 ? 0x80 : 0));
}

void Console::TextBackground(uint8_t colour) {
  attribute_ = static_cast<uint8_t>((attribute_ & 0x8F) | ((colour & 0x07) << 4));
}

void Console::BlankCells(int row, int first_column, int last_column) {
  for (int x = first_column; x <= last_column; ++x) {
    uint8_t* cell = Cell(x, row);
    cell[0] = ' ';
    cell[1] = attribute_;
  }
}

void Console::ClrScr() {
  if (sink_ != Sink::kScreen) return;
  for (int y = top_; y <= bottom_; ++y) BlankCells(y, left_, right_);
  column_ = left_, row_ = top_;
  adapter_.SetCursor(static_cast<uint8_t>(column_), static_cast<uint8_t>(row_));
}

void Console::ClrEol() {
  if (sink_ != Sink::kScreen) return;
  BlankCells(row_, column_, right_);
  adapter_.Touch();
}

void Console::InsLine() {
  if (sink_ != Sink::kScreen) return;
  int width = 2 * (right_ - left_ + 1);
  // Copies from the bottom up so each row is read before it is overwritten; on the window's last
  // row nothing moves and the row is only blanked.
  for (int y = bottom_; y > row_; --y) std::memmove(Cell(left_, y), Cell(left_, y - 1), width);
  BlankCells(row_, left_, right_);
  adapter_.Touch();
}

void Console::ScrollUp() {
  int width = 2 * (right_ - left_ + 1);
  // Top down, the opposite order to InsLine, as each row takes the one below it.
  for (int y = top_; y < bottom_; ++y) std::memmove(Cell(left_, y), Cell(left_, y + 1), width);
  BlankCells(bottom_, left_, right_);
}

void Console::LineFeed() {
  if (row_ < bottom_) {
    ++row_;
  } else {
    ScrollUp();
  }
}

void Console::Put(uint8_t code) {
  switch (code) {
    case 7:  // the bell sounds nothing on this machine's console
      return;
    case 8:
      // Moves back without erasing and stops at the window's left edge.
      if (column_ > left_) --column_;
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      column_ = left_;
      return;
    default:
      break;
  }
  uint8_t* cell = Cell(column_, row_);
  cell[0] = code;
  cell[1] = attribute_;
  // The wrap comes as soon as the last column is filled, not when the next character arrives.
  if (column_ < right_) {
    ++column_;
  } else {
    column_ = left_;
    LineFeed();
  }
}

void Console::Write(std::string_view text) {
  if (sink_ != Sink::kScreen) {
    front_.HostText(text);
    return;
  }
  for (char c : text) Put(static_cast<uint8_t>(c));
  adapter_.SetCursor(static_cast<uint8_t>(column_), static_cast<uint8_t>(row_));
}

void Console::WriteChar(uint8_t code) {
  char c = static_cast<char>(code);
  Write(std::string_view(&c, 1));
}

void Console::WriteNumber(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), ' ');
  Write(digits);
}

void Console::WriteLn(std::string_view text) {
  std::string line(text);
  // The screen needs the carriage return because Put's line feed keeps the column; the host copy
  // ends in a bare \n.
  line += "\r\n";
  if (sink_ != Sink::kScreen) {
    front_.HostText(std::string(text) + "\n");
    return;
  }
  Write(line);
  front_.HostText(std::string(text) + "\n");
}

void Console::WriteMessage(std::string_view text) {
  Write(text);
  // Without a screen, Write has already sent the text to the front, and a second copy would double
  // it.
  if (sink_ == Sink::kScreen) front_.HostText(text);
}

}  // namespace platform
