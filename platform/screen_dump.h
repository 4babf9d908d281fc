#pragma once
// The screen dump: 25 rows of characters as UTF-8, an empty line, 25 rows of attribute bytes in
// hexadecimal, the hardware cursor and the mouse, 1-based.
#include <string>

namespace platform {

class Adapter;

std::string ScreenDump(const Adapter& adapter, int mouse_column, int mouse_row);

}  // namespace platform
