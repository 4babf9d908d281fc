#include <SDL.h>

#include <algorithm>

#include "platform/fronts/adapter_window.h"
#include "platform/fronts/real_host.h"
#include "platform/fronts/sdl_monitor.h"
#include "platform/internal/shown_frame.h"

namespace platform {
void ShowAdapterWindow(const Adapter& adapter) {
  RealClock clock;
  SdlMonitor monitor("Glyphcraft adapter", MonitorSettingsFromEnvironment());
  for (;;) {
    const uint64_t now_ms = clock.NowMs();
    monitor.Update(adapter, nullptr, now_ms);
    const uint64_t wake_ms = std::min(now_ms + front_pacing::kAdapterLookMs, monitor.NextUpdateMs());
    const int timeout_ms = static_cast<int>(std::max<uint64_t>(wake_ms > now_ms ? wake_ms - now_ms : 0, 1));
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, timeout_ms)) continue;
    if (event.type == SDL_QUIT) return;
    if (event.type == SDL_WINDOWEVENT) monitor.TakeWindowEvent(event.window);
  }
}

}  // namespace platform
