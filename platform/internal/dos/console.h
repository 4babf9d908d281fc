#pragma once
// The text console over the 80x25 colour screen: a window, a current attribute and the cursor of
// page 0, as a DOS runtime's console unit keeps them. Coordinates are 1-based and relative to the
// window; a move outside the window is ignored. Writes wrap at the window's right edge, and a
// write that passes its bottom-right cell scrolls the window up one row.
//
// A console without a screen (RAMGLYPH's) sends its text straight to the host's standard output.
#include <cstdint>
#include <string_view>

#include "platform/internal/internals.h"

namespace platform {

class Adapter;
class Front;
class VideoBios;

class Console {
 public:
  enum class Sink { kScreen, kHostOutput };

  Console(Sink sink, Adapter& adapter, VideoBios& bios, Front& front);
  Sink sink() const { return sink_; }

  // Mode 3 through the video BIOS; the window and attribute go back to their start values.
  void TextMode();
  void Window(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);
  void GotoXY(uint8_t column, uint8_t row);
  uint8_t WhereX() const;
  uint8_t WhereY() const;

  // A foreground above 15 keeps its low four bits and sets the blink bit; a background keeps
  // only its low three bits.
  void TextColor(uint8_t colour);
  void TextBackground(uint8_t colour);
  uint8_t attribute() const { return attribute_; }
  void SetAttribute(uint8_t attribute) { attribute_ = attribute; }
  // The attribute under the cursor when the program started, without its blink bit.
  uint8_t normal_attribute() const { return normal_attribute_; }

  void ClrScr();
  void ClrEol();
  void InsLine();

  // Codes 7, 8, 10 and 13 act as bell, backspace, line feed and carriage return.
  void Write(std::string_view text);
  void WriteChar(uint8_t code);
  // `value` right-aligned in at least `width` cells.
  void WriteNumber(long value, int width);
  // Line output: the text and a line end. It also reaches the host's standard output.
  void WriteLn(std::string_view text = {});
  // Text that also reaches the host's standard output, without a line end (messages written
  // just before the program stops).
  void WriteMessage(std::string_view text);

 private:
  void Put(uint8_t code);
  void LineFeed();
  void ScrollUp();
  void BlankCells(int row, int first_column, int last_column);
  uint8_t* Cell(int column, int row);

  Sink sink_;
  Adapter& adapter_;
  VideoBios& bios_;
  Front& front_;
  // The window, 0-based and inclusive, in screen coordinates.
  int left_ = 0, top_ = 0, right_ = 79, bottom_ = 24;
  // The cursor, 0-based screen coordinates; mirrored into the adapter's page 0 cursor.
  int column_ = 0, row_ = 0;
  uint8_t attribute_ = 0x07;
  uint8_t normal_attribute_ = 0x07;
};

}  // namespace platform
