#pragma once
// The screen dump: 25 rows of characters as UTF-8, an empty line, 25 rows of attribute bytes in
// hexadecimal, the hardware cursor and the mouse, 1-based.
#include <string>

#include "platform/internal/internals.h"

namespace platform {

class Adapter;

std::string ScreenDump(const Adapter& adapter, int mouse_column, int mouse_row);

// The font dump: font block 0 as 256 x 16 row bytes (4,096 bytes), code 0 first.
std::string FontDump(const Adapter& adapter);

}  // namespace platform
