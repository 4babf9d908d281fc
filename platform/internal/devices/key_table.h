#pragma once
// The PC keyboard as the BIOS reads it (US layout): for each key, the (ASCII, scan) pair with no
// modifier, with Shift, with Ctrl and with Alt. The script front's key names and the window
// front's host keys both come through this one table.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/internal/devices/keyboard.h"
#include "platform/internal/internals.h"

namespace platform {

enum class Modifier { kNone, kShift, kCtrl, kAlt };

struct PcKey {
  std::string_view name;  // "a", "1", ",", "Enter", "F1", "Up", "KP7" …
  std::optional<KeyPair> pairs[4];  // by Modifier; empty where the key gives no code
  // A keypad key that is a digit key or a cursor key by Num Lock. Its pairs are those with Num
  // Lock on (the state a PC starts in); with Num Lock off the none and Shift pairs change places.
  bool num_lock = false;
};

// The pair `key` gives with `modifier` held and Num Lock on or off.
std::optional<KeyPair> KeyPairOf(const PcKey& key, Modifier modifier, bool num_lock);

// Every key of the table.
const PcKey* PcKeys(int& count);

// The key whose name is `name` ("Enter", "F10", "a"), or whose unshifted or shifted character
// is the single character `name` ("a", "!"). With `shifted` set true for the latter.
const PcKey* FindPcKey(std::string_view name, bool& shifted);

// The pair a script key name gives: a single printable character, a named key, or S-, C-, A-
// followed by one of those ("C-y", "A-F9", "S-Tab"). Empty when the name is unknown or the
// combination gives no code.
std::optional<KeyPair> KeyPairForName(std::string_view name);

// The pair an ordinary character gives when typed (the `type` command); empty for a character
// the keyboard cannot type.
std::optional<KeyPair> KeyPairForCharacter(char c);

// The pairs of UTF-8 text as typed: what each character's key gives, or, for a code page 437
// character that no key makes, its code with scan code 0, as the BIOS stores a character
// entered with Alt and the keypad. False when a character cannot be typed or the text is not
// UTF-8.
bool PairsForText(std::string_view text, std::vector<KeyPair>& keys);

}  // namespace platform
