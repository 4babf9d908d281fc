#pragma once
// Code page 437, the character set of the VGA ROM font, and Unicode.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/internal/host/host_helpers.h"

namespace platform {

extern const std::array<char16_t, 256> kCp437ToUnicode;

// The console's own screen font map for code page 437 (console-data's cp437.sfm), read at build
// time: every character each code's glyph stands for, kCp437ToUnicode's among them.
struct ScreenMapEntry {
  uint8_t code;
  char32_t character;
};
extern const std::span<const ScreenMapEntry> kCp437ScreenMap;

// Every character the glyph of `code` stands for: kCp437ToUnicode's first, then those the screen
// font map adds, as the console's table has them (ß at E1h is also β, the filled square U+FFFD).
// None for code 0, a blank.
std::vector<char32_t> Cp437Characters(int code);

std::string Utf8(char32_t code_point);

// The UTF-8 character at `at` as a code point, `at` moved past it; -1 for a malformed, overlong
// or surrogate sequence.
long DecodeUtf8(std::string_view text, size_t& at);

// The code whose glyph is `code_point`, or -1.
int Cp437FromUnicode(char32_t code_point);

}  // namespace platform
