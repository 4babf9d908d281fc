#pragma once
// The front of a command-line program: real time and the host's standard output, no screen and
// no input.
#include <chrono>

#include "platform/front.h"

namespace platform {

class PlainFront : public Front {
 public:
  uint64_t NowMs() override;
  void Poll() override {}
  void PollFoundNothing() override {}
  void WaitForInput(uint32_t timeout_ms) override;
  void Delay(uint32_t ms) override;
  void HostText(std::string_view text) override;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace platform
