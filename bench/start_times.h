#pragma once
// What the benchmarks of the time from a start to its first frame share: the two cases, sound
// left to its default and sound off, and the report of the times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// The argument is the sound setting: 1 leaves it to its default, 0 sets it off. On a machine
// without a sound card the two should be alike.
inline void SoundSettingCases(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("sound_default")->Arg(1)->Arg(0)->Iterations(20)->UseManualTime()->Unit(
      benchmark::kMillisecond);
}

class StartTimes {
 public:
  // One start that took `ms`, the iteration's time.
  void Add(benchmark::State& state, double ms) {
    state.SetIterationTime(ms / 1000);
    times_ms_.push_back(ms);
  }
  // The machine may be busy with other work: the median says more than the mean.
  void Report(benchmark::State& state) {
    if (times_ms_.empty()) return;
    std::sort(times_ms_.begin(), times_ms_.end());
    state.counters["median_ms"] = times_ms_[times_ms_.size() / 2];
    state.counters["worst_ms"] = times_ms_.back();
  }

 private:
  std::vector<double> times_ms_;
};
