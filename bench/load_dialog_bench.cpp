// How long the load dialog takes to open in a folder of many files: the directory search, the
// list and its window, up to the wait for a key (an Esc that is already waiting closes it).
// With font files only, the search stops at the 18th; with other files and three fonts it reads
// the whole folder. Goal: under 100 ms for 100,000 files.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/started_editor.h"
#include "editor/load_dialog.h"

namespace {

// A folder of `count` empty files, the current directory while it lives.
class CrowdedFolder {
 public:
  CrowdedFolder(int count, bool fonts) {
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphcraft-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    for (int i = 0; i < count; ++i) {
      std::string number = std::to_string(i);
      bool font = fonts || i < 3;
      std::string name = (font ? "F" : "T") + std::string(7 - number.size(), '0') + number +
                         (font ? ".SCR" : ".TXT");
      int fd = open((folder_ + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd < 0) throw std::runtime_error("cannot create " + name);
      close(fd);
    }
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  ~CrowdedFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::string folder_;
  std::filesystem::path previous_;
};

void BM_OpenLoadDialog(benchmark::State& state) {
  CrowdedFolder folder(static_cast<int>(state.range(0)), state.range(1) != 0);
  bench_support::StartedEditor editor;
  for (auto _ : state) {
    editor.Key(27, 1);  // Esc
    LoadFont();
  }
  state.SetLabel(state.range(1) != 0 ? "font files" : "other files and 3 fonts");
}
BENCHMARK(BM_OpenLoadDialog)
    ->ArgNames({"files", "fonts"})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
