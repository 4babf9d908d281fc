#include "platform/fronts/host_sound.h"

#include <cstdlib>
#include <string>

#include "platform/machine.h"

#if GLYPHCRAFT_WINDOW_FRONT
#include "platform/fronts/sdl_speaker.h"
#endif

namespace platform {

bool SoundSettingOn() {
  const char* setting = std::getenv("GLYPHCRAFT_SOUND");
  std::string sound = setting != nullptr ? setting : "";
  if (!sound.empty() && sound != "on" && sound != "off") {
    throw FrontError{"GLYPHCRAFT_SOUND=" + sound + ": expected on or off", 2};
  }
  return sound != "off";
}

std::unique_ptr<HostSound> OpenHostSound() {
  if (!SoundSettingOn()) return nullptr;
#if GLYPHCRAFT_WINDOW_FRONT
  return SdlSpeaker::Open();
#else
  return nullptr;
#endif
}

}  // namespace platform
