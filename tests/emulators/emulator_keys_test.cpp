// Glyphcraft's terminal front in real terminal emulators under Xvfb, each with its default
// settings and TERM: keys typed through xdotool, and what the program made of them read from the
// adapter with `vgactl text`, against the script front given the same keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/terminal/tmux_pane.h"
#include "tests/window/harness/x_session.h"

namespace {

constexpr char kTitle[] = "Glyphcraft under test";
// xdotool finds the window by its title: st gives it as UTF-8 only, which Xlib's XFetchName
// does not read.
constexpr char kTitlePattern[] = "^Glyphcraft under test$";
// Between two keystrokes, in xdotool and in the script: longer than the 100 ms after which a lone
// Esc is the Esc key, so that Esc and the key after it are never read as Alt with that key.
constexpr int kKeyGapMs = 200;

struct Emulator {
  const char* name;
  const char* binary;
  // Before -e: the title its window is found by, and 80x25 cells, which Glyphcraft needs.
  std::vector<std::string> options;
};

const Emulator kEmulators[] = {
    {"xterm", "xterm", {"-T", kTitle, "-geometry", "80x25"}},
    {"urxvt", "urxvt", {"-title", kTitle, "-geometry", "80x25"}},
    {"st", "stterm", {"-t", kTitle, "-g", "80x25"}},
    // No configuration file, and not the size an earlier kitty remembered.
    {"kitty",
     "kitty",
     {"--config", "NONE", "--title", kTitle, "-o", "remember_window_size=no", "-o",
      "initial_window_width=80c", "-o", "initial_window_height=25c"}},
    {"alacritty",
     "alacritty",
     {"--title", kTitle, "-o", "window.dimensions.columns=80", "-o", "window.dimensions.lines=25"}},
};

struct KeyCase {
  const char* name;
  std::vector<std::string> keys;  // the script front's key names
  // Keys that terminals send as other keys, as the README tells: what they arrive as, in the
  // script front's names, except in the emulators named last, which send them as such.
  std::vector<std::string> arrive_as = {};
  std::vector<std::string> sent_apart_by = {};

