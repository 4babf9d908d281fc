#pragma once
// The front of a command-line program: real time and the host's standard output, no screen and
// no input; its tones sound where the host has sound.
#include <memory>

#include "platform/fronts/host_sound.h"
#include "platform/fronts/real_host.h"
#include "platform/fronts/sounding_front.h"

namespace platform {

class PlainFront : public SoundingFront {
 public:
  explicit PlainFront(std::unique_ptr<HostSound> sound = nullptr) : SoundingFront(std::move(sound)) {}

  uint64_t NowMs() override { return clock_.NowMs(); }
  void Poll() override {}
  void PollFoundNothing() override {}
  void WaitForInput(uint32_t timeout_ms) override;
  void Delay(uint32_t ms) override;
  // RAMGLYPH's console is standard output.
  int TerminalFd() const override;
  void HostText(std::string_view text) override { WriteHostText(text); }

 private:
  RealClock clock_;
};

}  // namespace platform
