#include "tests/hardening/soak_walk.h"

#include <array>
#include <string_view>

#include "platform/internal/devices/key_table.h"

namespace soak {
namespace {

constexpr char kBackslash = '\\';

// The keys with a command on the main screen or in a dialog, so that the walk edits, moves and
// selects much more often than a uniform choice among some 300 names would.
constexpr std::array<std::string_view, 26> kCommandKeys = {
    "2",    "4",  "6",  "8",    "Tab",   "S-Tab", "Up", "Down", "Left",
    "Right", "Home", "End", "PgUp", "PgDn", "Space", "d",  "e",    "c",
    "p",    "f",  "r",  "s",    "Backspace", "Del", "C-y", "Ins",
};
// F10 and Enter end a walk in the quit dialog, so F10 comes less often than the others.
constexpr std::array<std::string_view, 9> kDialogKeys = {"F2", "F3", "F5", "F6", "F2",
                                                         "F3", "F5", "F6", "F10"};
constexpr std::array<std::string_view, 5> kAnswers = {"y", "n", "a", "Y", "N"};

// The parts of the screen worth clicking: the grid, the table and the buttons (as a cell of
// each); the rest of the screen is reached by the plain random cell.
struct Area {
  int left, top, right, bottom;
};
constexpr std::array<Area, 3> kAreas = {{{2, 2, 17, 17}, {32, 2, 78, 3}, {34, 4, 79, 24}}};

}  // namespace

const std::vector<std::string>& EveryKeyName() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    int count = 0;
    const platform::PcKey* keys = platform::PcKeys(count);
    for (int i = 0; i < count; ++i) {
      for (std::string_view prefix : {"", "S-", "C-", "A-"}) {
        std::string name = std::string(prefix) + std::string(keys[i].name);
        std::optional<platform::KeyPair> pair = platform::KeyPairForName(name);
        if (pair && pair->ascii != kBackslash) all.push_back(name);
      }
    }
    return all;
  }();
  return names;
}

Walk::Walk(uint64_t seed, std::vector<std::string> names) : random_(seed), names_(std::move(names)) {}

Event Walk::Next() {
  uint32_t roll = Below(100);
  if (roll < 28) {
    const std::vector<std::string>& every = EveryKeyName();
    return Key(every[Below(static_cast<uint32_t>(every.size()))]);
  }
  if (roll < 50) return Key(std::string(kCommandKeys[Below(kCommandKeys.size())]));
  if (roll < 56) return Key(std::string(kDialogKeys[Below(kDialogKeys.size())]));
  if (roll < 68) return Key(Chance(50) ? "Esc" : "Enter");
  if (roll < 72) return Key(std::string(kAnswers[Below(kAnswers.size())]));
  if (roll < 80) return Text();
  return Mouse();
}

Event Walk::Key(const std::string& name) {
  return {"key " + name + "\n", {*platform::KeyPairForName(name)}};
}

Event Walk::Text() {
  std::string text;
  if (Chance(50) && !names_.empty()) {
    text = names_[Below(static_cast<uint32_t>(names_.size()))];
  } else {
    for (uint32_t length = 1 + Below(8); text.size() < length;) {
      char c = static_cast<char>(' ' + Below(95));
      if (c != kBackslash) text += c;
    }
  }
  Event event{"type " + text + "\n", {}};
  for (char c : text) event.keys.push_back(*platform::KeyPairForCharacter(c));
  return event;
}

std::string Walk::Cell() {
  int column = 1 + static_cast<int>(Below(80));
  int row = 1 + static_cast<int>(Below(25));
  if (Chance(60)) {
    const Area& area = kAreas[Below(kAreas.size())];
    column = area.left + static_cast<int>(Below(area.right - area.left + 1));
    row = area.top + static_cast<int>(Below(area.bottom - area.top + 1));
  }
  return "mouse " + std::to_string(column) + " " + std::to_string(row) + "\n";
}

Event Walk::Mouse() {
  uint32_t roll = Below(100);
  if (roll < 25) return {Cell(), {}};
  std::string button = roll < 75 ? "left" : roll < 92 ? "right" : "middle";
  std::string script = Cell() + "down " + button + "\n";
  if (Chance(35)) {
    // A drag: a few moves with the button held.
    for (uint32_t step = 0, steps = 1 + Below(5); step < steps; ++step) {
      script += "wait " + std::to_string(1 + Below(60)) + "\n" + Cell();
    }
  }
  script += "wait " + std::to_string(1 + Below(40)) + "\nup " + button + "\n";
  return {script, {}};
}

}  // namespace soak
