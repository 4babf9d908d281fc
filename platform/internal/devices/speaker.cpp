/*
 * Sounds one tone at a time on the front, with hz_ at 0 meaning silence.
 */
#include "platform/internal/devices/speaker.h"

#include <string>

#include "platform/internal/front/front.h"
#include "platform/internal/trace.h"

namespace platform {

void Speaker::On(uint32_t hz) {
  if (hz == 0) return;
  // Ends and traces a tone still sounding before its frequency and start time are overwritten.
  Off();
  hz_ = hz;
  started_ms_ = front_.NowMs();
  front_.ToneOn(hz);
}

void Speaker::Off() {
  if (hz_ == 0) return;
  front_.ToneOff();
  trace_.Line("tone " + std::to_string(hz_) + " " + std::to_string(front_.NowMs() - started_ms_));
  hz_ = 0;
}

}  // namespace platform
