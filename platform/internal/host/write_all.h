#pragma once
// Every byte to a host file descriptor, for the terminal's bytes and the signal handlers' last
// words: a write that a signal interrupts is made again, and one that fails ends it silently,
// since there is no one left to tell. Async-signal-safe.
#include <string_view>

#include "platform/internal/host/host_helpers.h"

namespace platform {

void WriteAll(int fd, std::string_view bytes);

}  // namespace platform
