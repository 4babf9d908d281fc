#include "tests/terminal/pty_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace terminal_test {
namespace {

constexpr int kPatienceMs = 10000;

std::chrono::steady_clock::time_point Deadline() {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
}

int MsLeft(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

PtyProgram::PtyProgram(const std::string& program, const std::string& term,
                       const std::vector<std::string>& env) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  std::string adapter = dir_.File("adapter");
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    unsetenv("COLORTERM");
    unsetenv("XTERM_VERSION");
    unsetenv("GLYPHCRAFT_TRACE");
    setenv("TERM", term.c_str(), 1);
    setenv("GLYPHCRAFT_FRONT", "terminal", 1);
    setenv("GLYPHCRAFT_SOUND", "off", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("GLYPHCRAFT_ADAPTER", adapter.c_str(), 1);
    for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
    if (chdir(dir_.path().c_str()) != 0) _exit(126);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
}

PtyProgram::~PtyProgram() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyProgram::Send(const std::string& bytes) const {
  if (master_ >= 0) (void)!write(master_, bytes.data(), bytes.size());
}

bool PtyProgram::ReadSome(int timeout_ms) {
  pollfd terminal{master_, POLLIN, 0};
  if (poll(&terminal, 1, timeout_ms) <= 0) return true;
  char buffer[4096];
  ssize_t got = read(master_, buffer, sizeof buffer);
  if (got <= 0) return false;  // the program and all it started have closed the terminal
  output_.append(buffer, static_cast<size_t>(got));
  return true;
}

bool PtyProgram::ReadUntil(const std::function<bool(const std::string&)>& done) {
  auto deadline = Deadline();
  while (!done(output_)) {
    if (master_ < 0 || MsLeft(deadline) == 0 || !ReadSome(MsLeft(deadline))) return done(output_);
  }
  return true;
}

std::optional<int> PtyProgram::ReadToEnd() {
  auto deadline = Deadline();
  while (master_ >= 0 && MsLeft(deadline) > 0 && ReadSome(MsLeft(deadline))) {
  }
  int status = 0;
  while (MsLeft(deadline) > 0) {
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      ended_ = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    poll(nullptr, 0, 20);
  }
  return std::nullopt;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace terminal_test
