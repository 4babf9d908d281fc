#pragma once
// Push buttons: slots 1 to TLC_MAX, each a face of colour around a label of prefix, hot-key
// part and suffix, with a drop shadow. Released, the face starts at (Column, Row) with the
// shadow right of it and below it; pressed, it moves one column right and the shadow goes.
// Both drawings cover the same cells. The kit does not remember which state is on screen.
#include <cstdint>
#include <string_view>

inline constexpr uint16_t TLC_MAX = 20;

// Every slot undefined, as when the program starts.
void ClearButtonTable();

// Fills slot `number`; draws nothing. Stops the program with exit code 1 unless the number is
// 1 to TLC_MAX, column >= 1, column + label length <= 79, row >= half_height + 1 and the bottom
// shadow row, row + half_height + 1, is at most 25.
void TLC_DEF(uint16_t number, uint16_t column, uint16_t row, uint16_t face_colour,
             uint16_t shadow_colour, uint16_t text_colour, uint16_t hot_colour,
             uint8_t surround_colour, uint16_t half_height, std::string_view prefix,
             std::string_view hot_key, std::string_view suffix);
// Draw a defined button released or pressed; an undefined one stops the program with exit
// code 1. The cursor and the attribute stay as they were.
void TLC_PRT(uint16_t number);
void TLC_PSH(uint16_t number);
// Whether (column, row) is on the face rows from Column to Column + LabelLength, the right
// shadow column included.
bool TLC_HIT(uint8_t column, uint8_t row, uint8_t number);
