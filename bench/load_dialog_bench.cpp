// How long the load dialog takes to open in a folder of many files: the directory search, the
// list and its window, up to the wait for a key (an Esc that is already waiting closes it).
// The search reads the whole folder and sorts what it lists: font files with 8.3 names, other
// files and three fonts, or font files whose long names all share their first six characters,
// so that each gets its own alias number. Goal: under 100 ms for 10,000 long names and for
// 100,000 files with 8.3 names.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/started_editor.h"
#include "editor/load_dialog.h"

namespace {

enum class Names { kFonts, kOthers, kLongFonts };

// The name of file `i` of a folder of `names`: F0000123.SCR, T0000123.TXT after three fonts, or
// "a font with a long name 123.SCR".
std::string FileName(Names names, int i) {
  std::string number = std::to_string(i);
  if (names == Names::kLongFonts) return "a font with a long name " + number + ".SCR";
  bool font = names == Names::kFonts || i < 3;
  return (font ? "F" : "T") + std::string(7 - number.size(), '0') + number +
         (font ? ".SCR" : ".TXT");
}

// A folder of `count` empty files, the current directory while it lives.
class CrowdedFolder {
 public:
  CrowdedFolder(int count, Names names) {
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphcraft-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    for (int i = 0; i < count; ++i) {
      std::string name = FileName(names, i);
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
  auto names = static_cast<Names>(state.range(1));
  CrowdedFolder folder(static_cast<int>(state.range(0)), names);
  bench_support::StartedEditor editor;
  for (auto _ : state) {
    editor.Key(27, 1);  // Esc
    LoadFont();
  }
  state.SetLabel(names == Names::kFonts       ? "font files"
                 : names == Names::kLongFonts ? "long-named font files"
                                              : "other files and 3 fonts");
}
BENCHMARK(BM_OpenLoadDialog)
    ->ArgNames({"files", "names"})
    ->Args({10000, static_cast<int>(Names::kFonts)})
    ->Args({10000, static_cast<int>(Names::kOthers)})
    ->Args({10000, static_cast<int>(Names::kLongFonts)})
    ->Args({100000, static_cast<int>(Names::kFonts)})
    ->Args({100000, static_cast<int>(Names::kOthers)})
    ->Args({100000, static_cast<int>(Names::kLongFonts)})
    ->Unit(benchmark::kMillisecond);

}  // namespace
