#pragma once
// The headless front: a script of keys, mouse events, waits and screen captures, run in virtual
// time. Commands run in order until a `wait`; the program then runs until the virtual clock has
// advanced by the wait's amount. Every poll that finds nothing new lets 1 ms pass. When the
// script is done and the program waits for input with nothing left to give (no key waiting, no
// mouse change of the last 100 ms), the process ends with exit code 124.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fronts/script_parser.h"
#include "platform/internal/front/front.h"

namespace platform {

class Machine;

inline constexpr int kScriptDoneExitCode = 124;
// Far above any script written by hand or by a test; a longer one is taken for a wrong file.
inline constexpr size_t kMaxScriptBytes = 1 << 20;

class ScriptFront : public Front {
 public:
  // Reads and checks the whole script (see ParseScript); a script that is not a regular file or
  // is longer than kMaxScriptBytes, or a wrong line, is a FrontError with exit code 2. Then runs
  // the commands before the first wait, so that keys and mouse events at time 0 are waiting when
  // the program makes its first call.
  ScriptFront(Machine& machine, const std::string& script_path);

  uint64_t NowMs() override { return now_ms_; }
  void Poll() override {}
  void PollFoundNothing() override;
  void WaitForInput(uint32_t timeout_ms) override;
  void Delay(uint32_t ms) override { Advance(ms); }
  void HostText(std::string_view text) override;

 private:
  bool Done() const { return next_ >= commands_.size() && now_ms_ >= wait_until_ms_; }
  // A mouse change is read through several driver calls (the position, then each button), so the
  // program is given time to act on the last one before the run may end.
  bool MouseSettling() const { return now_ms_ < mouse_settles_at_ms_; }
  void RunDueCommands();
  void Run(const ScriptCommand& command);
  void Advance(uint64_t ms);

  Machine& machine_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  uint64_t now_ms_ = 0;
  uint64_t wait_until_ms_ = 0;
  static constexpr uint64_t kMouseSettleMs = 100;
  uint64_t mouse_settles_at_ms_ = 0;
};

}  // namespace platform
