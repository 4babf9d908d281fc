#pragma once
// How the virtual PC meets the host. A front owns input, time and presentation: it pushes host
// keys and mouse events into the machine, keeps the clock, and every wait of the program goes
// through it, so that a window keeps drawing and a script runs in virtual time.
#include <cstdint>
#include <string_view>

#include "platform/internal/internals.h"

namespace platform {

class Front {
 public:
  virtual ~Front() = default;

  // Milliseconds on the front's clock since the machine started.
  virtual uint64_t NowMs() = 0;
  // Takes in whatever input the host has, without waiting, and presents what changed.
  virtual void Poll() = 0;
  // A keyboard or mouse poll of the program found nothing new.
  virtual void PollFoundNothing() = 0;
  // Waits until host input arrives. `timeout_ms` is the longest the program's loop goes without
  // polling: a front that ends the wait on every key and mouse change may sleep past it, since the
  // program would only poll and find nothing; one whose mouse changes end no wait (the script
  // front's) returns by then.
  virtual void WaitForInput(uint32_t timeout_ms) = 0;
  // The program's millisecond delay.
  virtual void Delay(uint32_t ms) = 0;

  virtual void ToneOn(uint32_t /*hz*/) {}
  virtual void ToneOff() {}

  // The host terminal the program is shown on, whose font may follow the character generator's
  // (GLYPHCRAFT_CONSOLE); -1 where the front shows it on none.
  virtual int TerminalFd() const { return -1; }

  // Text of the console's line output, for the host's standard output.
  virtual void HostText(std::string_view text) = 0;

  // The process is about to end: give the host its terminal or window back.
  virtual void Finish() {}
};

}  // namespace platform
