#pragma once
// Code page 437, the character set of the VGA ROM font, and Unicode.
#include <array>
#include <string>

namespace platform {

extern const std::array<char16_t, 256> kCp437ToUnicode;

std::string Utf8(char32_t code_point);

// The code whose glyph is `code_point`, or -1.
int Cp437FromUnicode(char32_t code_point);

}  // namespace platform
