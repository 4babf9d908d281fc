#pragma once
// A program on a pseudo-terminal of 80x25 of its own, for what a terminal is sent byte for byte:
// the modes it is put in and given back, the colour and cursor sequences. Everything the program
// writes is kept; bytes can be sent as the terminal's input.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace terminal_test {

class PtyProgram {
 public:
  // Runs `program` (a path) on the terminal front with TERM `term` and the settings `env`
  // (NAME=VALUE), COLORTERM and XTERM_VERSION unset unless `env` gives them.
  PtyProgram(const std::string& program, const std::string& term,
             const std::vector<std::string>& env);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  void Send(const std::string& bytes) const;
  pid_t pid() const { return pid_; }
  // Reads what the program writes until `done` holds for all it wrote so far, or 10 seconds
  // have passed; whether it held.
  bool ReadUntil(const std::function<bool(const std::string&)>& done);
  // Reads to the program's end; its exit code, or nothing when it did not end in 10 seconds.
  std::optional<int> ReadToEnd();
  const std::string& output() const { return output_; }

 private:
  bool ReadSome(int timeout_ms);

  test_support::TempDir dir_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
};

// The number of times `part` occurs in `text`.
size_t Occurrences(const std::string& text, const std::string& part);

}  // namespace terminal_test
