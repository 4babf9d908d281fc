#include "platform/fronts/terminal_front.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/fronts/terminal_screen.h"
#include "platform/fronts/terminal_session.h"
#include "platform/internal/machine.h"

namespace platform {
namespace {

// alacritty sends the keypad's Enter as a line feed; its TERM says so, and where its terminfo
// entry is missing it still names itself in its own settings.
bool SendsKeypadEnterAsLineFeed() {
  const char* term = std::getenv("TERM");
  return (term != nullptr && std::string_view(term).starts_with("alacritty")) ||
         std::getenv("ALACRITTY_WINDOW_ID") != nullptr;
}

}  // namespace

TerminalFront::TerminalFront(Machine& machine, std::unique_ptr<HostSound> sound)
    : SoundingFront(std::move(sound)), machine_(machine) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw FrontError{"the terminal front needs standard input and output to be a terminal", 1};
  }
  session_ = std::make_unique<TerminalSession>(STDIN_FILENO, STDOUT_FILENO);
  screen_ = std::make_unique<TerminalScreen>();
  if (SendsKeypadEnterAsLineFeed()) input_.TakeLineFeedAsEnter();
  session_->MakeRaw();
  session_->WatchSignals(screen_->leave_bytes());
  TakeSize();
  adapter_wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (adapter_wake_fd_ >= 0) {
    watch_ = std::make_unique<AdapterWatch>(machine_.adapter(), [fd = adapter_wake_fd_] {
      const uint64_t one = 1;
      (void)!write(fd, &one, sizeof one);
    });
  }
}

TerminalFront::~TerminalFront() {
  Finish();
  watch_.reset();
  if (adapter_wake_fd_ >= 0) close(adapter_wake_fd_);
}

int TerminalFront::TerminalFd() const { return STDOUT_FILENO; }

void TerminalFront::Poll() {
  CheckSignals();
  // The program polls on every key test and mouse query: the terminal is asked once a
  // millisecond at most.
  uint64_t now = NowMs();
  if (now != input_checked_ms_) {
    input_checked_ms_ = now;
    if (TakeInput()) empty_polls_ = 0;
  }
  Present();
}

void TerminalFront::PollFoundNothing() {
  // A program that keeps polling without ever waiting lets a millisecond pass with each poll
  // after the first few, as on the script front, and so never keeps a processor busy.
  if (++empty_polls_ >= front_pacing::kEmptyPollsBeforeSleep) Sleep(1);
}

// Every key and mouse report ends the wait: the program would only poll again and find nothing,
// so it sleeps until input comes, however long. Input that one of its polls took in since the last
// wait ends this one at once: the program may have drawn before it came (a status line showing a
// button it then found released) and looks again.
void TerminalFront::WaitForInput(uint32_t) {
  empty_polls_ = 0;
  for (;;) {
    CheckSignals();
    TakeInput();
    Present();
    if (input_since_wait_) break;
    Sleep(front_pacing::kAdapterLookMs);
  }
  input_since_wait_ = false;
}

void TerminalFront::Delay(uint32_t ms) {
  empty_polls_ = 0;
  uint64_t deadline = NowMs() + ms;
  for (;;) {
    CheckSignals();
    TakeInput();
    Present();
    uint64_t now = NowMs();
    if (now >= deadline) return;
    Sleep(std::min<uint64_t>(deadline - now, front_pacing::kAdapterLookMs));
  }
}

void TerminalFront::Finish() {
  if (finished_) return;
  finished_ = true;
  EndSound();
  screen_->Stop();
  session_->End();
  WriteHostText(host_text_);
}

void TerminalFront::CheckSignals() {
  if (int signal_number = session_->end_signal(); signal_number != 0) {
    throw ProcessExit{128 + signal_number};
  }
  if (session_->TakeResize()) TakeSize();
}

void TerminalFront::TakeSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    size.ws_col = kScreenColumns;
    size.ws_row = kScreenRows;
  }
  screen_->Resize(size.ws_col, size.ws_row);
  shown_.Lose();
}

bool TerminalFront::TakeInput() {
  // A button state held back so that the program could see the one before it.
  bool delivered = mouse_feed_.Apply(machine_.mouse(), NowMs());
  // Bounded, so that a flood of mouse reports cannot keep the program from running.
  for (int reads = 0; reads < 16; ++reads) {
    pollfd terminal{STDIN_FILENO, POLLIN, 0};
    if (poll(&terminal, 1, 0) <= 0) break;
    char buffer[4096];
    ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // End of input from a terminal: it has hung up.
    if (got <= 0) throw ProcessExit{128 + SIGHUP};
    events_.clear();
    input_.Feed(std::string_view(buffer, static_cast<size_t>(got)), events_);
    for (const TerminalEvent& event : events_) Deliver(event, delivered);
    if (!input_.Undecided()) {
      undecided_ = false;
    } else if (!undecided_) {
      undecided_ = true;
      undecided_since_ms_ = NowMs();
    }
  }
  if (undecided_ && NowMs() - undecided_since_ms_ >= TerminalInput::kEscapeTimeoutMs) {
    events_.clear();
    input_.Expire(events_);
    for (const TerminalEvent& event : events_) Deliver(event, delivered);
    undecided_ = false;
  }
  if (delivered) input_since_wait_ = true;
  return delivered;
}

void TerminalFront::Deliver(const TerminalEvent& event, bool& delivered) {
  // While the terminal is too small the user sees no picture: what is typed then is not meant
  // for the program.
  if (!screen_->fits()) return;
  if (event.kind == TerminalEvent::Kind::kKey) {
    machine_.keyboard().Push(event.key);
    delivered = true;
    return;
  }
  mouse_feed_.Take((std::clamp(event.column, 1, kScreenColumns) - 1) * 8,
                   (std::clamp(event.row, 1, kScreenRows) - 1) * 8, event.buttons);
  if (mouse_feed_.Apply(machine_.mouse(), NowMs())) delivered = true;
}

void TerminalFront::Present() {
  if (!screen_->fits()) return;
  // A terminal blinks the cells itself: the frame stays in the phase where they show.
  if (!shown_.Look(machine_.adapter(), &machine_.mouse(), NowMs(), true)) return;
  screen_->Draw(shown_.next(), shown_.ChangedCells());
  shown_.MarkShown();
}

void TerminalFront::Sleep(uint64_t timeout_ms) {
  if (undecided_) {
    uint64_t waited = NowMs() - undecided_since_ms_;
    uint64_t left = waited >= TerminalInput::kEscapeTimeoutMs
                        ? 0
                        : TerminalInput::kEscapeTimeoutMs - waited;
    timeout_ms = std::min(timeout_ms, left);
  }
  const uint64_t now = NowMs(), mouse_due = mouse_feed_.NextDueMs();
  timeout_ms = std::min(timeout_ms, mouse_due > now ? mouse_due - now : 0);
  // While the terminal is too small nothing is looked at: any write then is no news.
  if (watch_) {
    watch_->Arm(screen_->fits() ? shown_.looked_generation() : machine_.adapter().generation());
  }
  pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0},
                   {session_->wake_fd(), POLLIN, 0},
                   {adapter_wake_fd_, POLLIN, 0}};
  poll(fds, adapter_wake_fd_ >= 0 ? 3 : 2, static_cast<int>(std::min<uint64_t>(timeout_ms, 60000)));
  uint64_t wakes = 0;
  if (fds[2].revents & POLLIN) (void)!read(adapter_wake_fd_, &wakes, sizeof wakes);
}

}  // namespace platform
