#include "platform/fronts/host_sound.h"

#include <cstdlib>
#include <string>

#include "platform/machine.h"

#if GLYPHCRAFT_WINDOW_FRONT
#include "platform/fronts/sdl_speaker.h"
#endif

namespace platform {

std::unique_ptr<HostSound> OpenHostSound() {
  const char* setting = std::getenv("GLYPHCRAFT_SOUND");
  std::string sound = setting != nullptr ? setting : "";
  if (sound == "off") return nullptr;
  if (!sound.empty() && sound != "on") {
    throw FrontError{"GLYPHCRAFT_SOUND=" + sound + ": expected on or off", 2};
  }
#if GLYPHCRAFT_WINDOW_FRONT
  return SdlSpeaker::Open();
#else
  return nullptr;
#endif
}

}  // namespace platform
