#pragma once
// The PC speaker: a square wave at a frequency, on and off. Each tone goes to the trace with the
// time it sounded on the front's clock; a click (on and at once off) is a tone of 0 ms.
#include <cstdint>

#include "platform/internal/internals.h"

namespace platform {

class Front;
class Trace;

class Speaker {
 public:
  Speaker(Front& front, Trace& trace) : front_(front), trace_(trace) {}
  void On(uint32_t hz);
  void Off();

 private:
  Front& front_;
  Trace& trace_;
  uint32_t hz_ = 0;
  uint64_t started_ms_ = 0;
};

}  // namespace platform
