#pragma once
// The editor started on a machine of its own, as the main loop finds it, for the benchmarks of
// its commands. The machine runs on a front whose waits take no time, so only the editor's own
// work is measured.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "editor/char_table.h"
#include "editor/edit_grid.h"
#include "editor/editor_state.h"
#include "editor/main_screen.h"
#include "platform/internal/front/front.h"
#include "platform/internal/machine.h"
#include "uikit/mouse.h"

namespace bench_support {

// Time stands still and nothing ever waits.
class InstantFront : public platform::Front {
 public:
  uint64_t NowMs() override { return now_ms_; }
  void Poll() override {}
  void PollFoundNothing() override {}
  void WaitForInput(uint32_t) override {}
  void Delay(uint32_t ms) override { now_ms_ += ms; }
  void HostText(std::string_view) override {}

 private:
  uint64_t now_ms_ = 0;
};

// A machine of its own with the editor started on it, as the main loop finds it.
class StartedEditor {
 public:
  StartedEditor() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphcraft-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    platform::MachineSetup setup;
    setup.adapter_path = folder_ + "/adapter";
    machine_ = std::make_unique<platform::Machine>(
        setup, [](platform::Machine&) { return std::make_unique<InstantFront>(); });
    running_ = std::make_unique<platform::ScopedMachine>(*machine_);
    InitEditor();
    DrawMainScreen();
    MOU_SHW();
    RefreshStatus();
    MarkSelection();
  }
  ~StartedEditor() {
    running_.reset();
    machine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void Key(uint8_t ascii, uint8_t scan) { machine_->keyboard().Push({ascii, scan}); }

 private:
  std::string folder_;
  std::unique_ptr<platform::Machine> machine_;
  std::unique_ptr<platform::ScopedMachine> running_;
};

}  // namespace bench_support
