#pragma once
// Frames and lines of box-drawing characters. The style is "single"/"SINGLE",
// "double"/"DOUBLE", "none"/"NONE" (spaces) or any one character used everywhere. A bad style
// or bad geometry writes a message at the cursor and stops the program with exit code 1.
// Each procedure leaves the cursor and the attribute as it found them.
#include <cstdint>
#include <string_view>

inline constexpr uint16_t kNoFill = 200;

// A frame with corners (left, top) and (right, bottom); with a fill other than kNoFill the
// interior becomes full blocks in the fill colour.
void BOX_PRT(uint16_t top, uint16_t bottom, uint16_t left, uint16_t right, uint16_t foreground,
             uint16_t background, uint16_t fill, std::string_view style);
void VLN_PRT(uint16_t top, uint16_t bottom, uint16_t column, uint16_t foreground,
             uint16_t background, std::string_view style);
// Left greater than right draws nothing.
void HLN_PRT(uint16_t left, uint16_t right, uint16_t row, uint16_t foreground,
             uint16_t background, std::string_view style);
