#pragma once
// The front for the terminal the program was started from, for use over SSH and without a
// display. The picture is the adapter's visible page in code page 437 glyphs (a terminal cannot
// take new letter shapes); keys and the mouse come through the terminal's own sequences and
// reports. Whatever way the program ends, the terminal is left as it was found, and the console's
// line output (" Font Name: …", error messages) is printed on the shell's screen afterwards.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fronts/adapter_watch.h"
#include "platform/fronts/host_sound.h"
#include "platform/fronts/mouse_feed.h"
#include "platform/fronts/real_host.h"
#include "platform/fronts/sounding_front.h"
#include "platform/fronts/terminal_input.h"
#include "platform/internal/front/shown_frame.h"

namespace platform {

class Machine;
class TerminalScreen;
class TerminalSession;

class TerminalFront : public SoundingFront {
 public:
  // A FrontError when standard input and output are not a terminal or curses does not know it.
  // `sound` may be empty: the tones then reach only the trace.
  TerminalFront(Machine& machine, std::unique_ptr<HostSound> sound);
  ~TerminalFront() override;

  uint64_t NowMs() override { return clock_.NowMs(); }
  void Poll() override;
  void PollFoundNothing() override;
  void WaitForInput(uint32_t timeout_ms) override;
  void Delay(uint32_t ms) override;
  int TerminalFd() const override;
  void HostText(std::string_view text) override { host_text_ += text; }
  void Finish() override;

 private:
  // Throws ProcessExit when a signal asked the program to end; takes a new terminal size.
  void CheckSignals();
  void TakeSize();
  // Reads what the terminal sent and hands it to the machine; true when a key or mouse event
  // reached it.
  bool TakeInput();
  void Deliver(const TerminalEvent& event, bool& delivered);
  // Draws what changed.
  void Present();
  // Waits up to `timeout_ms` for bytes from the terminal, a signal or a counted write to the
  // adapter, less while an Esc waits for the rest of its sequence or a mouse button state is held
  // back.
  void Sleep(uint64_t timeout_ms);

  Machine& machine_;
  RealClock clock_;
  std::unique_ptr<TerminalSession> session_;
  std::unique_ptr<TerminalScreen> screen_;
  TerminalInput input_;
  std::vector<TerminalEvent> events_;
  uint64_t input_checked_ms_ = UINT64_MAX;
  int empty_polls_ = 0;
  bool input_since_wait_ = false;  // a key or mouse change reached the machine since the last wait
  uint64_t undecided_since_ms_ = 0;
  bool undecided_ = false;

  ShownScreen shown_;
  // The watch's wake-up: an eventfd the sleep polls with the terminal.
  int adapter_wake_fd_ = -1;
  std::unique_ptr<AdapterWatch> watch_;

  MouseFeed mouse_feed_;

  std::string host_text_;
  bool finished_ = false;
};

}  // namespace platform
