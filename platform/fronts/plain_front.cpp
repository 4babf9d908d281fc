#include "platform/fronts/plain_front.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace platform {

uint64_t PlainFront::NowMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start_)
                                   .count());
}

void PlainFront::WaitForInput(uint32_t timeout_ms) {
  // No input ever comes; a caller waiting for ever sleeps in steps and uses no processor.
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(timeout_ms, 1000)));
}

void PlainFront::Delay(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void PlainFront::HostText(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace platform
