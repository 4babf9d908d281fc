// The sound whose device opens on a thread of its own: what the program sounds before the device
// is open plays once it is, from the time each call came, on SDL's speaker too, to the sample;
// what is long past is forgotten but for a tone still on; and a device that never opens does not
// keep the program from ending, nor lets the audio libraries write to standard error after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fronts/host_sound.h"
#include "platform/fronts/sdl_speaker.h"
#include "tests/support/test_support.h"
#include "tests/window/disk_audio.h"

namespace {

using platform::HostSound;
using platform::QuietStandardError;
using platform::SoundOpenedAside;
using window_test::Eventually;
using window_test::ReadText;
using window_test::Sounding;

struct Heard {
  uint32_t hz;
  int64_t at_us;
  bool operator==(const Heard&) const = default;
};

// What a device opened by OpenerAt hears, and the gate its open waits at.
struct Device {
  std::mutex mutex;
  std::condition_variable changed;
  bool at_gate = false;
  bool may_open = false;
  bool opens = true;         // whether the open gives a device at all
  bool sdl_speaker = false;  // whether SDL's speaker opens with it and sounds what it hears
  std::string says;          // what the open writes to standard error once past the gate
  std::vector<Heard> heard;

  void Allow() {
    std::lock_guard lock(mutex);
    may_open = true;
    changed.notify_all();
  }
  void WaitAtGate() {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return at_gate; }));
  }
  void WaitToHear(size_t calls) {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return heard.size() >= calls; }));
  }
};

class RecordingSound : public HostSound {
 public:
  RecordingSound(std::shared_ptr<Device> device, std::unique_ptr<HostSound> speaker)
      : device_(std::move(device)), speaker_(std::move(speaker)) {}
  void Switch(uint32_t hz, int64_t at_us) override {
    std::lock_guard lock(device_->mutex);
    if (speaker_) speaker_->Switch(hz, at_us);
    device_->heard.push_back({hz, at_us});
    device_->changed.notify_all();
  }

 private:
  std::shared_ptr<Device> device_;
  std::unique_ptr<HostSound> speaker_;
};

// An open that keeps standard error quiet, as SDL's does, until the test lets it finish.
SoundOpenedAside::Opener OpenerAt(const std::shared_ptr<Device>& device) {
  return [device](QuietStandardError& quiet) -> std::unique_ptr<HostSound> {
    quiet.Begin();
    std::unique_lock lock(device->mutex);
    device->at_gate = true;
    device->changed.notify_all();
    device->changed.wait(lock, [&] { return device->may_open; });
    if (!device->says.empty()) {
      static_cast<void>(write(STDERR_FILENO, device->says.data(), device->says.size()));
    }
    if (!device->opens) return nullptr;
    std::unique_ptr<HostSound> speaker;
    if (device->sdl_speaker) {
      speaker = platform::SdlSpeaker::Open(quiet);
      if (!speaker) return nullptr;
    }
    return std::make_unique<RecordingSound>(device, std::move(speaker));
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

// Standard error sent to a file of the test's own while it lives.
class StandardErrorToFile {
 public:
  explicit StandardErrorToFile(const std::string& path) : saved_(dup(STDERR_FILENO)) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(file, STDERR_FILENO);
    close(file);
    file_ = StandardErrorFile();
  }
  ~StandardErrorToFile() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  bool Given() const { return StandardErrorFile() == file_; }

 private:
  int saved_;
  ino_t file_ = 0;
};

TEST(SoundOpenedAside, AnOpenThatHangsKeepsNotTheEndWaitingAndWhatItWritesAfterStaysQuiet) {
  test_support::TempDir dir;
  StandardErrorToFile standard_error(dir.File("stderr"));
  auto device = std::make_shared<Device>();
  device->opens = false;
  device->says = "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM\n";
  {
    SoundOpenedAside sound(OpenerAt(device));
    sound.ToneOn(800);
    device->WaitAtGate();
    // The end comes while the open still waits at its gate.
  }
  EXPECT_FALSE(standard_error.Given()) << "quiet while the open goes on";
  device->Allow();
  EXPECT_TRUE(Eventually([&] { return standard_error.Given(); })) << "given back once it is done";
  static_cast<void>(write(STDERR_FILENO, "after\n", 6));
  EXPECT_EQ(ReadText(dir.File("stderr")), "after\n");
}

TEST(SoundOpenedAside, AnEndByAnErrorGivesStandardErrorBackForItsMessage) {
  test_support::TempDir dir;
  StandardErrorToFile standard_error(dir.File("stderr"));
  auto device = std::make_shared<Device>();
  device->opens = false;
  try {
    SoundOpenedAside sound(OpenerAt(device));
    sound.ToneOn(800);
    device->WaitAtGate();
    throw std::runtime_error("the window is gone");
  } catch (const std::runtime_error&) {
    EXPECT_TRUE(standard_error.Given());
  }
  device->Allow();
}

// SDL's speaker writing to a file through SDL's disk audio driver, while the test lives.
class DiskSpeaker {
 public:
  explicit DiskSpeaker(const std::string& path) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  }
  ~DiskSpeaker() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

int64_t FileBytes(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_size : 0;
}

// The calls come before the device opens, but for the tone's end, which comes once the tone
// sounds, with the stream far behind the program's clock. The end's time is given in the call
// (the program's clock when it came), so the samples do not depend on the machine's speed.
TEST(SoundOpenedAside, ATonePlaysItsWholeLengthToTheSampleOnSdlsSpeakerThoughTheDeviceOpenedLate) {
  test_support::TempDir dir;
  const std::string samples = dir.File("sound.raw");
  DiskSpeaker disk(samples);
  auto device = std::make_shared<Device>();
  device->sdl_speaker = true;
  const int64_t now = HostSound::NowUs();
  {
    SoundOpenedAside sound(OpenerAt(device));
    sound.Switch(30, now);
    sound.Switch(0, now + 100);
    sound.Switch(1200, now + 50000);
    device->Allow();
    device->WaitToHear(3);
    sound.Switch(0, now + 650000);
    // The stream past the tone's end (at 48 kHz, 16 bits a sample) before the program ends.
    ASSERT_TRUE(Eventually([&] { return FileBytes(samples) >= 2 * (48 * 660 + 480); }))
        << "the device is not open";
  }
  std::vector<Sounding> soundings = window_test::Soundings(samples);
  ASSERT_EQ(soundings.size(), 2u);
  EXPECT_EQ(soundings[0].samples, 48) << "a click is the speaker's shortest pulse, a millisecond";
  EXPECT_EQ(soundings[1].start - soundings[0].start, 48 * 50) << "the tone starts 50 ms after it";
  EXPECT_EQ(soundings[1].samples, 48 * 600) << "the tone lasts its 600 ms";
  EXPECT_NEAR(soundings[1].hz, 1200, 10);
}

}  // namespace
