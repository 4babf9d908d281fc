// The idle editor's processor use: the whole program runs for 10 s of real time with no input,
// on a front that sleeps for real when the program waits, and the process's CPU time is read
// with getrusage. The counter cpu_percent is the share of one core.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "editor/main_loop.h"
#include "platform/internal/front/front.h"
#include "platform/internal/machine.h"

namespace {

constexpr std::chrono::seconds kIdleRun{10};

// Real time; no input ever comes; the run ends when its time is up.
class RealTimeFront : public platform::Front {
 public:
  uint64_t NowMs() override {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start_)
                                     .count());
  }
  void Poll() override {}
  void PollFoundNothing() override { EndWhenTimeIsUp(); }
  void WaitForInput(uint32_t timeout_ms) override {
    EndWhenTimeIsUp();
    ++waits_;
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
  }
  void Delay(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void HostText(std::string_view) override {}

  int64_t waits() const { return waits_; }

 private:
  void EndWhenTimeIsUp() {
    if (std::chrono::steady_clock::now() - start_ >= kIdleRun) throw platform::ProcessExit{0};
  }

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  int64_t waits_ = 0;
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_IdleEditor(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "glyphcraft-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  for (auto _ : state) {
    platform::MachineSetup setup;
    setup.adapter_path = pattern + "/adapter";
    RealTimeFront* front = nullptr;
    platform::Machine machine(setup, [&front](platform::Machine&) {
      auto made = std::make_unique<RealTimeFront>();
      front = made.get();
      return made;
    });
    platform::ScopedMachine running(machine);
    auto wall_start = std::chrono::steady_clock::now();
    double cpu_start = CpuSeconds();
    try {
      RunEditor();
    } catch (const platform::ProcessExit&) {
    }
    double cpu = CpuSeconds() - cpu_start;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    state.SetIterationTime(wall);
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["wakeups_per_s"] = static_cast<double>(front->waits()) / wall;
  }
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
}
BENCHMARK(BM_IdleEditor)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
