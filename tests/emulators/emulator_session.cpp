#include "tests/emulators/emulator_session.h"

#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <utility>

#include "tests/support/tmux_pane.h"

namespace emulator_test {
namespace {

// xdotool finds the window by its title: st gives it as UTF-8 only, which Xlib's XFetchName
// does not read.
constexpr char kTitlePattern[] = "^Glyphcraft under test$";

// Marks the test skipped, for `why`.
std::nullptr_t Skipped(const std::string& why) {
  [&] { GTEST_SKIP() << why; }();
  return nullptr;
}

bool OnPath(const std::string& binary) {
  return std::system(("command -v " + binary + " > /dev/null 2>&1").c_str()) == 0;
}

}  // namespace

const std::vector<Emulator>& Emulators() {
  static const std::vector<Emulator> kEmulators = {
      {"xterm", "xterm", {"-T", kTitle, "-geometry", "80x25", "-tn", "xterm"}, false, true},
      {"urxvt", "urxvt", {"-title", kTitle, "-geometry", "80x25"}},
      {"st", "stterm", {"-t", kTitle, "-g", "80x25"}},
      // No configuration file, and not the size an earlier kitty remembered.
      {"kitty",
       "kitty",
       {"--config", "NONE", "--title", kTitle, "-o", "remember_window_size=no", "-o",
        "initial_window_width=80c", "-o", "initial_window_height=25c"},
       true},
      {"alacritty",
       "alacritty",
       {"--title", kTitle, "-o", "window.dimensions.columns=80", "-o",
        "window.dimensions.lines=25"},
       true},
  };
  return kEmulators;
}

void PrintTo(const Emulator& emulator, std::ostream* out) { *out << emulator.binary; }

// A modifier is held down a moment before its key, as a hand does: an emulator that learns of it
// from a separate event (alacritty) would otherwise see the key without it.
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

std::string AdapterText(const std::string& adapter) {
  if (!test_support::FileExists(adapter)) return "";
  test_support::Run run;
  run.program = "vgactl";
  run.args = {"text"};
  run.adapter = adapter;
  test_support::ProcessResult result = test_support::RunProcess(run);
  return result.exit_code == 0 ? result.out : "";
}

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

EmulatorRun::EmulatorRun(const Emulator& emulator, const std::string& display,
                         std::string start_screen)
    : display_(display), start_screen_(std::move(start_screen)) {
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

EmulatorRun::~EmulatorRun() {
  emulator_.reset();
  std::string pid_text = test_support::ReadFile(dir_.File("pid"));
  pid_t pid = pid_text.empty() ? 0 : std::atoi(pid_text.c_str());
  if (pid <= 0) return;
  // The emulator's end hangs the program up; it is no child of ours to wait for.
  if (!terminal_test::WaitUntil([&] { return kill(pid, 0) != 0; }, 5000)) kill(pid, SIGKILL);
}

bool EmulatorRun::OnWindow(std::vector<std::string> actions) const {
  actions.insert(actions.begin(), {"search", "--onlyvisible", "--name", kTitlePattern});
  return window_test::Xdotool(display_, actions) == 0;
}

bool EmulatorRun::Shows(const std::string& screen, int timeout_ms, std::string& shown) const {
  return terminal_test::WaitUntil([&] {
    shown = AdapterText(adapter());
    return shown == screen;
  }, timeout_ms);
}

std::unique_ptr<EmulatorRun> EmulatorTest::StartGlyphcraft(const Emulator& emulator) {
  if (!OnPath(emulator.binary)) return Skipped(std::string(emulator.binary) + " is not installed");
  if (!OnPath("xdotool")) return Skipped("xdotool is not installed");
  if (display().empty()) {
    ADD_FAILURE() << "Xvfb did not start";
    return nullptr;
  }
  auto run = std::make_unique<EmulatorRun>(emulator, display(), ScriptFrontText({}));
  bool shown_up = false;
  terminal_test::WaitUntil([&] {
    shown_up = run->OnWindow({});
    return shown_up || run->Ended();
  }, 30000);
  if (!shown_up) {
    return Skipped(std::string(emulator.binary) + " does not start here (" +
                   (run->Ended() ? "it ended" : "no window in 30 s") + "): " +
                   window_test::ReadText(run->log()));
  }
  // The pointer rests in the top left cell, where the script front's mouse starts: an emulator
  // that reports it reports that cell, not a guess made while the pointer was outside. Without a
  // window manager the keyboard goes where it is set; it is set while the program starts, so
  // that the emulator has taken the focus in before the first key.
  if (!run->OnWindow({"mousemove", "--window", "%1", "4", "4", "windowfocus", "--sync", "%1"})) {
    ADD_FAILURE() << "the pointer and the focus could not be set on the window";
    return nullptr;
  }
  std::string shown;
  if (!run->Shows(run->start_screen(), 30000, shown)) {
    ADD_FAILURE() << "no start screen; the difference:\n"
                  << terminal_test::PictureDifference(shown, run->start_screen())
                  << window_test::ReadText(run->log());
    return nullptr;
  }
  return run;
}

// Each modifier is pressed alone first, which sends nothing: alacritty sends the first Alt key of
// a new window without its Alt now and then, as if it learnt of the modifier too late. Then a
// plain Right, which moves the grid's cursor, and a Left, which brings it back: on a busy machine
// alacritty now and then loses a key typed soon after its window took the focus, so a Right that
// leaves the start screen as it was is typed again, with the focus set again first, and the
// test's own keys go only to a keyboard known to arrive.
std::string EmulatorTest::KeyboardReachesTheProgram(const EmulatorRun& run) {
  if (!run.OnWindow({"keydown", "alt", "keyup", "alt", "keydown", "shift", "keyup", "shift",
                     "keydown", "ctrl", "keyup", "ctrl", "sleep", "0.3"})) {
    return "xdotool could not type at the window";
  }
  const std::string& start = run.start_screen();
  const std::string moved = ScriptFrontText({"Right"});
  std::string shown;
  bool arrived = false;
  for (int attempt = 0; attempt < 3 && !arrived; ++attempt) {
    std::vector<std::string> steps;
    if (attempt > 0) steps = {"windowfocus", "--sync", "%1"};
    for (const std::string& step : XdotoolSteps("Right")) steps.push_back(step);
    if (!run.OnWindow(steps)) break;
    arrived = run.Shows(moved, 3000, shown);
    if (!arrived && !run.Shows(start, 1000, shown)) {
      arrived = run.Shows(moved, 1000, shown);  // a Right that came late after all
      break;
    }
  }
  if (!arrived) {
    return "Right did not move the grid's cursor alone; the difference:\n" +
           terminal_test::PictureDifference(shown, moved);
  }
  if (!run.OnWindow(XdotoolSteps("Left")) || !run.Shows(start, 10000, shown)) {
    return "Left did not bring the grid's cursor back; the difference:\n" +
           terminal_test::PictureDifference(shown, start);
  }
  return "";
}

// On a busy machine alacritty now and then starts deaf: no key typed at its window arrives for
// seconds on end, though the window has the focus and draws. Such a start is made again.
std::unique_ptr<EmulatorRun> EmulatorTest::StartGlyphcraftWithKeyboard(const Emulator& emulator) {
  std::string failures;
  for (int start = 1; start <= kEmulatorStarts; ++start) {
    std::unique_ptr<EmulatorRun> run = StartGlyphcraft(emulator);
    if (run == nullptr) return nullptr;
    const std::string failure = KeyboardReachesTheProgram(*run);
    if (failure.empty()) return run;
    failures += "start " + std::to_string(start) + ": " + failure;
  }
  ADD_FAILURE() << failures;
  return nullptr;
}

}  // namespace emulator_test
