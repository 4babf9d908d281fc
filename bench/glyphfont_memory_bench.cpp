// The memory that `glyphfont import` takes: the peak resident set of the real process
// (build/glyphfont, its ru_maxrss from wait4), for a console font, a BDF, a font sheet and a
// 57-byte PNG whose header announces the largest sheet, and for `glyphfont --help`, the least
// the program takes at all (its libraries). The time is that of the whole process.
// GLYPHFONT=PATH measures another build of the program. Goal: every import within 2 MiB of
// --help; before the reads were bounded, each took 67 MiB and the 57-byte PNG 228 MiB.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// GLYPHFONT names another build of the program to measure, such as an older one.
const std::string kGlyphfont = std::getenv("GLYPHFONT") != nullptr
                                   ? std::string(std::getenv("GLYPHFONT"))
                                   : std::string(GLYPHCRAFT_BUILD_DIR) + "/glyphfont";

// Runs glyphfont with `args`, its output and messages to /dev/null; its peak resident set in
// KiB. Throws when it does not end with `expected` as its exit code.
long PeakKib(const std::vector<std::string>& args, int expected = 0) {
  std::vector<char*> argv;
  std::string program = kGlyphfont;
  argv.push_back(program.data());
  std::vector<std::string> words = args;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("wait4 failed");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != expected) {
    throw std::runtime_error("glyphfont " + args.front() + " ended with status " +
                             std::to_string(status));
  }
  return usage.ru_maxrss;
}

// A folder of its own with the inputs, made with glyphfont itself.
class Inputs {
 public:
  Inputs() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "glyphfont-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    PeakKib({"builtin", File("builtin.scr")});
    PeakKib({"export", File("builtin.scr"), File("font.bdf")});
    PeakKib({"export", File("builtin.scr"), File("sheet.png")});
    // 3664 x 16112 pixels of 8-bit RGB, an empty IDAT chunk and IEND.
    constexpr unsigned char kHugeSheetHeader[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x0e, 0x50, 0x00, 0x00, 0x3e, 0xf0, 0x08, 0x02, 0x00, 0x00, 0x00, 0xb2,
        0x45, 0x81, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x44, 0x41, 0x54, 0x35, 0xaf, 0x06, 0x1e,
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    std::ofstream(File("huge.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(kHugeSheetHeader), sizeof kHugeSheetHeader);
  }
  ~Inputs() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string File(const std::string& name) const { return folder_ + "/" + name; }

 private:
  std::string folder_;
};

const Inputs& TheInputs() {
  static const Inputs inputs;
  return inputs;
}

void Report(benchmark::State& state, const std::vector<std::string>& args, int expected = 0) {
  long peak = 0;
  for (auto _ : state) peak = std::max(peak, PeakKib(args, expected));
  state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
}

void BM_Help(benchmark::State& state) { Report(state, {"--help"}); }
BENCHMARK(BM_Help)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportConsoleFont(benchmark::State& state) {
  const std::string font = "/usr/share/consolefonts/default8x16.psf.gz";
  if (!std::filesystem::exists(font)) {
    state.SkipWithError("console-data's default8x16.psf.gz is not installed");
    return;
  }
  Report(state, {"import", font, TheInputs().File("console.scr")});
}
BENCHMARK(BM_ImportConsoleFont)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportBdf(benchmark::State& state) {
  Report(state, {"import", TheInputs().File("font.bdf"), TheInputs().File("bdf.scr")});
}
BENCHMARK(BM_ImportBdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportSheet(benchmark::State& state) {
  Report(state, {"import", TheInputs().File("sheet.png"), TheInputs().File("png.scr")});
}
BENCHMARK(BM_ImportSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

// Refused, exit code 1, before anything is allocated for the picture.
void BM_ImportHugeSheetHeader(benchmark::State& state) {
  Report(state, {"import", TheInputs().File("huge.png"), TheInputs().File("huge.scr")}, 1);
}
BENCHMARK(BM_ImportHugeSheetHeader)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
