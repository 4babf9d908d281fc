// The key table against the PC BIOS's tables (US layout, read with the classic key read that
// also delivers the enhanced-only pairs): every key name with no modifier, Shift, Ctrl and Alt.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/internal/devices/key_table.h"

namespace {

using platform::KeyPair;
using platform::Modifier;

struct Code {
  int ascii = -1, scan = -1;  // -1: the combination gives no code
};
constexpr Code kNo{};

struct Row {
  std::string name;
  Code none, shift, ctrl, alt;
};

// Written out from the BIOS tables, not from the key table.
const Row kReference[] = {
    {"1", {49, 2}, {33, 2}, kNo, {0, 120}},        {"2", {50, 3}, {64, 3}, {0, 3}, {0, 121}},
    {"3", {51, 4}, {35, 4}, kNo, {0, 122}},        {"4", {52, 5}, {36, 5}, kNo, {0, 123}},
    {"5", {53, 6}, {37, 6}, kNo, {0, 124}},        {"6", {54, 7}, {94, 7}, {30, 7}, {0, 125}},
    {"7", {55, 8}, {38, 8}, kNo, {0, 126}},        {"8", {56, 9}, {42, 9}, kNo, {0, 127}},
    {"9", {57, 10}, {40, 10}, kNo, {0, 128}},      {"0", {48, 11}, {41, 11}, kNo, {0, 129}},
    {"-", {45, 12}, {95, 12}, {31, 12}, {0, 130}}, {"=", {61, 13}, {43, 13}, kNo, {0, 131}},
    {"[", {91, 26}, {123, 26}, {27, 26}, {0, 26}}, {"]", {93, 27}, {125, 27}, {29, 27}, {0, 27}},
    {";", {59, 39}, {58, 39}, kNo, {0, 39}},       {"'", {39, 40}, {34, 40}, kNo, {0, 40}},
    {"`", {96, 41}, {126, 41}, kNo, {0, 41}},      {"\\", {92, 43}, {124, 43}, {28, 43}, {0, 43}},
    {",", {44, 51}, {60, 51}, kNo, {0, 51}},       {".", {46, 52}, {62, 52}, kNo, {0, 52}},
    {"/", {47, 53}, {63, 53}, kNo, {0, 53}},
    {"Space", {32, 57}, {32, 57}, {32, 57}, {32, 57}},
    {"Enter", {13, 28}, {13, 28}, {10, 28}, {0, 28}},
    {"Esc", {27, 1}, {27, 1}, {27, 1}, {0, 1}},
    {"Backspace", {8, 14}, {8, 14}, {127, 14}, {0, 14}},
    {"Tab", {9, 15}, {0, 15}, {0, 148}, {0, 165}},
    {"F1", {0, 59}, {0, 84}, {0, 94}, {0, 104}},   {"F2", {0, 60}, {0, 85}, {0, 95}, {0, 105}},
    {"F3", {0, 61}, {0, 86}, {0, 96}, {0, 106}},   {"F4", {0, 62}, {0, 87}, {0, 97}, {0, 107}},
    {"F5", {0, 63}, {0, 88}, {0, 98}, {0, 108}},   {"F6", {0, 64}, {0, 89}, {0, 99}, {0, 109}},
    {"F7", {0, 65}, {0, 90}, {0, 100}, {0, 110}},  {"F8", {0, 66}, {0, 91}, {0, 101}, {0, 111}},
    {"F9", {0, 67}, {0, 92}, {0, 102}, {0, 112}},  {"F10", {0, 68}, {0, 93}, {0, 103}, {0, 113}},
    {"F11", {0, 133}, {0, 135}, {0, 137}, {0, 139}},
    {"F12", {0, 134}, {0, 136}, {0, 138}, {0, 140}},
    // The grey cursor block: the same pair whatever Shift says.
    {"Home", {0, 71}, {0, 71}, {0, 119}, {0, 151}},  {"Up", {0, 72}, {0, 72}, {0, 141}, {0, 152}},
    {"PgUp", {0, 73}, {0, 73}, {0, 132}, {0, 153}},  {"Left", {0, 75}, {0, 75}, {0, 115}, {0, 155}},
    {"Right", {0, 77}, {0, 77}, {0, 116}, {0, 157}}, {"End", {0, 79}, {0, 79}, {0, 117}, {0, 159}},
    {"Down", {0, 80}, {0, 80}, {0, 145}, {0, 160}},  {"PgDn", {0, 81}, {0, 81}, {0, 118}, {0, 161}},
    {"Ins", {0, 82}, {0, 82}, {0, 146}, {0, 162}},   {"Del", {0, 83}, {0, 83}, {0, 147}, {0, 163}},
    // The keypad with Num Lock on: Shift gives the cursor key; Alt enters a code instead.
    {"KP7", {55, 71}, {0, 71}, {0, 119}, kNo},     {"KP8", {56, 72}, {0, 72}, {0, 141}, kNo},
    {"KP9", {57, 73}, {0, 73}, {0, 132}, kNo},     {"KP4", {52, 75}, {0, 75}, {0, 115}, kNo},
    {"KP5", {53, 76}, {0, 76}, {0, 143}, kNo},     {"KP6", {54, 77}, {0, 77}, {0, 116}, kNo},
    {"KP1", {49, 79}, {0, 79}, {0, 117}, kNo},     {"KP2", {50, 80}, {0, 80}, {0, 145}, kNo},
    {"KP3", {51, 81}, {0, 81}, {0, 118}, kNo},     {"KP0", {48, 82}, {0, 82}, {0, 146}, kNo},
    {"KP.", {46, 83}, {0, 83}, {0, 147}, kNo},
    {"KP/", {47, 53}, {47, 53}, {0, 149}, {0, 164}},
    {"KP*", {42, 55}, {42, 55}, {0, 150}, {0, 55}},
    {"KP-", {45, 74}, {45, 74}, {0, 142}, {0, 74}},
    {"KP+", {43, 78}, {43, 78}, {0, 144}, {0, 78}},
    {"KPEnter", {13, 28}, {13, 28}, {10, 28}, {0, 166}},
    {"Break", kNo, kNo, {0, 0}, kNo},
};

// Letters follow one rule: a letter n (a = 1) with scan code s gives 96+n/s, 64+n/s, n/s, 0/s.
const std::map<char, int> kLetterScans = {
    {'a', 30}, {'b', 48}, {'c', 46}, {'d', 32}, {'e', 18}, {'f', 33}, {'g', 34}, {'h', 35},
    {'i', 23}, {'j', 36}, {'k', 37}, {'l', 38}, {'m', 50}, {'n', 49}, {'o', 24}, {'p', 25},
    {'q', 16}, {'r', 19}, {'s', 31}, {'t', 20}, {'u', 22}, {'v', 47}, {'w', 17}, {'x', 45},
    {'y', 21}, {'z', 44}};

std::string Text(const std::optional<KeyPair>& pair) {
  return pair ? std::to_string(pair->ascii) + "/" + std::to_string(pair->scan) : "none";
}

std::string Text(const Code& code) {
  return code.ascii < 0 ? "none" : std::to_string(code.ascii) + "/" + std::to_string(code.scan);
}

std::vector<Row> AllRows() {
  std::vector<Row> rows(std::begin(kReference), std::end(kReference));
  for (const auto& [letter, scan] : kLetterScans) {
    int n = letter - 'a' + 1;
    rows.push_back({std::string(1, letter), {96 + n, scan}, {64 + n, scan}, {n, scan}, {0, scan}});
  }
  return rows;
}

TEST(KeyTable, EveryKeyNameGivesTheBiosPairWithEachModifier) {
  const char* prefixes[4] = {"", "S-", "C-", "A-"};
  for (const Row& row : AllRows()) {
    const Code* codes[4] = {&row.none, &row.shift, &row.ctrl, &row.alt};
    for (int m = 0; m < 4; ++m) {
      std::string name = std::string(prefixes[m]) + row.name;
      EXPECT_EQ(Text(platform::KeyPairForName(name)), Text(*codes[m])) << name;
    }
  }
}

TEST(KeyTable, HoldsExactlyTheReferenceKeys) {
  std::set<std::string> expected;
  for (const Row& row : AllRows()) expected.insert(row.name);
  int count = 0;
  const platform::PcKey* keys = platform::PcKeys(count);
  std::set<std::string> present;
  for (int i = 0; i < count; ++i) present.insert(std::string(keys[i].name));
  EXPECT_EQ(present, expected);
}

TEST(KeyTable, NumLockOffTurnsKeypadDigitsIntoCursorKeys) {
  struct Case {
    const char* name;
    Modifier modifier;
    bool num_lock;
    const char* pair;
  } cases[] = {
      {"KP7", Modifier::kNone, true, "55/71"},   {"KP7", Modifier::kNone, false, "0/71"},
      {"KP7", Modifier::kShift, false, "55/71"}, {"KP7", Modifier::kShift, true, "0/71"},
      {"KP5", Modifier::kNone, false, "0/76"},   {"KP.", Modifier::kNone, false, "0/83"},
      {"KP4", Modifier::kCtrl, false, "0/115"},  {"KP4", Modifier::kCtrl, true, "0/115"},
      {"KP/", Modifier::kNone, false, "47/53"},  {"KPEnter", Modifier::kShift, false, "13/28"},
      {"Home", Modifier::kNone, false, "0/71"},  {"7", Modifier::kNone, false, "55/8"},
  };
  for (const Case& c : cases) {
    bool shifted = false;
    const platform::PcKey* key = platform::FindPcKey(c.name, shifted);
    ASSERT_NE(key, nullptr) << c.name;
    EXPECT_EQ(Text(platform::KeyPairOf(*key, c.modifier, c.num_lock)), c.pair)
        << c.name << " modifier " << static_cast<int>(c.modifier) << " num lock " << c.num_lock;
  }
}

TEST(KeyTable, TextTypesItsCharactersAndCodePage437Ones) {
  std::vector<KeyPair> keys;
  ASSERT_TRUE(platform::PairsForText("aZ é░", keys));
  std::string typed;
  for (KeyPair key : keys) typed += Text(key) + " ";
  EXPECT_EQ(typed, "97/30 90/44 32/57 130/0 176/0 ");
  keys.clear();
  EXPECT_FALSE(platform::PairsForText("\xE2\x82", keys)) << "a cut UTF-8 sequence";
  EXPECT_FALSE(platform::PairsForText("\xE4\xB8\x80", keys)) << "a character code page 437 lacks";
}

}  // namespace
