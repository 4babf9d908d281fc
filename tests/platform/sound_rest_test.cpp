// A sound device left silent is closed, so that its audio thread stops waking the idle program,
// and the next tone opens it again and is heard.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/fronts/host_sound.h"

namespace {

using platform::HostSound;
using platform::QuietStandardError;
using platform::SoundOpenedAside;

// The devices the opener gave: how many opened, how many are closed, and what they heard.
struct Devices {
  std::mutex mutex;
  std::condition_variable changed;
  int opened = 0;
  int closed = 0;
  std::vector<uint32_t> heard;

  // Waits, generously, for `done`.
  template <typename Done>
  bool Await(Done done) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(60), [&] { return done(*this); });
  }
};

class CountedDevice : public HostSound {
 public:
  explicit CountedDevice(std::shared_ptr<Devices> devices) : devices_(std::move(devices)) {
    std::lock_guard lock(devices_->mutex);
    ++devices_->opened;
    devices_->changed.notify_all();
  }
  ~CountedDevice() override {
    std::lock_guard lock(devices_->mutex);
    ++devices_->closed;
    devices_->changed.notify_all();
  }
  void Switch(uint32_t hz, int64_t) override {
    std::lock_guard lock(devices_->mutex);
    devices_->heard.push_back(hz);
    devices_->changed.notify_all();
  }

 private:
  std::shared_ptr<Devices> devices_;
};

TEST(SoundRest, ASilentDeviceClosesAndTheNextToneOpensItAgain) {
  auto devices = std::make_shared<Devices>();
  SoundOpenedAside sound([devices](QuietStandardError&) -> std::unique_ptr<HostSound> {
    return std::make_unique<CountedDevice>(devices);
  });
  sound.ToneOn(440);
  ASSERT_TRUE(devices->Await([](Devices& d) { return d.heard.size() == 1; }));
  // A tone that goes on keeps the device open, however long.
  std::this_thread::sleep_for(std::chrono::milliseconds(SoundOpenedAside::kCloseAfterMs + 500));
  {
    std::lock_guard lock(devices->mutex);
    EXPECT_EQ(devices->closed, 0);
  }
  sound.ToneOff();
  ASSERT_TRUE(devices->Await([](Devices& d) { return d.closed == 1; }));
  sound.ToneOn(800);
  sound.ToneOff();
  ASSERT_TRUE(devices->Await([](Devices& d) { return d.heard.size() == 4; }));
  std::lock_guard lock(devices->mutex);
  EXPECT_EQ(devices->opened, 2);
  EXPECT_EQ(devices->heard, (std::vector<uint32_t>{440, 0, 800, 0}));
}

}  // namespace
