#pragma once
// Glyphcraft's terminal front in a real terminal emulator under Xvfb, with the emulator's default
// settings and TERM: the emulators, Glyphcraft run in one, keys typed at it through xdotool, and
// what the program made of them read from its adapter with `vgactl text`.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/window/harness/x_session.h"

namespace emulator_test {

// Between two keystrokes, in xdotool and in the script: longer than the 100 ms after which a lone
// Esc is the Esc key, so that Esc and the key after it are never read as Alt with that key.
inline constexpr int kKeyGapMs = 200;
inline constexpr char kTitle[] = "Glyphcraft under test";

struct Emulator {
  const char* name;
  const char* binary;
  // Before -e: the title its window is found by, and 80x25 cells, which Glyphcraft needs.
  std::vector<std::string> options;
  // It sets COLORTERM=truecolor, so the front gives it the VGA's own colours.
  bool direct_colour = false;
  // It sets XTERM_VERSION (xterm, whose TERM=xterm entry has 8 colours), so the front gives it
  // the nearest of its 256.
  bool xterm_itself = false;
};

// xterm, urxvt, st, kitty and alacritty.
const std::vector<Emulator>& Emulators();
void PrintTo(const Emulator& emulator, std::ostream* out);

// xdotool's steps that type a script key name ("A-KP*"), with the pause after it.
std::vector<std::string> XdotoolSteps(const std::string& script_name);

// What the adapter holds, as `vgactl text` prints it; empty before the program made the adapter.
std::string AdapterText(const std::string& adapter);

// The adapter after the script front was given `keys` on the start screen, with the same pauses.
std::string ScriptFrontText(const std::vector<std::string>& keys);

// An emulator running Glyphcraft in a folder of its own, with its own adapter. At the end the
// emulator is stopped and the program waited for, so that none outlives its folder.
class EmulatorRun {
 public:
  // `start_screen` is what the adapter holds once the program has drawn its start screen.
  EmulatorRun(const Emulator& emulator, const std::string& display, std::string start_screen);
  ~EmulatorRun();
  EmulatorRun(const EmulatorRun&) = delete;
  EmulatorRun& operator=(const EmulatorRun&) = delete;

  std::string adapter() const { return dir_.File("adapter"); }
  std::string log() const { return dir_.File("emulator.log"); }
  const std::string& start_screen() const { return start_screen_; }
  bool Ended() { return emulator_->WaitForExit(0) >= 0; }
  // xdotool on the emulator's window: `actions` after a search that leaves it as %1. False when
  // the window is not on the screen or an action failed.
  bool OnWindow(std::vector<std::string> actions) const;
  // True once the adapter reads as `screen` within `timeout_ms`. The adapter is read while the
  // program runs and may be caught between two writes of a field it redraws: only a read that
  // matches whole counts. `shown` gets the last read.
  bool Shows(const std::string& screen, int timeout_ms, std::string& shown) const;

 private:
  std::string display_;
  std::string start_screen_;
  test_support::TempDir dir_;
  std::unique_ptr<window_test::WindowProcess> emulator_;
};

// One X server for the test program's run; the emulators of its tests show there in turn.
class EmulatorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<window_test::XServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  static const std::string& display() { return server_->display(); }

  // Glyphcraft started in `emulator`, with its start screen drawn, the pointer in its top left
  // cell and the keyboard's focus; none where the test was skipped (the emulator is not
  // installed or does not run here) or failed.
  std::unique_ptr<EmulatorRun> StartGlyphcraft(const Emulator& emulator);
  // StartGlyphcraft, once keys typed at the window are known to reach the program as typed; the
  // start screen is shown again then. None where the test was skipped or failed.
  std::unique_ptr<EmulatorRun> StartGlyphcraftWithKeyboard(const Emulator& emulator);
  // How many times an emulator is started for a test: a start whose window stays deaf or
  // undrawn is made once more.
  static constexpr int kEmulatorStarts = 2;

 private:
  // Empty when keys reach the program; else what went wrong.
  static std::string KeyboardReachesTheProgram(const EmulatorRun& run);

  inline static std::unique_ptr<window_test::XServer> server_;
};

}  // namespace emulator_test
