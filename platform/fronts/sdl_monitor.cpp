#include "platform/fronts/sdl_monitor.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/fronts/x_errors.h"
#include "platform/internal/devices/mouse_driver.h"
#include "platform/internal/devices/vga_renderer.h"
#include "platform/internal/front/front_error.h"
#include "platform/internal/host/app_icon.h"

namespace platform {
namespace {

constexpr int kMaxScale = 8;
constexpr int kFourByThreeHeight = kPictureWidth * 3 / 4;  // 540
// The size of the icon installed for the desktop.
constexpr int kIconSize = 64;

int PictureHeight(const MonitorSettings& settings) {
  return settings.four_by_three ? kFourByThreeHeight : kPictureHeight;
}

// The window manager shows it in the title bar, the task bar and the window switcher.
void SetIcon(SDL_Window* window) {
  std::vector<uint32_t> pixels = DrawAppIcon(kIconSize);
  if (pixels.empty()) return;
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32,
                                         kIconSize * sizeof(uint32_t), SDL_PIXELFORMAT_RGB888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

MonitorSettings MonitorSettingsFromEnvironment() {
  MonitorSettings settings;
  std::string scale = Setting("GLYPHCRAFT_SCALE");
  if (!scale.empty()) {
    if (scale.size() != 1 || scale[0] < '1' || scale[0] > '0' + kMaxScale) {
      throw FrontError{"GLYPHCRAFT_SCALE=" + scale + ": expected a scale from 1 to 8", 2};
    }
    settings.scale = scale[0] - '0';
  }
  std::string aspect = Setting("GLYPHCRAFT_ASPECT");
  if (!aspect.empty() && aspect != "square" && aspect != "4:3") {
    throw FrontError{"GLYPHCRAFT_ASPECT=" + aspect + ": expected square or 4:3", 2};
  }
  settings.four_by_three = aspect == "4:3";
  return settings;
}

SdlMonitor::SdlMonitor(const char* title, const MonitorSettings& settings)
    : settings_(settings), pixels_(kPictureWidth * kPictureHeight) {
  // SIGINT and SIGTERM keep their usual meaning, and the screen saver may run while the editor
  // waits for the user.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Every click reaches the mouse driver, as on the PC. SDL would drop one that comes within
  // 10 ms of the window's focus, and it hands a focus on only at its next look at the X events:
  // after an idle sleep that is the look that finds the click.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  LetLateWakeupsPass();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw FrontError{std::string("cannot open a window: ") + SDL_GetError(), 1};
  }
  // Where no display answers, SDL would settle for a window nobody sees.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const char* display = std::getenv("DISPLAY");
    throw FrontError{display != nullptr && *display != '\0'
                         ? std::string("cannot open a window: no display answers at DISPLAY=") +
                               display
                         : std::string("cannot open a window: DISPLAY is not set"),
                     1};
  }
  // X11's own framebuffer takes updates of a few rows; the framebuffer SDL would make of an
  // OpenGL texture always sends the whole window.
  if (driver == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  const int height = PictureHeight(settings_);
  int scale = std::clamp(settings_.scale, 1, kMaxScale);
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (scale > 1 && (kPictureWidth * scale > usable.w || height * scale > usable.h)) --scale;
  }
  // Shown at the first frame, with its icon and its least size, so that the window manager takes
  // them in with the window and it never stands empty while the program starts.
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kPictureWidth * scale, height * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window_ != nullptr) {
    picture_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), kPictureWidth, kPictureHeight,
                                                  32, kPictureWidth * sizeof(uint32_t),
                                                  SDL_PIXELFORMAT_RGB888);
    if (driver == "x11") x_picture_ = XRenderPicture::For(window_, kPictureWidth, kPictureHeight);
  }
  if (picture_ == nullptr || (!x_picture_ && SDL_GetWindowSurface(window_) == nullptr)) {
    std::string why = SDL_GetError();
    Release();
    throw FrontError{"cannot open a window: " + why, 1};
  }
  SDL_SetWindowMinimumSize(window_, kPictureWidth, height);
  SetIcon(window_);
  window_id_ = SDL_GetWindowID(window_);
}

SdlMonitor::~SdlMonitor() { Release(); }

