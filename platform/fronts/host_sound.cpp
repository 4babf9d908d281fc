#include "platform/fronts/host_sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>

#include "platform/internal/front/front_error.h"

#if GLYPHCRAFT_WINDOW_FRONT
#include "platform/fronts/sdl_speaker.h"
#endif

namespace platform {

int64_t HostSound::NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void QuietStandardError::Begin() {
  std::lock_guard lock(mutex_);
  if (ended_for_good_ || saved_ >= 0) return;
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
}

void QuietStandardError::End() {
  std::lock_guard lock(mutex_);
  Restore();
}

void QuietStandardError::EndForGood() {
  std::lock_guard lock(mutex_);
  Restore();
  ended_for_good_ = true;
}

void QuietStandardError::Restore() {
  if (saved_ < 0) return;
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
}

SoundOpenedAside::~SoundOpenedAside() {
  if (!keeping_.joinable()) return;
  std::unique_lock lock(shared_->mutex);
  shared_->ending = true;
  shared_->changed.notify_all();
  if (shared_->changed.wait_for(lock, std::chrono::milliseconds(kEndWaitMs),
                                [this] { return shared_->kept; })) {
    lock.unlock();
    keeping_.join();
    // Closed here, so that the device plays the last tones out before the program ends.
    shared_->sound.reset();
    return;
  }
  // An open that hangs must not keep the program from ending. What the audio libraries write
  // while it goes on stays quiet until it is done, but for an end by an error: its message is
  // written where standard error really goes.
  shared_->left_behind = true;
  if (std::uncaught_exceptions() > 0) shared_->quiet.EndForGood();
  lock.unlock();
  keeping_.detach();
}

void SoundOpenedAside::Switch(uint32_t hz, int64_t at_us) {
  if (!keeping_started_) StartKeeping();
  std::lock_guard lock(shared_->mutex);
  shared_->hz = hz;
  if (hz == 0) shared_->silent_since_us = at_us;
  if (shared_->sound) {
    shared_->sound->Switch(hz, at_us);
    // The silence that begins is timed for the close.
    if (hz == 0) shared_->changed.notify_all();
    return;
  }
  if (shared_->no_device) return;
  shared_->waiting.push_back({hz, at_us});
  ForgetBefore(shared_->waiting, at_us - kReplayMs * 1000);
  shared_->changed.notify_all();
}

void SoundOpenedAside::StartKeeping() {
  keeping_started_ = true;
  try {
    keeping_ = std::thread(Keep, shared_, open_);
  } catch (const std::system_error&) {
    // No thread to open it on: the program runs silently.
    std::lock_guard lock(shared_->mutex);
    shared_->no_device = true;
  }
}

void SoundOpenedAside::Keep(const std::shared_ptr<Shared>& shared, const Opener& open) {
  std::unique_lock lock(shared->mutex);
  for (;;) {
    // Calls that wait are opened for even at the end: its last tones still play.
    if (!shared->sound && !shared->no_device && !shared->waiting.empty()) {
      lock.unlock();
      std::unique_ptr<HostSound> sound = open(shared->quiet);
      shared->quiet.End();
      lock.lock();
      if (shared->left_behind) {
        // The program is ending, and SDL with it: the device is left to the end of the process.
        static_cast<void>(sound.release());
        return;
      }
      if (sound) {
        ForgetBefore(shared->waiting, NowUs() - kReplayMs * 1000);
        for (const Call& call : shared->waiting) sound->Switch(call.hz, call.at_us);
      }
      shared->no_device = !sound;
      shared->waiting.clear();
      shared->sound = std::move(sound);
      continue;
    }
    if (shared->ending) break;
    if (shared->sound && shared->hz == 0) {
      const int64_t close_at_us = shared->silent_since_us + kCloseAfterMs * 1000;
      const int64_t now_us = NowUs();
      if (now_us >= close_at_us) {
        std::unique_ptr<HostSound> closing = std::move(shared->sound);
        lock.unlock();
        closing.reset();
        lock.lock();
        continue;
      }
      shared->changed.wait_for(lock, std::chrono::microseconds(close_at_us - now_us));
      continue;
    }
    shared->changed.wait(lock);
  }
  shared->kept = true;
  shared->changed.notify_all();
}

void SoundOpenedAside::ForgetBefore(std::deque<Call>& calls, int64_t cutoff_us) {
  while (calls.size() >= 2 && calls[1].at_us <= cutoff_us) calls.pop_front();
  if (calls.empty() || calls.front().at_us >= cutoff_us) return;
  if (calls.front().hz == 0) {
    calls.pop_front();
  } else {
    calls.front().at_us = cutoff_us;
  }
}

bool SoundSettingOn() {
  const char* setting = std::getenv("GLYPHCRAFT_SOUND");
  std::string sound = setting != nullptr ? setting : "";
  if (!sound.empty() && sound != "on" && sound != "off") {
    throw FrontError{"GLYPHCRAFT_SOUND=" + sound + ": expected on or off", 2};
  }
  return sound != "off";
}

std::unique_ptr<HostSound> OpenHostSound() {
  if (!SoundSettingOn()) return nullptr;
#if GLYPHCRAFT_WINDOW_FRONT
  return std::make_unique<SoundOpenedAside>([](QuietStandardError& quiet) {
    return std::unique_ptr<HostSound>(SdlSpeaker::Open(quiet));
  });
#else
  return nullptr;
#endif
}

}  // namespace platform
