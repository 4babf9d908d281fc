#include "platform/fronts/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <string_view>

#include "platform/internal/host/write_all.h"

namespace platform {
namespace {

constexpr int kWatchedSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGALRM};
constexpr int kWatchedCount = sizeof kWatchedSignals / sizeof kWatchedSignals[0];

// What the signal handlers reach. There is one terminal session per process.
struct LastResort {
  int in_fd = -1;
  int out_fd = -1;
  termios modes{};
  bool have_modes = false;
  char leave[256] = {};
  size_t leave_length = 0;
  int saved_stderr = -1;    // the real standard error while it is held back
  int held_stderr = -1;     // what the program wrote to standard error meanwhile
  int wake_write_fd = -1;
  struct sigaction previous[kWatchedCount] = {};
  std::terminate_handler previous_terminate = nullptr;
};
LastResort last_resort;
volatile sig_atomic_t end_signal_seen = 0;
volatile sig_atomic_t resized = 0;

// Standard error back in place, with what it was given meanwhile. Async-signal-safe.
void ReleaseStderr() {
  if (last_resort.saved_stderr < 0) return;
  dup2(last_resort.saved_stderr, STDERR_FILENO);
  char buffer[1024];
  off_t offset = 0;
  for (;;) {
    ssize_t got = pread(last_resort.held_stderr, buffer, sizeof buffer, offset);
    if (got <= 0) break;
    WriteAll(STDERR_FILENO, std::string_view(buffer, static_cast<size_t>(got)));
    offset += got;
  }
  close(last_resort.held_stderr);
  close(last_resort.saved_stderr);
  last_resort.held_stderr = -1;
  last_resort.saved_stderr = -1;
}

// The terminal as found, from wherever the process is. Async-signal-safe.
void RestoreTerminal() {
  WriteAll(last_resort.out_fd, std::string_view(last_resort.leave, last_resort.leave_length));
  if (last_resort.have_modes) tcsetattr(last_resort.in_fd, TCSANOW, &last_resort.modes);
  ReleaseStderr();
}

void OnSignal(int signal_number) {
  int saved_errno = errno;
  if (signal_number == SIGWINCH) {
    resized = 1;
  } else if (signal_number == SIGALRM || end_signal_seen != 0) {
    // The program did not end in time, or the user insists.
    RestoreTerminal();
    _exit(128 + (end_signal_seen != 0 ? end_signal_seen : signal_number));
  } else {
    end_signal_seen = signal_number;
    alarm(TerminalSession::kGraceSeconds);
  }
  char wake = 1;
  if (last_resort.wake_write_fd >= 0) (void)!write(last_resort.wake_write_fd, &wake, 1);
  errno = saved_errno;
}

void OnTerminate() {
  RestoreTerminal();
  if (last_resort.previous_terminate != nullptr) last_resort.previous_terminate();
  std::abort();
}

}  // namespace

TerminalSession::TerminalSession(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
  have_modes_ = tcgetattr(in_fd_, &found_) == 0;
  last_resort.in_fd = in_fd_;
  last_resort.out_fd = out_fd_;
  last_resort.modes = found_;
  last_resort.have_modes = have_modes_;
  last_resort.leave_length = 0;
  end_signal_seen = 0;
  resized = 0;
  // Text written to the terminal under the full-screen picture would be lost with it.
  if (isatty(STDERR_FILENO)) {
    int held = memfd_create("glyphcraft-stderr", MFD_CLOEXEC);
    int saved = held >= 0 ? fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3) : -1;
    if (saved >= 0 && dup2(held, STDERR_FILENO) >= 0) {
      last_resort.held_stderr = held;
      last_resort.saved_stderr = saved;
    } else {
      if (held >= 0) close(held);
      if (saved >= 0) close(saved);
    }
  }
  last_resort.previous_terminate = std::set_terminate(OnTerminate);
}

TerminalSession::~TerminalSession() { End(); }

void TerminalSession::MakeRaw() {
  termios raw{};
  if (tcgetattr(in_fd_, &raw) != 0) return;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT |
                                         PARMRK | INPCK);
  raw.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | ECHONL | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(in_fd_, TCSANOW, &raw);
}

void TerminalSession::WatchSignals(std::string_view leave_bytes) {
  size_t length = std::min(leave_bytes.size(), sizeof last_resort.leave);
  std::memcpy(last_resort.leave, leave_bytes.data(), length);
  last_resort.leave_length = length;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wake_read_fd_ = fds[0];
    last_resort.wake_write_fd = fds[1];
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kWatchedSignals) sigaddset(&action.sa_mask, signal_number);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < kWatchedCount; ++i) {
    sigaction(kWatchedSignals[i], &action, &last_resort.previous[i]);
  }
  watching_ = true;
}

int TerminalSession::end_signal() const { return end_signal_seen; }

bool TerminalSession::TakeResize() {
  if (resized == 0) return false;
  resized = 0;
  if (wake_read_fd_ >= 0) {
    char drained[64];
    while (read(wake_read_fd_, drained, sizeof drained) > 0) {
    }
  }
  return true;
}

void TerminalSession::End() {
  if (ended_) return;
  ended_ = true;
  if (watching_) {
    alarm(0);
    for (int i = 0; i < kWatchedCount; ++i) sigaction(kWatchedSignals[i], &last_resort.previous[i], nullptr);
    close(last_resort.wake_write_fd);
    close(wake_read_fd_);
    last_resort.wake_write_fd = -1;
    wake_read_fd_ = -1;
  }
  if (have_modes_) tcsetattr(in_fd_, TCSANOW, &found_);
  ReleaseStderr();
  std::set_terminate(last_resort.previous_terminate);
  last_resort.leave_length = 0;
}

}  // namespace platform
