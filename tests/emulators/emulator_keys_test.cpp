// The keys typed in each emulator are read as the script front reads them: the adapter holds what
// the script front's adapter holds after the same keys.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/emulators/emulator_session.h"
#include "tests/support/tmux_pane.h"

namespace {

using emulator_test::Emulator;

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
    {"AltArrowsRollThePattern",
     {"Space", "A-Up", "A-Left", "A-Down", "A-Down", "A-Right", "A-Right"}},
    {"CtrlZUndoesAndCtrlYRedoes", {"Space", "Right", "Space", "C-z", "C-z", "C-y"}},
    {"DelAndInsInTheSaveField", {"F2", "Right", "Del", "Ins", "X"}},
    {"ShiftHomeAndShiftEndMoveDiagonally", {"S-End", "Space", "S-Home", "S-Home", "Space"}},
    {"KeypadEnterAnswersTheQuitDialog", {"F10", "KPEnter"}},
    {"KeypadEnterTakesTheSaveField", {"F2", "C-y", "A", "b", "KPEnter"}},
    // A terminal sends Alt+Esc as Esc twice, and most send Alt with the keypad's * as Alt+*.
    {"AltEscIsReadAsEscTwice", {"A-Esc", "Space"}, {"Esc", "Esc", "Space"}},
    {"AltKeypadStarEndsDrawWhereToldApart",
     {"d", "Right", "A-KP*", "Right"},
     {"d", "Right", "A-*", "Right"},
     {"xterm", "urxvt"}},
};

void PrintTo(const KeyCase& key_case, std::ostream* out) {
  for (const std::string& key : key_case.keys) *out << key << ' ';
}

// The last line of a dump before the mouse line: "cursor C R visible".
std::string CursorLine(const std::string& text) {
  size_t at = text.find("\ncursor ");
  return at == std::string::npos ? "" : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

class EmulatorKeys : public emulator_test::EmulatorTest,
                     public ::testing::WithParamInterface<std::tuple<Emulator, KeyCase>> {};

TEST_P(EmulatorKeys, AreReadAsTheScriptFrontReadsThem) {
  const auto& [emulator, key_case] = GetParam();
  std::string expected = emulator_test::ScriptFrontText(key_case.KeysRead(emulator));
  ASSERT_FALSE(expected.empty());
  std::unique_ptr<emulator_test::EmulatorRun> run = StartGlyphcraftWithKeyboard(emulator);
  if (run == nullptr) return;

  std::vector<std::string> xdotool;
  for (const std::string& key : key_case.keys) {
    std::vector<std::string> steps = emulator_test::XdotoolSteps(key);
    xdotool.insert(xdotool.end(), steps.begin(), steps.end());
  }
  // The last key may end the program, and the emulator with it, while xdotool still sends that
  // key's release to the window.
  ASSERT_TRUE(run->OnWindow(xdotool) ||
              terminal_test::WaitUntil([&] { return run->Ended(); }, 5000));

  std::string shown;
  run->Shows(expected, 10000, shown);
  std::string difference = terminal_test::PictureDifference(shown, expected);
  EXPECT_TRUE(difference.empty()) << difference;
  EXPECT_EQ(CursorLine(shown), CursorLine(expected));
}

INSTANTIATE_TEST_SUITE_P(
    InTerminalEmulators, EmulatorKeys,
    ::testing::Combine(::testing::ValuesIn(emulator_test::Emulators()),
                       ::testing::ValuesIn(kCases)),
    [](const ::testing::TestParamInfo<EmulatorKeys::ParamType>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
