#pragma once
// What the fronts that run in real time share: the host's steady clock and its standard output.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace platform {

class RealClock {
 public:
  // Milliseconds since the clock was made.
  uint64_t NowMs() const {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start_)
                                     .count());
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The console's line output for a shell user, written at once.
inline void WriteHostText(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace platform
