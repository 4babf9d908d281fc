// Host keys through a real X server into the program: every key of the key table with each
// modifier, the keypad with Num Lock on and off, Alt with keypad digits, Caps Lock and
// characters that only code page 437 has.
#include <filesystem>
#include <map>

#include "platform/internal/devices/key_table.h"
#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

// The X key symbol of each key table name.
const std::map<std::string, std::string> kKeysyms = {
    {"-", "minus"},        {"=", "equal"},         {"[", "bracketleft"}, {"]", "bracketright"},
    {";", "semicolon"},    {"'", "apostrophe"},    {"`", "grave"},       {"\\", "backslash"},
    {",", "comma"},        {".", "period"},        {"/", "slash"},       {"Space", "space"},
    {"Enter", "Return"},   {"Esc", "Escape"},      {"Backspace", "BackSpace"},
    {"Tab", "Tab"},        {"Home", "Home"},       {"Up", "Up"},         {"PgUp", "Prior"},
    {"Left", "Left"},      {"Right", "Right"},     {"End", "End"},       {"Down", "Down"},
    {"PgDn", "Next"},      {"Ins", "Insert"},      {"Del", "Delete"},    {"Break", "Pause"},
    // The keypad keys by their cursor symbols, which need no modifier whatever Num Lock says.
    {"KP7", "KP_Home"},    {"KP8", "KP_Up"},       {"KP9", "KP_Prior"},  {"KP4", "KP_Left"},
    {"KP5", "KP_Begin"},   {"KP6", "KP_Right"},    {"KP1", "KP_End"},    {"KP2", "KP_Down"},
    {"KP3", "KP_Next"},    {"KP0", "KP_Insert"},   {"KP.", "KP_Delete"}, {"KP/", "KP_Divide"},
    {"KP*", "KP_Multiply"}, {"KP-", "KP_Subtract"}, {"KP+", "KP_Add"},   {"KPEnter", "KP_Enter"},
};

std::string Keysym(const std::string& name) {
  auto found = kKeysyms.find(name);
  return found != kKeysyms.end() ? found->second : name;  // letters, digits, F1-F12
}

std::string PairText(platform::KeyPair pair) {
  return "key " + std::to_string(pair.ascii) + " " + std::to_string(pair.scan);
}

bool IsKeypadDigit(const std::string& name) {
  return name.size() == 3 && name.rfind("KP", 0) == 0 && name[2] >= '0' && name[2] <= '9';
}

struct Stroke {
  std::string xdotool;   // what xdotool presses
  std::string expected;  // the pair line, or empty when the key gives nothing
};

// Every key of the table with no modifier, Shift, Ctrl and Alt; keypad keys with Num Lock as
// `num_lock` says, the others only once (with Num Lock off).
std::vector<Stroke> Strokes(bool keypad, bool num_lock) {
  const char* modifiers[4] = {"", "shift+", "ctrl+", "alt+"};
  const platform::Modifier kinds[4] = {platform::Modifier::kNone, platform::Modifier::kShift,
                                       platform::Modifier::kCtrl, platform::Modifier::kAlt};
  std::vector<Stroke> strokes;
  int count = 0;
  const platform::PcKey* keys = platform::PcKeys(count);
  for (int i = 0; i < count; ++i) {
    const std::string name(keys[i].name);
    if ((name.rfind("KP", 0) == 0) != keypad) continue;
    for (int m = 0; m < 4; ++m) {
      Stroke stroke{modifiers[m] + Keysym(name), ""};
      std::optional<platform::KeyPair> pair = platform::KeyPairOf(keys[i], kinds[m], num_lock);
      if (pair) stroke.expected = PairText(*pair);
      // Alt with a keypad digit enters that code, given when Alt goes up.
      if (kinds[m] == platform::Modifier::kAlt && IsKeypadDigit(name) && name[2] != '0') {
        stroke.expected = "key " + std::to_string(name[2] - '0') + " 0";
      }
      strokes.push_back(stroke);
    }
  }
  return strokes;
}

