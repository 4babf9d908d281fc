#pragma once
// Wakes a sleeping front when a write to the adapter is counted, by this process or any other,
// so that RAMGLYPH or vgactl shows at once in a window that does not poll. A thread of its own
// sleeps on the generation while the front sleeps, and calls the front's wake-up once it changes.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/internal/devices/adapter.h"

namespace platform {

class AdapterWatch {
 public:
  // `wake` is called on the watch's thread: it must be safe there (an SDL event, an eventfd).
  AdapterWatch(const Adapter& adapter, std::function<void()> wake);
  ~AdapterWatch();
  AdapterWatch(const AdapterWatch&) = delete;
  AdapterWatch& operator=(const AdapterWatch&) = delete;

  // The front is about to sleep with the frame of generation `seen` shown: `wake` is called once
  // the generation is another, at once if it already is. One call of `wake` for each Arm; a
  // front awake for another reason may leave it armed.
  void Arm(uint32_t seen);

 private:
  void Run();

  const Adapter& adapter_;
  std::function<void()> wake_;
  std::mutex mutex_;
  std::condition_variable armed_changed_;
  bool armed_ = false;
  uint32_t seen_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> stopped_{false};
  std::thread thread_;
};

}  // namespace platform