  // The keys the program reads in `emulator`.
  const std::vector<std::string>& KeysRead(const Emulator& emulator) const {
    if (arrive_as.empty()) return keys;
    for (const std::string& name : sent_apart_by) {
      if (name == emulator.name) return keys;
    }
    return arrive_as;
  }
};

const KeyCase kCases[] = {
    {"PlainKeys",
     {"d", "Right", "Right", "Down", "Space", "6", "F2", "A", "b", "1", "Left", "Backspace"}},
    {"AltLettersAndDigitsTypeNothingInTheSaveField", {"F2", "A-m", "A-a", "A-1", "X"}},
    {"AltMCommaPeriodAndSlashEndDraw",
     {"d", "Right", "A-m", "Right", "d", "Right", "A-,", "Right", "d", "Right", "A-.", "Right",
      "d", "Right", "A-/", "Right"}},
    {"AltF10AndAltArrowsAreTheirOwnKeys", {"A-F10", "A-Up", "A-Left", "Space"}},
    {"AltDownKeepsTheSaveField", {"F2", "A-Down", "X"}},
    {"DelAndInsInTheSaveField", {"F2", "Right", "Del", "Ins", "X"}},
    {"ShiftHomeAndShiftEndMoveDiagonally", {"S-End", "Space", "S-Home", "S-Home", "Space"}},
    {"KeypadEnterAnswersTheQuitDialog", {"F10", "KPEnter"}},
    {"KeypadEnterTakesTheSaveField", {"F2", "C-y", "A", "b", "KPEnter"}},
    // A terminal sends Alt+Esc as Esc twice, and most send Alt with the keypad's * as Alt+*.
    {"AltEscActsAsEnd", {"A-Esc", "Space"}, {"Esc", "Esc", "Space"}},
    {"AltKeypadStarEndsDraw",
     {"d", "Right", "A-KP*", "Right"},
     {"d", "Right", "A-*", "Right"},
     {"xterm", "urxvt"}},
};

void PrintTo(const Emulator& emulator, std::ostream* out) { *out << emulator.binary; }

void PrintTo(const KeyCase& key_case, std::ostream* out) {
  for (const std::string& key : key_case.keys) *out << key << ' ';
}

// xdotool's steps for a script key name, and the pause after it. A modifier is held down a moment
// before its key, as a hand does: an emulator that learns of it from a separate event (alacritty)
// would otherwise see the key without it.
std::vector<std::string> XdotoolSteps(const std::string& script_name) {
  static const std::pair<const char*, const char*> kModifiers[] = {
      {"S-", "shift"}, {"C-", "ctrl"}, {"A-", "alt"}};
  static const std::pair<const char*, const char*> kNames[] = {
      {"Enter", "Return"},     {"Esc", "Escape"},       {"Space", "space"},
      {"Backspace", "BackSpace"}, {"Ins", "Insert"},    {"Del", "Delete"},
      {"PgUp", "Prior"},       {"PgDn", "Next"},        {"KPEnter", "KP_Enter"},
      {"KP*", "KP_Multiply"},  {",", "comma"},          {".", "period"},
      {"/", "slash"}};
  std::string key = script_name;
  std::vector<std::string> modifiers;
  for (bool found = true; found && key.size() > 2;) {
    found = false;
    for (const auto& [prefix, x_name] : kModifiers) {
      if (key.rfind(prefix, 0) == 0) {
        modifiers.push_back(x_name);
        key.erase(0, 2);
        found = true;
      }
    }
  }
  for (const auto& [name, x_name] : kNames) {
    if (key == name) key = x_name;
  }
  std::vector<std::string> steps;
  for (const std::string& modifier : modifiers) steps.insert(steps.end(), {"keydown", modifier});
  if (!modifiers.empty()) steps.insert(steps.end(), {"sleep", "0.05"});
  steps.insert(steps.end(), {"key", key});
  for (const std::string& modifier : modifiers) steps.insert(steps.end(), {"keyup", modifier});
  steps.insert(steps.end(), {"sleep", std::to_string(kKeyGapMs / 1000.0)});
  return steps;
}

// What the adapter holds, as `vgactl text` prints it; empty before the program made the adapter.
std::string AdapterText(const std::string& adapter) {
  if (!test_support::FileExists(adapter)) return "";
  test_support::Run run;
  run.program = "vgactl";
  run.args = {"text"};
  run.adapter = adapter;
  test_support::ProcessResult result = test_support::RunProcess(run);
  return result.exit_code == 0 ? result.out : "";
}

// The adapter after the script front was given `keys` on the start screen, with the same pauses.
std::string ScriptFrontText(const std::vector<std::string>& keys) {
  test_support::TempDir dir;
  std::string script = "wait 500\n";
  for (const std::string& key : keys) {
    script += "key " + key + "\nwait " + std::to_string(kKeyGapMs) + "\n";
  }
  test_support::Run run;
  run.program = "glyphcraft";
  run.cwd = dir.path();
  run.adapter = dir.File("adapter");
  run.script = script + "wait 1000\n";
  run.env = {{"GLYPHCRAFT_SOUND", "off"}};
  test_support::RunProcess(run);
  return AdapterText(run.adapter);
}

bool OnPath(const std::string& binary) {
  return std::system(("command -v " + binary + " > /dev/null 2>&1").c_str()) == 0;
}

// The last line of a dump before the mouse line: "cursor C R visible".
std::string CursorLine(const std::string& text) {
  size_t at = text.find("\ncursor ");
  return at == std::string::npos ? "" : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// An emulator running Glyphcraft in a folder of its own, with its own adapter. At the end the
// emulator is stopped and the program waited for, so that none outlives its folder.
class EmulatorRun {
 public:
  EmulatorRun(const Emulator& emulator, const std::string& display) {
    // The emulator's own home and XDG folders, so that no configuration of the user's counts,
    // and no COLORTERM but the one the emulator sets itself.
    std::vector<std::string> args = {"-u", "COLORTERM", "-u", "XDG_CONFIG_DIRS",
                                     "HOME=" + dir_.path(),
                                     "XDG_CONFIG_HOME=" + dir_.File("config"),
                                     "XDG_CACHE_HOME=" + dir_.File("cache"),
                                     "XDG_DATA_HOME=" + dir_.File("data"),
                                     "LC_ALL=C.UTF-8",
                                     // kitty and alacritty draw with GL; Xvfb has Mesa's only.
                                     "LIBGL_ALWAYS_SOFTWARE=1",
                                     emulator.binary};
    args.insert(args.end(), emulator.options.begin(), emulator.options.end());
    // The program's process id is kept, to wait for its end.
    args.insert(args.end(), {"-e", "sh", "-c", "echo $$ > \"$1\" && cd \"$2\" && exec \"$3\"",
                             "sh", dir_.File("pid"), dir_.path(),
                             test_support::ProgramPath("glyphcraft")});
    emulator_ = std::make_unique<window_test::WindowProcess>(
        "env", args, display, adapter(), log(),
        window_test::Settings{{"GLYPHCRAFT_FRONT", "terminal"}});
  }

  ~EmulatorRun() {
    emulator_.reset();
    std::string pid_text = test_support::ReadFile(dir_.File("pid"));
    pid_t pid = pid_text.empty() ? 0 : std::atoi(pid_text.c_str());
    if (pid <= 0) return;
    // The emulator's end hangs the program up; it is no child of ours to wait for.
    if (!terminal_test::WaitUntil([&] { return kill(pid, 0) != 0; }, 5000)) kill(pid, SIGKILL);
  }

  EmulatorRun(const EmulatorRun&) = delete;
  EmulatorRun& operator=(const EmulatorRun&) = delete;

  std::string adapter() const { return dir_.File("adapter"); }
  std::string log() const { return dir_.File("emulator.log"); }
  bool Ended() { return emulator_->WaitForExit(0) >= 0; }

 private:
  test_support::TempDir dir_;
  std::unique_ptr<window_test::WindowProcess> emulator_;
};

class EmulatorKeys : public ::testing::TestWithParam<std::tuple<Emulator, KeyCase>> {
 protected:
  // One X server for the test program's run; every emulator of it shows there in turn.
  static void SetUpTestSuite() { server_ = std::make_unique<window_test::XServer>(); }
  static void TearDownTestSuite() { server_.reset(); }

  static std::unique_ptr<window_test::XServer> server_;
};

std::unique_ptr<window_test::XServer> EmulatorKeys::server_;

TEST_P(EmulatorKeys, AreReadAsTheScriptFrontReadsThem) {
  const auto& [emulator, key_case] = GetParam();
  if (!OnPath(emulator.binary)) GTEST_SKIP() << emulator.binary << " is not installed";
  if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  const std::string& display = server_->display();
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";

  std::string start = ScriptFrontText({});
  std::string expected = ScriptFrontText(key_case.KeysRead(emulator));
  ASSERT_FALSE(start.empty());
  ASSERT_FALSE(expected.empty());

  EmulatorRun run(emulator, display);
  // xdotool on the emulator's window: `actions` after a search that leaves it as %1.
  auto on_window = [&](std::vector<std::string> actions) {
    actions.insert(actions.begin(), {"search", "--onlyvisible", "--name", kTitlePattern});
    return window_test::Xdotool(display, actions) == 0;
  };
  bool shown_up = false;
  terminal_test::WaitUntil([&] {
    shown_up = on_window({});
    return shown_up || run.Ended();
  }, 30000);
  if (!shown_up) {
    GTEST_SKIP() << emulator.binary << " does not start here (no window in 30 s): "
                 << window_test::ReadText(run.log());
  }

  // The pointer rests in the top left cell, where the script front's mouse starts: an emulator
  // that reports it reports that cell, not a guess made while the pointer was outside. Without a
  // window manager the keyboard goes where it is set; it is set while the program starts, so
  // that the emulator has taken the focus in before the first key.
  ASSERT_TRUE(on_window({"mousemove", "--window", "%1", "4", "4", "windowfocus", "--sync", "%1"}));
  std::string shown;
  bool started = terminal_test::WaitUntil([&] {
    shown = AdapterText(run.adapter());
    return shown == start;
  }, 30000);
  ASSERT_TRUE(started) << "no start screen; the difference:\n"
                       << terminal_test::PictureDifference(shown, start)
                       << window_test::ReadText(run.log());

  // Each modifier pressed alone first, which sends nothing: alacritty sends the first Alt key
  // of a new window without its Alt now and then, as if it learnt of the modifier too late.
  std::vector<std::string> xdotool = {"keydown", "alt",   "keyup",   "alt",  "keydown", "shift",
                                      "keyup",   "shift", "keydown", "ctrl", "keyup",   "ctrl"};
  for (const std::string& key : key_case.keys) {
    std::vector<std::string> steps = XdotoolSteps(key);
    xdotool.insert(xdotool.end(), steps.begin(), steps.end());
  }
  ASSERT_EQ(window_test::Xdotool(display, xdotool), 0);

  terminal_test::WaitUntil([&] {
    shown = AdapterText(run.adapter());
    return shown == expected;
  }, 10000);
  std::string difference = terminal_test::PictureDifference(shown, expected);
  EXPECT_TRUE(difference.empty()) << difference;
  EXPECT_EQ(CursorLine(shown), CursorLine(expected));
}

INSTANTIATE_TEST_SUITE_P(
    InTerminalEmulators, EmulatorKeys,
    ::testing::Combine(::testing::ValuesIn(kEmulators), ::testing::ValuesIn(kCases)),
    [](const ::testing::TestParamInfo<EmulatorKeys::ParamType>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
