#pragma once
// The emulated PC of the console tests, booted with the programs of the build: busybox's shell on
// the serial line, Glyphcraft, RAMGLYPH and kbd's setfont in /bin, the linux terminfo entry, a
// user named user besides root, and the test's own files. A test whose PC cannot be had is skipped with the reason.
#include <functional>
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

  // The screen as it is now, and once `matches` holds for it or, when it has not held for
  // `give_up_s` seconds, the last one seen; each kept for a person to look at as
  // build/tests/console-screens/NAME.ppm.
  Picture Screen(const std::string& name);
  Picture ScreenWhen(const std::string& name, const std::function<bool(const Picture&)>& matches,
                     int give_up_s = 30);

 private:
  void Keep(const Picture& picture, const std::string& name) const;

  test_support::TempDir dir_;
  std::vector<std::pair<std::string, std::string>> files_;
  std::unique_ptr<GuestMachine> machine_;
};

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
