#include <SDL.h>

#include <algorithm>
#include <memory>

#include "platform/fronts/adapter_watch.h"
#include "platform/fronts/adapter_window.h"
#include "platform/fronts/real_host.h"
#include "platform/fronts/sdl_monitor.h"
#include "platform/internal/front/shown_frame.h"

namespace platform {
void ShowAdapterWindow(const Adapter& adapter) {
  RealClock clock;
  SdlMonitor monitor("Glyphcraft adapter", MonitorSettingsFromEnvironment());
  // A counted write by another program ends the event wait.
  const uint32_t adapter_event = SDL_RegisterEvents(1);
  std::unique_ptr<AdapterWatch> watch;
  if (adapter_event != UINT32_MAX) {
    watch = std::make_unique<AdapterWatch>(adapter, [adapter_event] {
      SDL_Event event{};
      event.type = adapter_event;
      SDL_PushEvent(&event);
    });
  }
  for (;;) {
    const uint64_t now_ms = clock.NowMs();
    monitor.Update(adapter, nullptr, now_ms);
    const uint64_t wake_ms = std::min(now_ms + front_pacing::kAdapterLookMs, monitor.NextUpdateMs());
    const int timeout_ms = static_cast<int>(std::max<uint64_t>(wake_ms > now_ms ? wake_ms - now_ms : 0, 1));
    if (watch) watch->Arm(monitor.looked_generation());
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, timeout_ms)) continue;
    if (event.type == SDL_QUIT) return;
    if (event.type == SDL_WINDOWEVENT) monitor.TakeWindowEvent(event.window);
  }
}

}  // namespace platform
