#pragma once
// A program run in a real terminal: a tmux pane on a tmux server of its own. The pane runs a
// small shell script that keeps the terminal's modes (stty -g) from before and after the
// program, its process id and its exit code, and then stays open so that the shell's screen
// can be read.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace terminal_test {

struct PaneSetup {
  std::string program = "glyphcraft";  // a name in the build folder, or a path
  std::vector<std::string> env;        // more settings for the program, NAME=VALUE
  int columns = 80;
  int rows = 25;
  std::string term = "tmux-256color";  // TERM inside the pane
  std::string cwd;                     // empty: a folder of the pane's own
};

class TmuxPane {
 public:
  explicit TmuxPane(const PaneSetup& setup);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  const test_support::TempDir& dir() const { return dir_; }
  std::string adapter() const { return dir_.File("adapter"); }

  // tmux on this server with `arguments` (already quoted for the shell); its standard output.
  std::string Tmux(const std::string& arguments) const;
  // Keys by tmux's names ("F10", "C-s", "Enter").
  void Keys(const std::string& names) const;
  // Raw bytes, as the terminal would send them.
  void Bytes(const std::string& bytes) const;
  // The pane's cells: text only, or with the escapes of their colours and attributes.
  std::string Capture(bool escapes) const;
  // A tmux format of the pane ("#{cursor_flag}").
  std::string Format(const std::string& format) const;
  const std::string& socket() const { return socket_; }
  void Resize(int columns, int rows) const;

  // The program's process id once it has started, or 0.
  int ProgramPid() const;
  // The exit code once the program has ended.
  std::optional<int> ExitCode() const;
  std::string ModesBefore() const;
  std::string ModesAfter() const;

 private:
  test_support::TempDir dir_;
  std::string socket_;
};

// A tmux client attached to the pane's server from a pseudo-terminal of 80x25 that stands for
// the user's own terminal (TERM=xterm-256color): what is written to it reaches tmux as that
// terminal's input, mouse reports included, and tmux passes it on to the pane as it would.
class AttachedClient {
 public:
  explicit AttachedClient(const TmuxPane& pane);
  ~AttachedClient();
  AttachedClient(const AttachedClient&) = delete;
  AttachedClient& operator=(const AttachedClient&) = delete;

  bool attached() const { return pid_ > 0; }
  void Send(const std::string& bytes) const;

 private:
  int master_ = -1;
  int pid_ = -1;
  std::atomic<bool> stop_{false};
  std::thread reader_;  // keeps reading what tmux draws, so the client never blocks
};

// Polls `done` every 50 ms until it holds or `timeout_ms` has passed; whether it held.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 10000);

// A screen in the script front's dump layout, without the cursor and mouse lines: 25 rows of
// characters, an empty line, 25 rows of attribute bytes in hexadecimal. Bold counts as bright,
// as the front draws bright colours on a terminal of 8; default colours are light grey on black.
std::string PictureOfCapture(const std::string& capture_with_escapes);
// The same for a dump, with the mouse cursor laid over its cell as the driver draws it.
std::string PictureOfDump(const test_support::Dump& dump, bool mouse_shown);

// The picture as a terminal of 8 colours shows it: a bright colour on its own dark one (light cyan
// on cyan) is drawn bold in grey instead, or in black on grey, which read back as white and dark
// grey.
std::string OnEightColours(const std::string& picture);

// Empty when the two pictures are the same; else each row that differs, as shown and expected.
std::string PictureDifference(const std::string& shown, const std::string& expected);

}  // namespace terminal_test
