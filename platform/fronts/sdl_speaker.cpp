#include "platform/fronts/sdl_speaker.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

namespace platform {
namespace {

constexpr int kSampleRate = 48000;
// 10 ms a buffer: about the delay from the program's call to the sound.
constexpr int kBufferSamples = 480;
constexpr int16_t kAmplitude = 3000;
// A tone switched off at once still moves the cone out for this long: the speaker's click.
constexpr int64_t kClickSamples = kSampleRate / 1000;
// At the end, how long the stream may take to reach the program's last call (a device that opened
// late plays up to kReplayMs behind the calls), and how long the device is given to play its last
// buffers.
constexpr int kDrainMs = SoundOpenedAside::kReplayMs + 200;
constexpr int kDeviceLatencyMs = 30;
// The device rests this long after the last tone ended.
constexpr uint32_t kRestAfterMs = 250;

}  // namespace

// The program's calls reach the audio thread as timed events. The thread places each one in
// the stream as far after the one before as it came, so a tone lasts what the program said to
// the sample, whatever buffer it falls in. A stream far behind the calls (a device that opened
// late, an audio thread held up) catches up in a silence, never by cutting a tone short. SDL
// holds the device's lock while the thread fills a buffer; the program's side takes the same
// lock.
struct SdlSpeaker::Wave {
  struct Event {
    uint32_t hz = 0;  // 0: off
    int64_t at_us = 0;
    int64_t at_sample = -1;  // its place in the stream, once the audio thread has seen it
  };
  std::deque<Event> events;
  uint32_t hz = 0;  // as the program last said
  uint32_t device = 0;
  // The audio thread's own.
  int64_t samples_done = 0;  // samples of the stream so far
  bool anchored = false;     // whether `anchor_*` map event times to stream samples
  int64_t anchor_us = 0, anchor_sample = 0;
  uint32_t sounding_hz = 0;
  int64_t started_sample = 0;
  double phase = 0;  // the part of a period gone, 0 to 1
};

namespace {

void Fill(SdlSpeaker::Wave& wave, int16_t* out, int64_t from, int64_t to) {
  const double step = static_cast<double>(wave.sounding_hz) / kSampleRate;
  for (int64_t i = from; i < to; ++i) {
    if (wave.sounding_hz == 0) {
      out[i] = 0;
      continue;
    }
    out[i] = wave.phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    wave.phase += step;
    if (wave.phase >= 1) wave.phase -= 1;
  }
}

void FillBuffer(void* user, Uint8* stream, int bytes) {
  SdlSpeaker::Wave& wave = *static_cast<SdlSpeaker::Wave*>(user);
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  const int64_t count = bytes / static_cast<int>(sizeof(int16_t));
  const int64_t start = wave.samples_done;
  int64_t done = 0;
  while (!wave.events.empty()) {
    SdlSpeaker::Wave::Event& event = wave.events.front();
    if (event.at_sample < 0) {
      // A tone out of silence sounds from the next buffer on at the earliest, so that the calls
      // after it, which come while it plays, are still ahead of the stream when their buffer is
      // filled. The calls that follow keep their distance from it, and so do calls that waited
      // for the device to open.
      const int64_t kept =
          wave.anchor_sample + (event.at_us - wave.anchor_us) * kSampleRate / 1000000;
      const bool out_of_silence = event.hz != 0 && wave.sounding_hz == 0;
      const bool far_behind = kept > start + 8 * count;
      int64_t at = kept;
      if (!wave.anchored || (far_behind && wave.sounding_hz == 0)) {
        at = start + count;
      } else if (out_of_silence) {
        at = std::max(at, start + count);
      }
      at = std::max(at, start + done);  // behind the stream after all: at once
      if (!wave.anchored || at != kept) {
        wave.anchored = true;
        wave.anchor_us = event.at_us;
        wave.anchor_sample = at;
      }
      if (event.hz == 0) at = std::max(at, wave.started_sample + kClickSamples);
      event.at_sample = at;
    }
    if (event.at_sample >= start + count) break;
    Fill(wave, out, done, event.at_sample - start);
    done = event.at_sample - start;
    wave.sounding_hz = event.hz;
    if (event.hz != 0) {
      wave.started_sample = event.at_sample;
      wave.phase = 0;
    }
    wave.events.pop_front();
  }
  Fill(wave, out, done, count);
  wave.samples_done += count;
}

// Again after `interval` while the stream has yet to reach the last tone's end.
Uint32 Rest(Uint32 interval, void* user) {
  SdlSpeaker::Wave& wave = *static_cast<SdlSpeaker::Wave*>(user);
  SDL_LockAudioDevice(wave.device);
  const bool silent = wave.hz == 0, played_out = wave.events.empty();
  if (silent && played_out) {
    SDL_PauseAudioDevice(wave.device, 1);
    wave.anchored = false;
  }
  SDL_UnlockAudioDevice(wave.device);
  return silent && !played_out ? interval : 0;
}

}  // namespace

std::unique_ptr<SdlSpeaker> SdlSpeaker::Open(QuietStandardError& quiet) {
  quiet.Begin();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0) {
    quiet.End();
    return nullptr;
  }
  auto wave = std::make_unique<Wave>();
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = FillBuffer;
  want.userdata = wave.get();
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  quiet.End();
  if (device == 0) {
    // Slow where ALSA watches for new devices: it waits for that watch to end.
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
    return nullptr;
  }
  wave->device = device;
  return std::unique_ptr<SdlSpeaker>(new SdlSpeaker(device, std::move(wave)));
}

SdlSpeaker::SdlSpeaker(uint32_t device, std::unique_ptr<Wave> wave)
    : device_(device), wave_(std::move(wave)) {}

SdlSpeaker::~SdlSpeaker() {
  if (rest_timer_ != 0) SDL_RemoveTimer(rest_timer_);
  // The process may end right after a tone: let the stream reach the last call, and the device
  // play what it holds, before it closes.
  for (int waited_ms = 0; waited_ms < kDrainMs; waited_ms += 5) {
    SDL_LockAudioDevice(device_);
    const bool drained = wave_->events.empty() || SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_PLAYING;
    SDL_UnlockAudioDevice(device_);
    if (drained) break;
    SDL_Delay(5);
  }
  SDL_Delay(kDeviceLatencyMs);
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
}

void SdlSpeaker::Switch(uint32_t hz, int64_t at_us) {
  if (rest_timer_ != 0) {
    SDL_RemoveTimer(rest_timer_);
    rest_timer_ = 0;
  }
  SDL_LockAudioDevice(device_);
  wave_->hz = hz;
  wave_->events.push_back({hz, at_us, -1});
  if (hz != 0) SDL_PauseAudioDevice(device_, 0);
  SDL_UnlockAudioDevice(device_);
  if (hz == 0) rest_timer_ = SDL_AddTimer(kRestAfterMs, Rest, wave_.get());
}

}  // namespace platform
