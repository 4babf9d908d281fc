#pragma once
// The emulated PC of the console tests, booted with the programs of the build: busybox's shell on
// the serial line, Glyphcraft, RAMGLYPH and kbd's setfont in /bin, the linux terminfo entry, a
// user named user besides root, and the test's own files. A test whose PC cannot be had is skipped with the reason.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/console/console_screen.h"
#include "tests/console/guest_boot.h"
#include "tests/console/guest_machine.h"
#include "tests/support/test_support.h"

namespace console_test {

// The text that /show writes on the console, row by row from the top left: every printable
// ASCII character, then line-drawing, block and accented characters, the rest blank.
const std::vector<std::u32string>& ShownText();

class ConsoleGuest {
 public:
  // `files`: guest path and content.
  explicit ConsoleGuest(std::vector<std::pair<std::string, std::string>> files = {});

  // Boots the PC; `why_not` tells what is missing when it cannot be had, or what failed.
  enum class Boot { kBooted, kUnavailable, kFailed };
  Boot Start(std::string& why_not);
  GuestMachine& machine() { return *machine_; }
  const test_support::TempDir& dir() const { return dir_; }

  // The screen once `matches` holds for it, or the last one seen when it has not held for
  // `give_up_s` seconds; kept for a person to look at as build/tests/console-screens/NAME.ppm.
  template <typename Predicate>
  Picture ScreenWhen(const std::string& name, Predicate matches, int give_up_s = 30);

 private:
  void Keep(const Picture& picture, const std::string& name) const;

  test_support::TempDir dir_;
  std::vector<std::pair<std::string, std::string>> files_;
  std::unique_ptr<GuestMachine> machine_;
};

template <typename Predicate>
Picture ConsoleGuest::ScreenWhen(const std::string& name, Predicate matches, int give_up_s) {
  Picture screen;
  // Five looks a second: a dump takes QEMU some milliseconds.
  for (int look = 0; look < 5 * give_up_s; ++look) {
    screen = machine_->Screen();
    if (screen.width > 0 && matches(screen)) break;
    usleep(200000);
  }
  Keep(screen, name);
  return screen;
}

}  // namespace console_test

// Boots `guest`, or skips the test where QEMU, busybox-static or the kernel cannot be had.
#define CONSOLE_GUEST_START(guest)                                                    \
  do {                                                                                \
    std::string why_not_;                                                             \
    switch ((guest).Start(why_not_)) {                                                \
      case ::console_test::ConsoleGuest::Boot::kUnavailable: GTEST_SKIP() << why_not_; \
      case ::console_test::ConsoleGuest::Boot::kFailed: FAIL() << why_not_;           \
      case ::console_test::ConsoleGuest::Boot::kBooted: break;                        \
    }                                                                                 \
  } while (false)
