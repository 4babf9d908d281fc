#pragma once
// The PC speaker made audible on the host. Any front that runs in real time may have one; where
// none opens, tones still reach the trace and the program runs the same, silently.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class HostSound {
 public:
  virtual ~HostSound() = default;
  // A square wave at `hz` until ToneOff. A tone switched off at once still makes a click.
  void ToneOn(uint32_t hz) { Switch(hz, NowUs()); }
  void ToneOff() { Switch(0, NowUs()); }
  // The speaker set to `hz` (0: silent) at `at_us` of NowUs. The calls come in the order of their
  // times, maybe well after them: each then sounds as far after the one before as it came.
  virtual void Switch(uint32_t hz, int64_t at_us) = 0;
  // Microseconds of the host's steady clock.
  static int64_t NowUs();
};

// Standard error sent to /dev/null while the audio libraries look for a device: what they write
// about a missing sound card is no news to the user. Any thread may call it.
class QuietStandardError {
 public:
  QuietStandardError() = default;
  ~QuietStandardError() { End(); }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

  void Begin();
  // Standard error as it was; nothing if it is not held.
  void End();
  // End, and no Begin after it: for when the one that began may never end.
  void EndForGood();

 private:
  void Restore();  // with `mutex_` held

  std::mutex mutex_;
  int saved_ = -1;
  bool ended_for_good_ = false;
};

// A sound whose device is opened on a thread of its own at the first tone, so that looking for
// an audio device, and giving up on it, keep neither the first frame nor the program waiting.
// What the program sounds meanwhile plays once the device opens, late, each call as far after
// the one before as it came; what is older than kReplayMs by then is past, but for the tone it
// left on. A device silent for kCloseAfterMs is closed on that thread, since its audio thread
// wakes the idle program a hundred times a second even while it rests, and the next tone opens
// it there again. SDL's parts are not started or ended on two threads at once: a front starts
// its own before the program can sound and ends the sound before them.
class SoundOpenedAside : public HostSound {
 public:
  // Opens the device, keeping standard error quiet while it looks; empty when none opens.
  using Opener = std::function<std::unique_ptr<HostSound>(QuietStandardError&)>;
  static constexpr int64_t kReplayMs = 250;
  // How long the end waits for an open under way; a device that takes longer is left behind, and
  // standard error stays quiet until its open is done.
  static constexpr int64_t kEndWaitMs = 500;
  static constexpr int64_t kCloseAfterMs = 3000;

  explicit SoundOpenedAside(Opener open) : open_(std::move(open)) {}
  ~SoundOpenedAside() override;
  SoundOpenedAside(const SoundOpenedAside&) = delete;
  SoundOpenedAside& operator=(const SoundOpenedAside&) = delete;

  void Switch(uint32_t hz, int64_t at_us) override;

 private:
  struct Call {
    uint32_t hz;
    int64_t at_us;
  };
  // What the keeping thread and the program share, kept by the thread as long as it runs.
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;  // calls wait for a device, the thread is done
    bool ending = false;
    bool kept = false;         // the thread is done
    bool left_behind = false;  // the program went on without the device
    bool no_device = false;    // an open gave none: silence from then on
    std::unique_ptr<HostSound> sound;  // the open device
    std::deque<Call> waiting;  // the calls while no device was open
    uint32_t hz = 0;           // as the last call set it
    int64_t silent_since_us = 0;
    QuietStandardError quiet;
  };
  void StartKeeping();
  // The keeping thread: opens the device for waiting calls, closes it when long silent.
  static void Keep(const std::shared_ptr<Shared>& shared, const Opener& open);
  // Only the tone that the calls before `cutoff_us` leave on is kept of them, from `cutoff_us`.
  static void ForgetBefore(std::deque<Call>& calls, int64_t cutoff_us);

  Opener open_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  bool keeping_started_ = false;
  std::thread keeping_;
};

// The host's sound as GLYPHCRAFT_SOUND says (on, the default, or off): empty when it is off or
// when this build has no sound; silent when no audio device opens. A value other than on or off
// is a FrontError.
std::unique_ptr<HostSound> OpenHostSound();
// Whether GLYPHCRAFT_SOUND asks for sound; a value other than on or off is a FrontError.
bool SoundSettingOn();

}  // namespace platform
