#pragma once
// The window front: the SDL window is the VGA monitor, the host keyboard and mouse are the PC's,
// the speaker sounds through the host's audio. Every wait of the program waits on host events,
// a counted write to the adapter and the next thing due (a frame, a blink phase, the end of a
// delay), so an idle program sleeps and a key shows on the screen in the next frame.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fronts/adapter_watch.h"
#include "platform/fronts/host_sound.h"
#include "platform/fronts/mouse_feed.h"
#include "platform/fronts/real_host.h"
#include "platform/fronts/sdl_keys.h"
#include "platform/fronts/sdl_monitor.h"
#include "platform/fronts/sounding_front.h"

namespace platform {

class Machine;

class WindowFront : public SoundingFront {
 public:
  // Opens the window titled "Glyphcraft"; a FrontError when it cannot.
  WindowFront(Machine& machine, std::unique_ptr<HostSound> sound);
  ~WindowFront() override;

  uint64_t NowMs() override { return clock_.NowMs(); }
  void Poll() override;
  void PollFoundNothing() override;
  void WaitForInput(uint32_t timeout_ms) override;
  void Delay(uint32_t ms) override;
  void HostText(std::string_view text) override { WriteHostText(text); }
  void Finish() override;

 private:
  void Take(const SDL_Event& event);
  void TakeMouse(int window_x, int window_y);
  // A key or mouse change reached the machine.
  void TakeInputArrival();
  void ShowHostPointer();
  // Takes in events and draws until `deadline_ms`, or until input arrives if `until_input`.
  void RunUntil(uint64_t deadline_ms, bool until_input);

  Machine& machine_;
  RealClock clock_;
  std::unique_ptr<SdlMonitor> monitor_;
  // Its wake-up is an SDL event of this type, which ends the event wait.
  uint32_t adapter_event_ = 0;
  std::unique_ptr<AdapterWatch> watch_;
  SdlKeys keys_;
  std::vector<KeyPair> typed_;
  MouseFeed mouse_feed_;
  uint8_t host_buttons_ = 0;
  int pointer_x_ = -1, pointer_y_ = -1;  // the host pointer in window coordinates
  bool pointer_inside_ = false;
  bool pointer_hidden_ = false;
  bool input_arrived_ = false;     // since the present wait began
  bool input_since_wait_ = false;  // since the last WaitForInput returned
  int empty_polls_ = 0;  // polls that found nothing since the last wait
  uint64_t pumped_ms_ = UINT64_MAX;  // when Poll last took in host events
};

}  // namespace platform
