#pragma once
// A front whose tones sound on the host where it has sound, and reach only the trace where not.
#include <cstdint>
#include <memory>

#include "platform/fronts/host_sound.h"
#include "platform/internal/front/front.h"

namespace platform {

class SoundingFront : public Front {
 public:
  void ToneOn(uint32_t hz) final {
    if (sound_) sound_->ToneOn(hz);
  }
  void ToneOff() final {
    if (sound_) sound_->ToneOff();
  }

 protected:
  // `sound` may be empty.
  explicit SoundingFront(std::unique_ptr<HostSound> sound) : sound_(std::move(sound)) {}
  // Silent from now on. A front whose sound shares SDL with its window ends the sound first:
  // SDL's parts are not ended on two threads at once.
  void EndSound() { sound_.reset(); }

 private:
  std::unique_ptr<HostSound> sound_;
};

}  // namespace platform
