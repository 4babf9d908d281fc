#include "platform/fronts/adapter_watch.h"

#include <chrono>

namespace platform {

AdapterWatch::AdapterWatch(const Adapter& adapter, std::function<void()> wake)
    : adapter_(adapter), wake_(std::move(wake)), thread_([this] { Run(); }) {}

AdapterWatch::~AdapterWatch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  armed_changed_.notify_one();
  // The thread may be between its look at `stopping_` and the futex wait: it is woken until it
  // has gone.
  while (!stopped_) {
    adapter_.WakeWaiters();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  thread_.join();
}

void AdapterWatch::Arm(uint32_t seen) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (armed_ && seen_ == seen) return;
    armed_ = true;
    seen_ = seen;
  }
  armed_changed_.notify_one();
}

void AdapterWatch::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    armed_changed_.wait(lock, [this] { return armed_ || stopping_; });
    if (stopping_) break;
    const uint32_t seen = seen_;
    lock.unlock();
    while (!stopping_ && adapter_.generation() == seen) adapter_.WaitForChange(seen);
    lock.lock();
    if (stopping_) break;
    // A new Arm while this one waited names a generation the front has seen: wait for another.
    if (seen_ != seen) continue;
    armed_ = false;
    lock.unlock();
    wake_();
    lock.lock();
  }
  stopped_ = true;
}

}  // namespace platform
