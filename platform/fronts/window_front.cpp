#include "platform/fronts/window_front.h"

#include <algorithm>
#include <climits>

#include "platform/internal/devices/key_table.h"
#include "platform/internal/front/shown_frame.h"
#include "platform/internal/machine.h"

namespace platform {
namespace {

uint8_t DriverButton(uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

WindowFront::WindowFront(Machine& machine, std::unique_ptr<HostSound> sound)
    : SoundingFront(std::move(sound)),
      machine_(machine),
      monitor_(std::make_unique<SdlMonitor>("Glyphcraft", MonitorSettingsFromEnvironment())),
      adapter_event_(SDL_RegisterEvents(1)) {
  if (adapter_event_ != UINT32_MAX) {
    watch_ = std::make_unique<AdapterWatch>(machine_.adapter(), [type = adapter_event_] {
      SDL_Event event{};
      event.type = type;
      SDL_PushEvent(&event);
    });
  }
  SDL_StartTextInput();
}

WindowFront::~WindowFront() { Finish(); }

void WindowFront::Take(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      typed_.clear();
      keys_.Take(event, typed_);
      for (KeyPair key : typed_) machine_.keyboard().Push(key);
      if (!typed_.empty()) TakeInputArrival();
      break;
    case SDL_MOUSEMOTION:
      TakeMouse(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      host_buttons_ |= DriverButton(event.button.button);
      TakeMouse(event.button.x, event.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      host_buttons_ &= static_cast<uint8_t>(~DriverButton(event.button.button));
      TakeMouse(event.button.x, event.button.y);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_ENTER) pointer_inside_ = true;
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer_inside_ = false;
      monitor_->TakeWindowEvent(event.window);
      break;
    case SDL_QUIT:
      // The program ends only through its own quit dialog: the close button asks for it as F10
      // does.
      machine_.keyboard().Push(*KeyPairForName("F10"));
      TakeInputArrival();
      break;
    default:
      break;
  }
}

void WindowFront::TakeInputArrival() {
  input_arrived_ = true;
  input_since_wait_ = true;
}

void WindowFront::TakeMouse(int window_x, int window_y) {
  pointer_x_ = window_x;
  pointer_y_ = window_y;
  int x = 0, y = 0;
  monitor_->MousePosition(window_x, window_y, x, y);
  mouse_feed_.Take(x, y, host_buttons_);
}

// Over the picture the program's text-mode mouse cursor stands for the host pointer.
void WindowFront::ShowHostPointer() {
  const bool hide = pointer_inside_ && machine_.mouse().visible() &&
                    monitor_->OverPicture(pointer_x_, pointer_y_);
  if (hide == pointer_hidden_) return;
  SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
  pointer_hidden_ = hide;
}

void WindowFront::Poll() {
  if (!monitor_) return;
  const uint64_t now_ms = NowMs();
  // The window maps with its first frame: drawn before SDL's first look at the host's events,
  // which takes it milliseconds.
  if (!monitor_->window_shown()) monitor_->Update(machine_.adapter(), &machine_.mouse(), now_ms);
  // The program polls several times a pass of its loop; asking the X server once a millisecond
  // is enough for input to show in the next frame.
  if (now_ms != pumped_ms_) {
    pumped_ms_ = now_ms;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Take(event);
  }
  if (mouse_feed_.Apply(machine_.mouse(), now_ms)) TakeInputArrival();
  ShowHostPointer();
  monitor_->Update(machine_.adapter(), &machine_.mouse(), now_ms);
}

void WindowFront::RunUntil(uint64_t deadline_ms, bool until_input) {
  if (!monitor_) return;
  empty_polls_ = 0;
  if (until_input) input_arrived_ = false;
  Poll();
  while (!(until_input && (input_arrived_ || machine_.keyboard().KeyPressed()))) {
    const uint64_t now_ms = NowMs();
    if (now_ms >= deadline_ms) break;
    uint64_t wake_ms = std::min({deadline_ms, now_ms + front_pacing::kAdapterLookMs, monitor_->NextUpdateMs()});
    wake_ms = std::min(wake_ms, mouse_feed_.NextDueMs());
    const uint64_t timeout_ms = std::clamp<uint64_t>(wake_ms > now_ms ? wake_ms - now_ms : 0, 1, INT_MAX);
    if (watch_) watch_->Arm(monitor_->looked_generation());
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms))) Take(event);
    // A pass that draws may take long on a busy machine: a timed wait that is over does not
    // start one, so that it ends on time; the program's next poll draws.
    if (!until_input && NowMs() >= deadline_ms) break;
    Poll();
  }
}

void WindowFront::PollFoundNothing() {
  if (++empty_polls_ >= front_pacing::kEmptyPollsBeforeSleep) RunUntil(NowMs() + 1, true);
}

// Every key and mouse change ends the wait, and the window draws while it lasts: the program would
// only poll again and find nothing, so it sleeps until input comes, however long. Input that one
// of its polls took in since the last wait ends this one at once: the program may have drawn
// before it came (a status line showing a button it then found released) and looks again.
void WindowFront::WaitForInput(uint32_t) {
  Poll();
  if (!input_since_wait_) RunUntil(UINT64_MAX, true);
  input_since_wait_ = false;
}

void WindowFront::Delay(uint32_t ms) { RunUntil(NowMs() + ms, false); }

void WindowFront::Finish() {
  // The sound may still be opening SDL audio on a thread of its own: it ends before SDL video.
  EndSound();
  // Its wake-up is an SDL event: it ends before SDL video.
  watch_.reset();
  monitor_.reset();
}

}  // namespace platform
