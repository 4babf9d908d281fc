#pragma once
// The host terminal while a program owns it: its modes as found, standard error held back so
// that a message written meanwhile lands on the shell's screen afterwards, and the signals that
// end the program or resize the terminal. However the program ends, the terminal is left as it
// was found: normally through End; when a second end signal comes, or the first is not acted on
// within a grace time, straight from the signal handler.
#include <termios.h>

#include <string>
#include <string_view>

namespace platform {

class TerminalSession {
 public:
  // Seconds a program has to end after SIGTERM or SIGHUP before the handler restores the
  // terminal and ends the process itself.
  static constexpr unsigned kGraceSeconds = 2;

  // Keeps the modes of the terminal on `in_fd` and, when standard error is that terminal, holds
  // standard error back until End.
  TerminalSession(int in_fd, int out_fd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Input as raw bytes: no echo, no line editing, and Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q, Ctrl-V
  // and Ctrl-\ as keys, never signals or flow control.
  void MakeRaw();
  // From here on SIGTERM, SIGHUP, SIGINT and SIGQUIT ask the program to end and SIGWINCH reports
  // a new size. `leave_bytes` undo on the terminal what the screen set up; the last resort
  // writes them.
  void WatchSignals(std::string_view leave_bytes);

  // The descriptor a signal makes readable, to wake a wait.
  int wake_fd() const { return wake_read_fd_; }
  // The signal that asks the program to end, or 0.
  int end_signal() const;
  // True once after each change of the terminal's size.
  bool TakeResize();

  // The terminal's modes as found, the signals as they were, and what standard error was given
  // meanwhile written to it. Safe to call more than once.
  void End();

 private:
  int in_fd_;
  int out_fd_;
  termios found_{};
  bool have_modes_ = false;
  int wake_read_fd_ = -1;
  bool watching_ = false;
  bool ended_ = false;
};

}  // namespace platform
