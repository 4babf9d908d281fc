#pragma once
// Pieces the kit's drawing procedures share.
#include <cstdint>
#include <string_view>

// The caller's cursor and attribute, put back when the drawing is done.
class KeptCursorAndAttribute {
 public:
  KeptCursorAndAttribute();
  ~KeptCursorAndAttribute();
  KeptCursorAndAttribute(const KeptCursorAndAttribute&) = delete;
  KeptCursorAndAttribute& operator=(const KeptCursorAndAttribute&) = delete;

 private:
  uint8_t column_;
  uint8_t row_;
  uint8_t attribute_;
};

// A cursor move in the kit's 16-bit coordinates; one off the screen is ignored, as the console
// ignores every move outside its window.
void MoveTo(int column, int row);
void WriteAt(int column, int row, std::string_view text);
void WriteCharAt(int column, int row, uint8_t code);
