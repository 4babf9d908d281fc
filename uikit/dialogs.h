#pragma once
// Dialog windows: a frame drawn by BOX_PRT with a shadow below it and to its right, an optional
// title on its top row, and a choice bar of up to six labels.
#include <cstdint>
#include <string_view>

// The cell keeps its character and takes light grey on black; the cursor is left on it.
void SHD_CEL(uint16_t column, uint16_t row);
// BOX_PRT's arguments; then the shadow. The text colours stay as they were; the cursor ends at
// (right + 3, bottom).
void WIN_PRT(uint16_t top, uint16_t bottom, uint16_t left, uint16_t right, uint16_t foreground,
             uint16_t background, uint16_t fill, std::string_view style);
// WIN_PRT, then the title centred on the top row in its own colours.
void WIN_TTL(uint16_t top, uint16_t bottom, uint16_t left, uint16_t right, uint16_t foreground,
             uint16_t background, uint16_t fill, std::string_view style,
             uint8_t title_foreground, uint8_t title_background, std::string_view title);
// A bar at the cursor; Left, Right and Space move the highlight (wrapping among the labels
// before the first empty one), Enter answers the highlighted label's number, Esc answers 255.
// The cursor goes back to the start of the bar. Without any label Enter answers 0.
inline constexpr uint8_t kChoiceEscape = 255;
uint8_t CHO_BAR(uint8_t highlight_foreground, uint8_t highlight_background,
                uint8_t normal_foreground, uint8_t normal_background, uint8_t gap,
                std::string_view label1, std::string_view label2, std::string_view label3,
                std::string_view label4, std::string_view label5, std::string_view label6);
