/*
 * Keeps a constant table of PC keys, each with an ASCII and scan code pair for plain, Shift, Ctrl
 * and Alt, and finds pairs in it by key, name, character or text. PairsForText passes ASCII to
 * KeyPairForCharacter, which goes through KeyPairForName to FindPcKey; KeyPairOf instead takes a
 * key already found and is the one place where Num Lock counts. An empty optional means that the
 * combination gives no key, which differs from the real pair 0/0 of Ctrl+Break.
 */
#include "platform/internal/devices/key_table.h"

#include <array>

#include "platform/internal/host/cp437.h"

namespace platform {
namespace {

using P = std::optional<KeyPair>;
// Takes ints so that the table can be written in plain decimal; a value must fit in 8 bits, since
// the casts would cut it silently. The order of the four pairs in a key must follow the values of
// Modifier, which index them.
constexpr P Pair(int ascii, int scan) {
  return KeyPair{static_cast<uint8_t>(ascii), static_cast<uint8_t>(scan)};
}
constexpr P kNone = std::nullopt;

// Letters: Ctrl gives the alphabet index, Alt gives 0 and the scan code.
constexpr PcKey Letter(std::string_view name, int scan) {
  // `name` must be one lowercase letter. For "c", n is 3, which gives 99 plain, 67 with Shift and
  // 3 with Ctrl, all with scan code 46, and 0/46 with Alt.
  int n = name[0] - 'a' + 1;
  return {name, {Pair(96 + n, scan), Pair(64 + n, scan), Pair(n, scan), Pair(0, scan)}};
}

// Grey cursor-block keys give the same pair whatever the Shift state.
constexpr PcKey Grey(std::string_view name, int scan, int ctrl_scan, int alt_scan) {
  return {name, {Pair(0, scan), Pair(0, scan), Pair(0, ctrl_scan), Pair(0, alt_scan)}};
}

// The four codes are given apart because no one offset links them: F1 goes from 59 to 84 with
// Shift, F11 from 133 to 135.
constexpr PcKey Function(std::string_view name, int plain, int shift, int ctrl, int alt) {
  return {name, {Pair(0, plain), Pair(0, shift), Pair(0, ctrl), Pair(0, alt)}};
}

// Keypad keys of the cursor block, by their digit: the digit with Num Lock on, the cursor key's
// pair with Shift, Ctrl's own code; Alt enters a character code instead (the front's job).
constexpr PcKey KeypadDigit(std::string_view name, int ascii, int scan, int ctrl_scan) {
  // The closing `true` sets the key's num_lock flag, which makes KeyPairOf swap the plain and
  // Shift pairs while Num Lock is off.
  return {name, {Pair(ascii, scan), Pair(0, scan), Pair(0, ctrl_scan), kNone}, true};
}

// The array's size is deduced, so a new key needs no count changed elsewhere. FindPcKey returns
// the first match, so names must stay unique.
constexpr std::array kKeys = {
    Letter("a", 30), Letter("b", 48), Letter("c", 46), Letter("d", 32), Letter("e", 18),
    Letter("f", 33), Letter("g", 34), Letter("h", 35), Letter("i", 23), Letter("j", 36),
    Letter("k", 37), Letter("l", 38), Letter("m", 50), Letter("n", 49), Letter("o", 24),
    Letter("p", 25), Letter("q", 16), Letter("r", 19), Letter("s", 31), Letter("t", 20),
    Letter("u", 22), Letter("v", 47), Letter("w", 17), Letter("x", 45), Letter("y", 21),
    Letter("z", 44),
    PcKey{"1", {Pair(49, 2), Pair(33, 2), kNone, Pair(0, 120)}},
    PcKey{"2", {Pair(50, 3), Pair(64, 3), Pair(0, 3), Pair(0, 121)}},
    PcKey{"3", {Pair(51, 4), Pair(35, 4), kNone, Pair(0, 122)}},
    PcKey{"4", {Pair(52, 5), Pair(36, 5), kNone, Pair(0, 123)}},
    PcKey{"5", {Pair(53, 6), Pair(37, 6), kNone, Pair(0, 124)}},
    PcKey{"6", {Pair(54, 7), Pair(94, 7), Pair(30, 7), Pair(0, 125)}},
    PcKey{"7", {Pair(55, 8), Pair(38, 8), kNone, Pair(0, 126)}},
    PcKey{"8", {Pair(56, 9), Pair(42, 9), kNone, Pair(0, 127)}},
    PcKey{"9", {Pair(57, 10), Pair(40, 10), kNone, Pair(0, 128)}},
    PcKey{"0", {Pair(48, 11), Pair(41, 11), kNone, Pair(0, 129)}},
    PcKey{"-", {Pair(45, 12), Pair(95, 12), Pair(31, 12), Pair(0, 130)}},
    PcKey{"=", {Pair(61, 13), Pair(43, 13), kNone, Pair(0, 131)}},
    PcKey{"[", {Pair(91, 26), Pair(123, 26), Pair(27, 26), Pair(0, 26)}},
    PcKey{"]", {Pair(93, 27), Pair(125, 27), Pair(29, 27), Pair(0, 27)}},
    PcKey{";", {Pair(59, 39), Pair(58, 39), kNone, Pair(0, 39)}},
    PcKey{"'", {Pair(39, 40), Pair(34, 40), kNone, Pair(0, 40)}},
    PcKey{"`", {Pair(96, 41), Pair(126, 41), kNone, Pair(0, 41)}},
    PcKey{"\\", {Pair(92, 43), Pair(124, 43), Pair(28, 43), Pair(0, 43)}},
    PcKey{",", {Pair(44, 51), Pair(60, 51), kNone, Pair(0, 51)}},
    PcKey{".", {Pair(46, 52), Pair(62, 52), kNone, Pair(0, 52)}},
    PcKey{"/", {Pair(47, 53), Pair(63, 53), kNone, Pair(0, 53)}},
    PcKey{"Space", {Pair(32, 57), Pair(32, 57), Pair(32, 57), Pair(32, 57)}},
    PcKey{"Enter", {Pair(13, 28), Pair(13, 28), Pair(10, 28), Pair(0, 28)}},
    PcKey{"Esc", {Pair(27, 1), Pair(27, 1), Pair(27, 1), Pair(0, 1)}},
    PcKey{"Backspace", {Pair(8, 14), Pair(8, 14), Pair(127, 14), Pair(0, 14)}},
    PcKey{"Tab", {Pair(9, 15), Pair(0, 15), Pair(0, 148), Pair(0, 165)}},
    Function("F1", 59, 84, 94, 104), Function("F2", 60, 85, 95, 105),
    Function("F3", 61, 86, 96, 106), Function("F4", 62, 87, 97, 107),
    Function("F5", 63, 88, 98, 108), Function("F6", 64, 89, 99, 109),
    Function("F7", 65, 90, 100, 110), Function("F8", 66, 91, 101, 111),
    Function("F9", 67, 92, 102, 112), Function("F10", 68, 93, 103, 113),
    Function("F11", 133, 135, 137, 139), Function("F12", 134, 136, 138, 140),
    Grey("Home", 71, 119, 151), Grey("Up", 72, 141, 152), Grey("PgUp", 73, 132, 153),
    Grey("Left", 75, 115, 155), Grey("Right", 77, 116, 157), Grey("End", 79, 117, 159),
    Grey("Down", 80, 145, 160), Grey("PgDn", 81, 118, 161), Grey("Ins", 82, 146, 162),
    Grey("Del", 83, 147, 163),
    KeypadDigit("KP7", '7', 71, 119), KeypadDigit("KP8", '8', 72, 141),
    KeypadDigit("KP9", '9', 73, 132), KeypadDigit("KP4", '4', 75, 115),
    KeypadDigit("KP5", '5', 76, 143), KeypadDigit("KP6", '6', 77, 116),
    KeypadDigit("KP1", '1', 79, 117), KeypadDigit("KP2", '2', 80, 145),
    KeypadDigit("KP3", '3', 81, 118), KeypadDigit("KP0", '0', 82, 146),
    KeypadDigit("KP.", '.', 83, 147),
    // The grey keypad keys read like their main-keyboard twins where they have one.
    PcKey{"KP/", {Pair(47, 53), Pair(47, 53), Pair(0, 149), Pair(0, 164)}},
    PcKey{"KP*", {Pair(42, 55), Pair(42, 55), Pair(0, 150), Pair(0, 55)}},
    PcKey{"KP-", {Pair(45, 74), Pair(45, 74), Pair(0, 142), Pair(0, 74)}},
    PcKey{"KP+", {Pair(43, 78), Pair(43, 78), Pair(0, 144), Pair(0, 78)}},
    PcKey{"KPEnter", {Pair(13, 28), Pair(13, 28), Pair(10, 28), Pair(0, 166)}},
    // Ctrl+Break empties nothing here but stores its 0/0 like the BIOS; it never ends a program.
    PcKey{"Break", {kNone, kNone, Pair(0, 0), kNone}},
};

}  // namespace

// For KP7 with Num Lock off, the plain key gives 0/71 and Shift gives 55/71, the reverse of Num
// Lock on. Ctrl and Alt pass through unchanged, as do keys without the flag.
std::optional<KeyPair> KeyPairOf(const PcKey& key, Modifier modifier, bool num_lock) {
  if (key.num_lock && !num_lock) {
    if (modifier == Modifier::kNone) {
      modifier = Modifier::kShift;
    } else if (modifier == Modifier::kShift) {
      modifier = Modifier::kNone;
    }
  }
  return key.pairs[static_cast<int>(modifier)];
}

// The pointer is to static storage, so it stays valid and the caller must not free it.
const PcKey* PcKeys(int& count) {
  count = static_cast<int>(kKeys.size());
  return kKeys.data();
}

// Exact names go first, so "a" finds its key unshifted. A single character that is no name is then
// sought among the Shift pairs: "A" finds "a" and "%" finds "5", both with `shifted` set. An
// unknown name gives nullptr with `shifted` false.
const PcKey* FindPcKey(std::string_view name, bool& shifted) {
  shifted = false;
  for (const PcKey& key : kKeys) {
    if (key.name == name) return &key;
  }
  if (name.size() == 1) {
    // The space bar's name is longer than one character, so the search below would pass it over.
    if (name[0] == ' ') return FindPcKey("Space", shifted);
    for (const PcKey& key : kKeys) {
      const P& shift = key.pairs[static_cast<int>(Modifier::kShift)];
      // Limiting this to one-character names keeps the keypad out: "*" gives Shift+8 with scan
      // code 9, not KP* with 55.
      if (key.name.size() == 1 && shift && shift->ascii == static_cast<uint8_t>(name[0])) {
        shifted = true;
        return &key;
      }
    }
  }
  return nullptr;
}

std::optional<KeyPair> KeyPairForName(std::string_view name) {
  Modifier modifier = Modifier::kNone;
  // More than two characters are required, so "-" is looked up as a key, while "C--" is Ctrl with
  // "-" and gives 31/12. One prefix is taken off at most: "C-S-a" leaves "S-a", which is no key
  // name, and the result is empty.
  if (name.size() > 2 && name[1] == '-') {
    switch (name[0]) {
      case 'S':
        modifier = Modifier::kShift;
        break;
      case 'C':
        modifier = Modifier::kCtrl;
        break;
      case 'A':
        modifier = Modifier::kAlt;
        break;
      default:
        break;
    }
    if (modifier != Modifier::kNone) name.remove_prefix(2);
  }
  bool shifted = false;
  const PcKey* key = FindPcKey(name, shifted);
  if (key == nullptr) return std::nullopt;
  // A modifier that was named wins over the implied Shift: "A" gives 65/30, but "C-A" gives 1/30
  // just like "C-a".
  if (shifted && modifier == Modifier::kNone) modifier = Modifier::kShift;
  // Num Lock is not considered here, so "KP7" always gives the digit, 55/71.
  return key->pairs[static_cast<int>(modifier)];
}

std::optional<KeyPair> KeyPairForCharacter(char c) {
  if (c == '\t') return KeyPairForName("Tab");
  // Tab is the only control character accepted; a newline gives nothing. Where char is signed,
  // bytes from 128 up are negative and fall under the first test.
  if (c < 32 || c > 126) return std::nullopt;
  return KeyPairForName(std::string_view(&c, 1));
}

// Appends to `keys` without clearing it, and a failure leaves the pairs of the characters before
// it in place, so a caller that wants all or nothing must drop them itself. Empty text succeeds
// and adds nothing.
bool PairsForText(std::string_view text, std::vector<KeyPair>& keys) {
  for (size_t at = 0; at < text.size();) {
    // The loop has no step of its own; it relies on this call to move `at` past the character.
    long code_point = DecodeUtf8(text, at);
    if (code_point < 0) return false;
    if (code_point < 128) {
      std::optional<KeyPair> pair = KeyPairForCharacter(static_cast<char>(code_point));
      if (!pair) return false;
      keys.push_back(*pair);
      continue;
    }
    int code = Cp437FromUnicode(static_cast<char32_t>(code_point));
    if (code < 0) return false;
    // A character beyond ASCII has no key in the table, so it is stored as its code page 437 code
    // with scan code 0: é, 130 in that page, becomes 130/0.
    keys.push_back({static_cast<uint8_t>(code), 0});
  }
  return true;
}

}  // namespace platform
