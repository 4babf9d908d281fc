#pragma once
// Code page 437, the character set of the VGA ROM font, and Unicode.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

extern const std::array<char16_t, 256> kCp437ToUnicode;

std::string Utf8(char32_t code_point);

// The UTF-8 character at `at` as a code point, `at` moved past it; -1 for a malformed, overlong
// or surrogate sequence.
long DecodeUtf8(std::string_view text, size_t& at);

// The code whose glyph is `code_point`, or -1.
int Cp437FromUnicode(char32_t code_point);

}  // namespace platform