class WindowKeys : public WindowTest {
 protected:
  // Sends `before` and the strokes through xdotool and expects the probe to read exactly the
  // strokes' pairs, in order.
  void ExpectPairs(const std::vector<Stroke>& strokes, const std::vector<std::string>& before = {}) {
    const size_t earlier = Lines("key ").size();
    std::vector<std::string> args = {"key", "--delay", "4"};
    args.insert(args.end(), before.begin(), before.end());
    std::vector<std::string> expected;
    for (const Stroke& stroke : strokes) {
      args.push_back(stroke.xdotool);
      if (!stroke.expected.empty()) expected.push_back(stroke.expected);
    }
    ASSERT_EQ(Xdotool(display(), args), 0);
    ExpectNewLines(earlier, expected, strokes);
  }

  void ExpectNewLines(size_t earlier, const std::vector<std::string>& expected,
                      const std::vector<Stroke>& strokes = {}) {
    Eventually([&] { return Lines("key ").size() >= earlier + expected.size(); }, 20000);
    std::vector<std::string> got = Lines("key ");
    got.erase(got.begin(), got.begin() + static_cast<long>(std::min(earlier, got.size())));
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0, stroke = 0; i < expected.size(); ++i, ++stroke) {
      while (stroke < strokes.size() && strokes[stroke].expected.empty()) ++stroke;
      EXPECT_EQ(got[i], expected[i])
          << (stroke < strokes.size() ? "after xdotool key " + strokes[stroke].xdotool : "");
    }
  }
};

TEST_F(WindowKeys, EveryKeyOfTheTableGivesItsBiosPairWithEachModifier) {
  ASSERT_NE(StartProbe(), 0u);
  ExpectPairs(Strokes(false, false));
}

TEST_F(WindowKeys, KeypadGivesDigitsWithNumLockAndCursorKeysWithout) {
  ASSERT_NE(StartProbe(), 0u);
  ExpectPairs(Strokes(true, false));
  ExpectPairs(Strokes(true, true), {"Num_Lock"});
  ExpectPairs(Strokes(true, false), {"Num_Lock"});
}

TEST_F(WindowKeys, CapsLockAltCodesAndCodePage437Characters) {
  ASSERT_NE(StartProbe(), 0u);
  size_t earlier = Lines("key ").size();
  // Caps Lock swaps the cases of letters only; Alt and the keypad digits 1 3 0 enter 130 (é),
  // given when Alt goes up.
  ASSERT_EQ(Xdotool(display(), {"key", "--delay", "4", "Caps_Lock", "a", "shift+a", "1",
                                "Caps_Lock", "a"}),
            0);
  ASSERT_EQ(Xdotool(display(), {"keydown", "alt", "key", "KP_End", "KP_Next", "KP_Insert",
                                "keyup", "alt"}),
            0);
  ExpectNewLines(earlier, {"key 65 30", "key 97 30", "key 49 2", "key 97 30", "key 130 0"});
}

TEST_F(WindowKeys, TheHostLayoutTypesTheCharactersOnItsKeys) {
  ASSERT_NE(StartProbe(), 0u);
  size_t earlier = Lines("key ").size();
  // On the French layout é has a key of its own, a sits where the US keyboard has q, and
  // Shift with the key of & types 1.
  ASSERT_EQ(RunToEnd("setxkbmap", {"fr"}, {{"DISPLAY", display()}}), 0);
  ASSERT_EQ(Xdotool(display(), {"key", "--delay", "4", "eacute", "a", "ctrl+a", "alt+a",
                                "shift+ampersand"}),
            0);
  ExpectNewLines(earlier, {"key 130 0", "key 97 30", "key 1 30", "key 0 30", "key 49 2"});
}

TEST_F(WindowKeys, AHeldKeyRepeats) {
  server().SetAutoRepeat(true);
  ASSERT_NE(StartProbe(), 0u);
  ASSERT_EQ(Xdotool(display(), {"keydown", "Right", "sleep", "2", "keyup", "Right"}), 0);
  // The repeats are all sent by now; a busy machine may take its time to read them.
  Eventually([&] { return Lines("key ").size() >= 5; }, 30000);
  std::vector<std::string> got = Lines("key ");
  EXPECT_GE(got.size(), 5u) << "the X server repeats a held key after its delay";
  for (const std::string& line : got) EXPECT_EQ(line, "key 0 77");
}

}  // namespace
}  // namespace window_test
