#pragma once
// The VGA monitor as an SDL window: the 720x400 picture of the adapter at an integer scale,
// centred in the window whatever its size, optionally stretched to the 4:3 of a VGA monitor. An X
// server with RENDER scales the picture itself; elsewhere SDL's window surface takes it scaled.
// It draws only when something shown changed, the window needs painting, or a blink phase turns
// where something blinks, so an unchanging screen costs nothing; and it sends the host only the
// text rows that changed, so a key's echo is one small update.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fronts/x_render_picture.h"
#include "platform/internal/devices/adapter.h"
#include "platform/internal/front/shown_frame.h"

namespace platform {

class MouseDriver;

struct MonitorSettings {
  int scale = 2;               // the picture's first scale, reduced until the window fits
  bool four_by_three = false;  // 720x540 per scale step instead of 720x400
};

// GLYPHCRAFT_SCALE (1 to 8) and GLYPHCRAFT_ASPECT (square or 4:3); another value is a FrontError.
MonitorSettings MonitorSettingsFromEnvironment();

class SdlMonitor {
 public:
  // Opens the window; a FrontError when SDL has no display to open it on.
  SdlMonitor(const char* title, const MonitorSettings& settings);
  ~SdlMonitor();
  SdlMonitor(const SdlMonitor&) = delete;
  SdlMonitor& operator=(const SdlMonitor&) = delete;

  // Draws the adapter, with the text-mode cursor of `mouse` when it is given, if what shows
  // changed. A change less than a short frame time after the last frame is drawn at that time.
  void Update(const Adapter& adapter, const MouseDriver* mouse, uint64_t now_ms);
  // When Update has something to draw without any new input (a waiting change, a blink phase),
  // or UINT64_MAX.
  uint64_t NextUpdateMs() const;
  // The adapter's generation at the last look: a counted write since is a reason to wake.
  uint32_t looked_generation() const { return screen_.looked_generation(); }
  // The window maps with the first frame that Update draws.
  bool window_shown() const { return window_shown_; }
  // Exposed and resized windows are painted again.
  void TakeWindowEvent(const SDL_WindowEvent& event);

  // The mouse driver's position (0-639, 0-199) of a window point, through the current scale and
  // offset, held to the picture's edges.
  void MousePosition(int window_x, int window_y, int& mouse_x, int& mouse_y) const;
  bool OverPicture(int window_x, int window_y) const;

 private:
  void Release();
  void Draw(uint64_t now_ms);
  // Black around `picture` in a window of `width` x `height`.
  void ClearAround(const SDL_Rect& picture, int width, int height);
  SDL_Rect PictureRect(int width, int height) const;  // in the window surface's pixels
  SDL_Rect PictureRect() const;  // for the window's present size, in window coordinates

  MonitorSettings settings_;
  SDL_Window* window_ = nullptr;
  uint32_t window_id_ = 0;
  std::vector<uint32_t> pixels_;
  SDL_Surface* picture_ = nullptr;  // over `pixels_`
  // Where the X server scales: the picture goes there, and SDL makes no window surface.
  std::unique_ptr<XRenderPicture> x_picture_;
  ShownScreen screen_;
  bool window_shown_ = false;
  bool blinks_ = false;         // the drawn frame has blinking characters or a visible cursor
  bool frame_waiting_ = false;  // the screen's next frame is not drawn yet
  uint64_t checked_ms_ = 0;    // the time of the last Update
  uint64_t next_frame_ms_ = 0;  // the earliest time of the next frame
};

}  // namespace platform
