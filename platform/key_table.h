#pragma once
// The PC keyboard as the BIOS reads it (US layout): for each key, the (ASCII, scan) pair with no
// modifier, with Shift, with Ctrl and with Alt. The script front's key names and the window
// front's host keys both come through this one table.
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace platform {

enum class Modifier { kNone, kShift, kCtrl, kAlt };

struct PcKey {
  std::string_view name;  // "a", "1", ",", "Enter", "F1", "Up" …
  std::optional<KeyPair> pairs[4];  // by Modifier; empty where the key gives no code
};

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

}  // namespace platform
