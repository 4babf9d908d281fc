#pragma once
// The second code of an extended key as a number callers can act on: the cursor keys and their
// neighbours as the digit of their keypad key (8 up, 2 down, 4 left, 6 right, 7 9 1 3 the
// corners, 0 Ins, 11 Del), F1 to F10 as 101 to 110, 8 and 9 as 108 and 109; anything else
// unchanged.
#include <cstdint>

uint8_t KEY_MAP(uint8_t code);
