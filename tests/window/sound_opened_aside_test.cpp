// The sound whose device opens on a thread of its own: what the program sounds before the device
// is open plays once it is, from the time each call came; what is long past is forgotten but for
// a tone still on; and a device that never opens does not keep the program from ending, nor its
// standard error quiet.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/fronts/host_sound.h"

namespace {

using platform::HostSound;
using platform::QuietStandardError;
using platform::SoundOpenedAside;

struct Heard {
  uint32_t hz;
  int64_t at_us;
  bool operator==(const Heard&) const = default;
};

// What a device opened by OpenerAt hears, and the gate its open waits at.
struct Device {
  std::mutex mutex;
  std::condition_variable changed;
  bool may_open = false;
  bool opens = true;  // whether the open gives a device at all
  std::vector<Heard> heard;

  void Allow() {
    std::lock_guard lock(mutex);
    may_open = true;
    changed.notify_all();
  }
};

class RecordingSound : public HostSound {
 public:
  explicit RecordingSound(std::shared_ptr<Device> device) : device_(std::move(device)) {}
  void Switch(uint32_t hz, int64_t at_us) override {
    std::lock_guard lock(device_->mutex);
    device_->heard.push_back({hz, at_us});
    device_->changed.notify_all();
  }

 private:
  std::shared_ptr<Device> device_;
};

// An open that keeps standard error quiet, as SDL's does, until the test lets it finish.
SoundOpenedAside::Opener OpenerAt(const std::shared_ptr<Device>& device) {
  return [device](QuietStandardError& quiet) -> std::unique_ptr<HostSound> {
    quiet.Begin();
    std::unique_lock lock(device->mutex);
    device->changed.wait(lock, [&] { return device->may_open; });
    if (!device->opens) return nullptr;
    return std::make_unique<RecordingSound>(device);
  };
}

TEST(SoundOpenedAside, CallsBeforeTheDeviceOpensPlayOnceItDoesAtTheirTimes) {
  auto device = std::make_shared<Device>();
  const int64_t now = HostSound::NowUs();
  {
    SoundOpenedAside sound(OpenerAt(device));
    sound.Switch(30, now);
    sound.Switch(0, now + 1000);
    sound.Switch(800, now + 50000);
    device->Allow();
  }
  EXPECT_EQ(device->heard, (std::vector<Heard>{{30, now}, {0, now + 1000}, {800, now + 50000}}));
}

TEST(SoundOpenedAside, CallsAfterTheDeviceOpenedGoStraightToIt) {
  auto device = std::make_shared<Device>();
  device->Allow();
  SoundOpenedAside sound(OpenerAt(device));
  sound.ToneOn(440);
  // The first call opens the device, which then hears it.
  {
    std::unique_lock lock(device->mutex);
    ASSERT_TRUE(device->changed.wait_for(lock, std::chrono::seconds(10),
                                         [&] { return !device->heard.empty(); }));
  }
  sound.Switch(0, 123);
  std::lock_guard lock(device->mutex);
  ASSERT_EQ(device->heard.size(), 2u);
  EXPECT_EQ(device->heard[0].hz, 440u);
  EXPECT_EQ(device->heard[1], (Heard{0, 123}));
}

TEST(SoundOpenedAside, WhatIsLongPastAtTheOpenIsForgottenButATonesStillOn) {
  auto device = std::make_shared<Device>();
  const int64_t now = HostSound::NowUs();
  const int64_t second = 1000000;
  {
    SoundOpenedAside sound(OpenerAt(device));
    sound.Switch(30, now - 3 * second);
    sound.Switch(0, now - 3 * second + 1000);
    sound.Switch(440, now - 2 * second);
    device->Allow();
  }
  ASSERT_EQ(device->heard.size(), 1u);
  EXPECT_EQ(device->heard[0].hz, 440u);
  EXPECT_GE(device->heard[0].at_us, now - SoundOpenedAside::kReplayMs * 1000);
  EXPECT_LE(device->heard[0].at_us, HostSound::NowUs());
}

TEST(SoundOpenedAside, NoDeviceIsSilence) {
  auto device = std::make_shared<Device>();
  device->opens = false;
  {
    SoundOpenedAside sound(OpenerAt(device));
    sound.ToneOn(800);
    device->Allow();
    sound.ToneOff();
  }
  EXPECT_TRUE(device->heard.empty());
}

ino_t StandardErrorFile() {
  struct stat status {};
  fstat(STDERR_FILENO, &status);
  return status.st_ino;
}

TEST(SoundOpenedAside, AnOpenThatHangsKeepsNeitherTheEndWaitingNorStandardErrorQuiet) {
  auto device = std::make_shared<Device>();
  device->opens = false;
  const ino_t standard_error = StandardErrorFile();
  {
    SoundOpenedAside sound(OpenerAt(device));
    sound.ToneOn(800);
    // The end comes while the open still waits at its gate.
  }
  EXPECT_EQ(StandardErrorFile(), standard_error);
  device->Allow();
}

}  // namespace