void SdlMonitor::Release() {
  x_picture_.reset();
  if (picture_ != nullptr) SDL_FreeSurface(picture_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  picture_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlMonitor::Update(const Adapter& adapter, const MouseDriver* mouse, uint64_t now_ms) {
  checked_ms_ = now_ms;
  frame_waiting_ = screen_.Look(adapter, mouse, now_ms, BlinkOnAt(now_ms));
  if (frame_waiting_ && now_ms >= next_frame_ms_) Draw(now_ms);
}

void SdlMonitor::Draw(uint64_t now_ms) {
  SDL_Surface* surface = nullptr;
  int width = 0, height = 0;
  if (x_picture_) {
    SDL_GetWindowSize(window_, &width, &height);
  } else {
    surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    width = surface->w;
    height = surface->h;
  }
  const bool everything = screen_.lost();
  const RowSet changed = screen_.ChangedRows();
  const ShownFrame& next = screen_.next();
  const ScreenView view = next.view();

  const SDL_Rect picture = PictureRect(width, height);
  // Stretched by a ratio that is not whole (4:3), the picture is scaled in one piece: a band
  // scaled on its own rounds its lines otherwise than the whole picture does.
  const bool in_one_piece = picture.h % kPictureHeight != 0;
  SDL_Rect updates[kScreenRows];
  int update_count = 0;
  for (int first = 0; first < kScreenRows;) {
    if (!changed[first]) {
      ++first;
      continue;
    }
    int end = first;
    while (end < kScreenRows && changed[end]) ++end;
    // The rows not drawn keep the last frame's pixels, which they still show.
    RenderRows(view, next.blink_on, first, end, pixels_.data());
    // Rows first..end-1 as one band, each end of it placed as the whole picture's scaling puts it.
    constexpr int kLines = kPictureHeight / kScreenRows;
    SDL_Rect from{0, first * kLines, kPictureWidth, (end - first) * kLines};
    const int top = picture.y + first * kLines * picture.h / kPictureHeight;
    const int bottom = picture.y + end * kLines * picture.h / kPictureHeight;
    SDL_Rect to{picture.x, top, picture.w, bottom - top};
    if (x_picture_) {
      // The server samples each window pixel from the whole picture, so a band drawn a line
      // wider matches whatever the scale's rounding.
      x_picture_->Put(pixels_.data(), from.y, from.y + from.h);
      const int grown_top = std::max(picture.y, top - 1);
      to.h = std::min(picture.y + picture.h, bottom + 1) - grown_top;
      to.y = grown_top;
    } else if (in_one_piece) {
      // The scaler may place a band's edge a line off from this rounding.
      const int grown_top = std::max(picture.y, top - 1);
      to.h = std::min(picture.y + picture.h, bottom + 1) - grown_top;
      to.y = grown_top;
    } else {
      SDL_BlitScaled(picture_, &from, surface, &to);
    }
    updates[update_count++] = to;
    first = end;
  }
  if (!x_picture_ && in_one_piece && update_count > 0) {
    SDL_Rect whole = picture;
    SDL_BlitScaled(picture_, nullptr, surface, &whole);
  }
  // The first picture is ready to go up as the window maps: sent to the server, or scaled into
  // the window surface.
  if (!window_shown_) {
    SDL_ShowWindow(window_);
    window_shown_ = true;
  }
  if (everything) ClearAround(picture, width, height);
  if (x_picture_) {
    for (int update = 0; update < update_count; ++update) x_picture_->Draw(picture, updates[update]);
    x_picture_->Flush();
  } else {
    if (everything) {
      SDL_UpdateWindowSurface(window_);
    } else if (update_count > 0) {
      SDL_UpdateWindowSurfaceRects(window_, updates, update_count);
    }
  }
  screen_.MarkShown();
  blinks_ = screen_.shown().Blinks();
  frame_waiting_ = false;
  next_frame_ms_ = now_ms + front_pacing::kMinFrameMs;
}

void SdlMonitor::ClearAround(const SDL_Rect& picture, int width, int height) {
  const SDL_Rect margins[4] = {
      {0, 0, width, picture.y},
      {0, picture.y + picture.h, width, height - picture.y - picture.h},
      {0, picture.y, picture.x, picture.h},
      {picture.x + picture.w, picture.y, width - picture.x - picture.w, picture.h}};
  for (const SDL_Rect& margin : margins) {
    if (margin.w <= 0 || margin.h <= 0) continue;
    if (x_picture_) {
      x_picture_->Clear(margin);
    } else {
      SDL_Surface* surface = SDL_GetWindowSurface(window_);
      SDL_FillRect(surface, &margin, SDL_MapRGB(surface->format, 0, 0, 0));
    }
  }
}

uint64_t SdlMonitor::NextUpdateMs() const {
  uint64_t next = UINT64_MAX;
  if (frame_waiting_ || screen_.lost()) next = next_frame_ms_;
  if (blinks_) next = std::min(next, NextBlinkTurnMs(checked_ms_));
  return next;
}

void SdlMonitor::TakeWindowEvent(const SDL_WindowEvent& event) {
  if (event.windowID != window_id_) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      screen_.Lose();
      break;
    default:
      break;
  }
}

SDL_Rect SdlMonitor::PictureRect(int width, int height) const {
  const int picture_height = PictureHeight(settings_);
  const int scale = std::max(1, std::min(width / kPictureWidth, height / picture_height));
  return {(width - kPictureWidth * scale) / 2, (height - picture_height * scale) / 2,
          kPictureWidth * scale, picture_height * scale};
}

SDL_Rect SdlMonitor::PictureRect() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return PictureRect(width, height);
}

void SdlMonitor::MousePosition(int x, int y, int& mouse_x, int& mouse_y) const {
  const SDL_Rect picture = PictureRect();
  mouse_x = std::clamp((x - picture.x) * (MouseDriver::kMaxX + 1) / picture.w, 0, MouseDriver::kMaxX);
  mouse_y = std::clamp((y - picture.y) * (MouseDriver::kMaxY + 1) / picture.h, 0, MouseDriver::kMaxY);
}

bool SdlMonitor::OverPicture(int x, int y) const {
  const SDL_Rect picture = PictureRect();
  return x >= picture.x && x < picture.x + picture.w && y >= picture.y && y < picture.y + picture.h;
}

}  // namespace platform
