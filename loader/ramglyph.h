#pragma once
// RAMGLYPH: loads the 94 patterns of a font file, named by the first argument, into the
// adapter's character generator. Exit codes: 0 loaded; 255 no argument or no such file; a DOS
// error number when the file cannot be opened, read or closed, 100 also for a font of another
// format, which it names.
#include <string>
#include <string_view>

// " FATAL: " and the message after a 1200 Hz tone, then the end with the exit code.
[[noreturn]] void FatalExit(std::string_view message, int exit_code = 255);

// A copy of `text` with a to z raised to A to Z; every other character, national letters
// included, stays as it is.
std::string UpperName(std::string_view text);

void RamglyphMain();
