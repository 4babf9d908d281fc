#include "platform/fronts/sdl_speaker.h"

#include <SDL.h>

#include <atomic>
#include <mutex>

namespace platform {
namespace {

constexpr int kSampleRate = 48000;
// About 10 ms a buffer: a tone starts and stops within a buffer of when the program says.
constexpr int kBufferSamples = 512;
constexpr int16_t kAmplitude = 3000;
// A tone switched off before the callback saw it still moves the cone out for this long: the
// click of the real speaker.
constexpr int kClickSamples = kSampleRate / 1000;
// The device rests this long after the last tone ended.
constexpr uint32_t kRestAfterMs = 250;

}  // namespace

struct SdlSpeaker::Wave {
  std::mutex lock;  // the tone's frequency against the rest timer
  std::atomic<uint32_t> hz{0};
  std::atomic<uint32_t> last_hz{0};
  std::atomic<uint32_t> starts{0};
  uint32_t device = 0;
  // The audio thread's own.
  uint32_t seen_starts = 0;
  double phase = 0;  // the part of a period gone, 0 to 1
  int pulse_left = 0;
};

namespace {

void FillBuffer(void* user, Uint8* stream, int bytes) {
  SdlSpeaker::Wave& wave = *static_cast<SdlSpeaker::Wave*>(user);
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  const int count = bytes / static_cast<int>(sizeof(int16_t));
  const uint32_t starts = wave.starts.load();
  if (starts != wave.seen_starts) {
    wave.seen_starts = starts;
    wave.phase = 0;
    wave.pulse_left = kClickSamples;
  }
  const uint32_t hz = wave.hz.load();
  const double step = static_cast<double>(hz != 0 ? hz : wave.last_hz.load()) / kSampleRate;
  for (int i = 0; i < count; ++i) {
    if (hz == 0 && wave.pulse_left == 0) {
      out[i] = 0;
      continue;
    }
    out[i] = wave.phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    wave.phase += step;
    if (wave.phase >= 1) wave.phase -= 1;
    if (wave.pulse_left > 0) --wave.pulse_left;
  }
}

Uint32 Rest(Uint32 /*interval*/, void* user) {
  SdlSpeaker::Wave& wave = *static_cast<SdlSpeaker::Wave*>(user);
  std::lock_guard<std::mutex> hold(wave.lock);
  if (wave.hz.load() == 0) SDL_PauseAudioDevice(wave.device, 1);
  return 0;
}

}  // namespace

std::unique_ptr<SdlSpeaker> SdlSpeaker::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0) return nullptr;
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
  if (device == 0) {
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
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
}

void SdlSpeaker::ToneOn(uint32_t hz) {
  if (rest_timer_ != 0) {
    SDL_RemoveTimer(rest_timer_);
    rest_timer_ = 0;
  }
  std::lock_guard<std::mutex> hold(wave_->lock);
  wave_->last_hz = hz;
  wave_->hz = hz;
  ++wave_->starts;
  SDL_PauseAudioDevice(device_, 0);
}

void SdlSpeaker::ToneOff() {
  wave_->hz = 0;
  if (rest_timer_ != 0) SDL_RemoveTimer(rest_timer_);
  rest_timer_ = SDL_AddTimer(kRestAfterMs, Rest, wave_.get());
}

}  // namespace platform
