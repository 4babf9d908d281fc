#pragma once
// The PC speaker made audible on the host. Any front that runs in real time may have one; where
// none opens, tones still reach the trace and the program runs the same, silently.
#include <cstdint>
#include <memory>

namespace platform {

class HostSound {
 public:
  virtual ~HostSound() = default;
  // A square wave at `hz` until ToneOff. A tone switched off at once still makes a click.
  virtual void ToneOn(uint32_t hz) = 0;
  virtual void ToneOff() = 0;
};

// The host's sound as GLYPHCRAFT_SOUND says (on, the default, or off): empty when it is off,
// when this build has no sound, or when no audio device opens. A value other than on or off is
// a FrontError.
std::unique_ptr<HostSound> OpenHostSound();
// Whether GLYPHCRAFT_SOUND asks for sound; a value other than on or off is a FrontError.
bool SoundSettingOn();

}  // namespace platform
