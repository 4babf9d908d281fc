// Glyphcraft on the terminal front, in a pseudo-terminal of 80x25: the time from the start to the
// first screen, with the sound setting left to its default and with sound off; the bytes written
// to the terminal for one cursor-move key (goal: under 200), and the processor time the idle
// editor takes over 10 seconds (goal: under 1 % of one core).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/start_times.h"

namespace {

using Clock = std::chrono::steady_clock;

// build/glyphcraft on the slave side of a pseudo-terminal; the benchmark is the terminal. Sound is
// off unless `sound_default` leaves the setting to its default.
class PtyGlyphcraft {
 public:
  explicit PtyGlyphcraft(bool sound_default = false) : started_(Clock::now()) {
    char folder[] = "/tmp/glyphcraft-bench-XXXXXX";
    folder_ = mkdtemp(folder) != nullptr ? folder : "/tmp";
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    std::string slave_name = ptsname(master_);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      int slave = open(slave_name.c_str(), O_RDWR);
      ioctl(slave, TIOCSCTTY, 0);
      ioctl(slave, TIOCSWINSZ, &size);
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      if (chdir(folder_.c_str()) != 0) _exit(126);
      std::string adapter = folder_ + "/adapter";
      setenv("GLYPHCRAFT_FRONT", "terminal", 1);
      setenv("GLYPHCRAFT_ADAPTER", adapter.c_str(), 1);
      if (sound_default) {
        unsetenv("GLYPHCRAFT_SOUND");
      } else {
        setenv("GLYPHCRAFT_SOUND", "off", 1);
      }
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      unsetenv("GLYPHCRAFT_TRACE");
      std::string program = std::string(GLYPHCRAFT_BUILD_DIR) + "/glyphcraft";
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  ~PtyGlyphcraft() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Its last output must be read, or it could block writing it.
      Drain(200, 3000);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    std::string command = "rm -rf '" + folder_ + "'";
    if (folder_ != "/tmp") (void)!std::system(command.c_str());
  }

  bool running() const { return pid_ > 0; }

  void Send(const std::string& bytes) { (void)!write(master_, bytes.data(), bytes.size()); }

  // Reads what the program writes until it has been quiet for `quiet_ms` (at most `limit_ms`);
  // the number of bytes.
  size_t Drain(int quiet_ms, int limit_ms = 10000) {
    size_t total = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, quiet_ms) <= 0) break;
      char buffer[8192];
      ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) break;
      total += static_cast<size_t>(got);
    }
    return total;
  }

  // The time from the fork to the last byte of the program's first burst of output, its first
  // screen: the output after which it was quiet for `quiet_ms`. 0 when nothing came in 10 s.
  double MsToFirstScreen(int quiet_ms) {
    const auto deadline = started_ + std::chrono::seconds(10);
    Clock::time_point last_byte{};
    while (Clock::now() < deadline) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, last_byte == Clock::time_point{} ? 10000 : quiet_ms) <= 0) break;
      char buffer[8192];
      if (read(master_, buffer, sizeof buffer) <= 0) break;
      last_byte = Clock::now();
    }
    if (last_byte == Clock::time_point{}) return 0;
    return std::chrono::duration<double, std::milli>(last_byte - started_).count();
  }

  // Processor time the program has used, in seconds (the scheduler's count, in nanoseconds).
  double CpuSeconds() const {
    std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
    double nanoseconds = 0;
    schedstat >> nanoseconds;
    return nanoseconds / 1e9;
  }

 private:
  Clock::time_point started_;
  std::string folder_;
  int master_ = -1;
  pid_t pid_ = -1;
};

// From the fork of Glyphcraft to its first screen in the terminal.
void BM_StartToFirstScreen(benchmark::State& state) {
  StartTimes times;
  for (auto _ : state) {
    PtyGlyphcraft glyphcraft(state.range(0) != 0);
    const double ms = glyphcraft.running() ? glyphcraft.MsToFirstScreen(20) : 0;
    if (ms == 0) {
      state.SkipWithError("no first screen from build/glyphcraft in a pseudo-terminal");
      break;
    }
    times.Add(state, ms);
  }
  times.Report(state);
}
BENCHMARK(BM_StartToFirstScreen)->Apply(SoundSettingCases);

void BM_BytesPerCursorMove(benchmark::State& state) {
  PtyGlyphcraft glyphcraft;
  if (!glyphcraft.running()) {
    state.SkipWithError("cannot start build/glyphcraft in a pseudo-terminal");
    return;
  }
  size_t start_bytes = glyphcraft.Drain(500);
  size_t total = 0;
  int moves = 0;
  for (auto _ : state) {
    // Right and left in turn, so that the grid cursor never stops at an edge.
    glyphcraft.Send(moves % 2 == 0 ? "\x1b[C" : "\x1b[D");
    total += glyphcraft.Drain(150);
    ++moves;
  }
  state.counters["bytes_per_move"] = static_cast<double>(total) / moves;
  state.counters["start_screen_bytes"] = static_cast<double>(start_bytes);
}
BENCHMARK(BM_BytesPerCursorMove)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_IdleCpu(benchmark::State& state) {
  PtyGlyphcraft glyphcraft;
  if (!glyphcraft.running()) {
    state.SkipWithError("cannot start build/glyphcraft in a pseudo-terminal");
    return;
  }
  glyphcraft.Drain(500);
  double used = 0;
  for (auto _ : state) {
    double before = glyphcraft.CpuSeconds();
    size_t idle_bytes = glyphcraft.Drain(10000, 10000);
    used = glyphcraft.CpuSeconds() - before;
    state.counters["idle_bytes"] = static_cast<double>(idle_bytes);
  }
  state.counters["cpu_percent_of_one_core"] = used / 10.0 * 100.0;
}
BENCHMARK(BM_IdleCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
