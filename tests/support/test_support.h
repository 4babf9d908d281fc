#pragma once
// What the tests share: temporary folders, files, the built programs run as processes with the
// script front, a fresh machine in the test's own process, and the screen dump read back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/internal/machine.h"

namespace test_support {

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);
bool FileExists(const std::string& path);

// build/NAME
std::string ProgramPath(const std::string& name);

// Whether this build runs under the sanitizers. Work that every build would only do again, as a
// sweep over every font of the system, is shared: the sanitizers see a sample of it.
constexpr bool kSanitizedBuild = GLYPHCRAFT_SANITIZED_BUILD != 0;

struct ProcessResult {
  int exit_code = -1;  // 128 + signal number when a signal ended it
  std::string out;
  std::string err;
};

struct Run {
  std::string program;             // a name in the build folder, or a path
  std::vector<std::string> args;
  std::string cwd;                 // empty: the test's own
  std::string script;              // the script's text; written beside the adapter as ADAPTER-script,
                                   // a name no directory search for *.SCR lists
  std::string adapter;             // GLYPHCRAFT_ADAPTER
  std::string trace;               // GLYPHCRAFT_TRACE, when not empty
  std::vector<std::pair<std::string, std::string>> env;  // more settings
  int timeout_s = 60;              // a program still running then is killed
};

// Runs the program with GLYPHCRAFT_FRONT=script:… and waits for it.
ProcessResult RunProcess(const Run& run);

// A screen dump read back: characters as UTF-8, one string per cell, and attribute bytes.
struct Dump {
  std::vector<std::vector<std::string>> text;   // [row][column], 0-based
  std::vector<std::vector<uint8_t>> attribute;  // [row][column]
  std::string cursor;                           // "cursor C R visible"
  std::string mouse;                            // "mouse C R"
  // 1-based cell helpers
  const std::string& Char(int column, int row) const { return text[row - 1][column - 1]; }
  uint8_t Attr(int column, int row) const { return attribute[row - 1][column - 1]; }
  std::string Row(int row) const;  // the row's 80 characters as UTF-8
};
Dump ParseDump(const std::string& dump);

// A fresh machine in the test's own process, with an adapter of its own and the script front
// running `script`. It is the running machine while it lives.
class TestMachine {
 public:
  explicit TestMachine(const std::string& script = "",
                       platform::ProgramKind kind = platform::ProgramKind::kInteractive);
  ~TestMachine();
  platform::Machine& machine() { return *machine_; }
  const TempDir& dir() const { return dir_; }
  uint8_t Char(int column, int row);
  uint8_t Attr(int column, int row);
  std::string Dump();

 private:
  TempDir dir_;
  std::unique_ptr<platform::Machine> machine_;
  std::unique_ptr<platform::ScopedMachine> running_;
};

// Runs `body` and returns the exit code it ended with through Halt, or -1 when it returned.
int ExitCodeOf(const std::function<void()>& body);

// The PC colour whose VGA colour is nearest to `rgb` (0xRRGGBB).
int PcColourNearest(uint32_t rgb);

}  // namespace test_support
