#pragma once
// Host keys as the PC BIOS gives them (US layout), through the key table the script front's key
// names use. Printable characters come from SDL's text input, so the host's keyboard layout,
// Caps Lock and composed characters type what the user sees on the keys; everything with Ctrl or
// Alt, the named keys and the keypad come from the key events. Alt with keypad digits enters a
// character code, given when Alt is released.
#include <SDL.h>

#include <vector>

#include "platform/internal/devices/keyboard.h"

namespace platform {

class SdlKeys {
 public:
  // Appends the pairs that `event` gives to `keys`; events other than keys and text are ignored.
  void Take(const SDL_Event& event, std::vector<KeyPair>& keys);

 private:
  void KeyDown(const SDL_Keysym& key, std::vector<KeyPair>& keys);
  void KeyUp(const SDL_Keysym& key, std::vector<KeyPair>& keys);

  // Whether the text that follows the last key event is that key's: false once the key event
  // itself gave the key's pairs.
  bool text_belongs_to_key_ = true;
  int alt_code_ = -1;  // the code entered with Alt and the keypad so far; -1 for none
};

}  // namespace platform
