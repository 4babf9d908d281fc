#pragma once
// A one-line input field of `max` columns at the cursor, in the current colours, starting with
// `initial`. Enter and Down answer the text, Esc answers "STOP". The cursor shows while it runs.
#include <cstdint>
#include <string>
#include <string_view>

std::string LIN_EDT(uint8_t max, std::string_view initial);
