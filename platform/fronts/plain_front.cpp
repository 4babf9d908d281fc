#include "platform/fronts/plain_front.h"

#include <unistd.h>

#include <algorithm>
#include <thread>

namespace platform {

void PlainFront::WaitForInput(uint32_t timeout_ms) {
  // No input ever comes; a caller waiting for ever sleeps in steps and uses no processor.
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(timeout_ms, 1000)));
}

void PlainFront::Delay(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int PlainFront::TerminalFd() const { return STDOUT_FILENO; }

}  // namespace platform
