#pragma once
// How the kit reports a wrong argument, a programming error of its caller: the message at the
// cursor in the given attribute, with or without a line break, then the end of the program.
// The screen is left as it is.
#include <cstdint>
#include <string_view>

enum class MessageEnd { kNoLineBreak, kLineBreak };

[[noreturn]] void KitError(std::string_view message, uint8_t attribute, MessageEnd end,
                           int exit_code);
