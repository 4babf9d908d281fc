#pragma once
// The PC speaker through SDL audio: a square wave at the tone's frequency, generated in the audio
// callback, so a 30 ms signal lasts 30 ms and a tone switched on and at once off still gives the
// speaker's click. Needs no window; the device rests while the speaker is silent.
#include <cstdint>
#include <memory>

#include "platform/fronts/host_sound.h"

namespace platform {

class SdlSpeaker : public HostSound {
 public:
  // Empty when SDL audio does not start or no device opens. Standard error is kept quiet while
  // SDL looks for the device.
  static std::unique_ptr<SdlSpeaker> Open(QuietStandardError& quiet);
  ~SdlSpeaker() override;

  void Switch(uint32_t hz, int64_t at_us) override;

  struct Wave;  // what the audio callback reads and keeps

 private:
  SdlSpeaker(uint32_t device, std::unique_ptr<Wave> wave);

  uint32_t device_ = 0;
  std::unique_ptr<Wave> wave_;
  int rest_timer_ = 0;
};

}  // namespace platform
