#include "platform/fronts/sdl_keys.h"

#include <string_view>

#include "platform/internal/devices/key_table.h"

namespace platform {
namespace {

// The key table's name of the PC key at a host key's position, by its SDL scan code.
struct ScancodeName {
  SDL_Scancode scancode;
  std::string_view name;
};

constexpr ScancodeName kScancodeNames[] = {
    {SDL_SCANCODE_1, "1"}, {SDL_SCANCODE_2, "2"}, {SDL_SCANCODE_3, "3"}, {SDL_SCANCODE_4, "4"},
    {SDL_SCANCODE_5, "5"}, {SDL_SCANCODE_6, "6"}, {SDL_SCANCODE_7, "7"}, {SDL_SCANCODE_8, "8"},
    {SDL_SCANCODE_9, "9"}, {SDL_SCANCODE_0, "0"}, {SDL_SCANCODE_MINUS, "-"},
    {SDL_SCANCODE_EQUALS, "="}, {SDL_SCANCODE_LEFTBRACKET, "["},
    {SDL_SCANCODE_RIGHTBRACKET, "]"}, {SDL_SCANCODE_SEMICOLON, ";"},
    {SDL_SCANCODE_APOSTROPHE, "'"}, {SDL_SCANCODE_GRAVE, "`"}, {SDL_SCANCODE_BACKSLASH, "\\"},
    {SDL_SCANCODE_NONUSBACKSLASH, "\\"}, {SDL_SCANCODE_COMMA, ","}, {SDL_SCANCODE_PERIOD, "."},
    {SDL_SCANCODE_SLASH, "/"}, {SDL_SCANCODE_SPACE, "Space"}, {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_ESCAPE, "Esc"}, {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"}, {SDL_SCANCODE_F1, "F1"}, {SDL_SCANCODE_F2, "F2"},
    {SDL_SCANCODE_F3, "F3"}, {SDL_SCANCODE_F4, "F4"}, {SDL_SCANCODE_F5, "F5"},
    {SDL_SCANCODE_F6, "F6"}, {SDL_SCANCODE_F7, "F7"}, {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"}, {SDL_SCANCODE_F10, "F10"}, {SDL_SCANCODE_F11, "F11"},
    {SDL_SCANCODE_F12, "F12"}, {SDL_SCANCODE_HOME, "Home"}, {SDL_SCANCODE_UP, "Up"},
    {SDL_SCANCODE_PAGEUP, "PgUp"}, {SDL_SCANCODE_LEFT, "Left"}, {SDL_SCANCODE_RIGHT, "Right"},
    {SDL_SCANCODE_END, "End"}, {SDL_SCANCODE_DOWN, "Down"}, {SDL_SCANCODE_PAGEDOWN, "PgDn"},
    {SDL_SCANCODE_INSERT, "Ins"}, {SDL_SCANCODE_DELETE, "Del"}, {SDL_SCANCODE_PAUSE, "Break"},
    {SDL_SCANCODE_KP_7, "KP7"}, {SDL_SCANCODE_KP_8, "KP8"}, {SDL_SCANCODE_KP_9, "KP9"},
    {SDL_SCANCODE_KP_4, "KP4"}, {SDL_SCANCODE_KP_5, "KP5"}, {SDL_SCANCODE_KP_6, "KP6"},
    {SDL_SCANCODE_KP_1, "KP1"}, {SDL_SCANCODE_KP_2, "KP2"}, {SDL_SCANCODE_KP_3, "KP3"},
    {SDL_SCANCODE_KP_0, "KP0"}, {SDL_SCANCODE_KP_PERIOD, "KP."},
    {SDL_SCANCODE_KP_DIVIDE, "KP/"}, {SDL_SCANCODE_KP_MULTIPLY, "KP*"},
    {SDL_SCANCODE_KP_MINUS, "KP-"}, {SDL_SCANCODE_KP_PLUS, "KP+"},
    {SDL_SCANCODE_KP_ENTER, "KPEnter"},
};

const PcKey* KeyAtPosition(SDL_Scancode scancode) {
  bool shifted = false;
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    char letter = static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
    return FindPcKey(std::string_view(&letter, 1), shifted);
  }
  for (const ScancodeName& entry : kScancodeNames) {
    if (entry.scancode == scancode) return FindPcKey(entry.name, shifted);
  }
  return nullptr;
}

bool IsCharacterKey(const PcKey& key) { return key.name.size() == 1 || key.name == "Space"; }

// The PC key a host key stands for. A character key is the one whose character the host's
// layout puts on it, so Ctrl and Alt with letters follow the layout; a key whose character the
// US keyboard does not have, and every other key, is the PC key at the same position.
const PcKey* PcKeyOf(const SDL_Keysym& key) {
  const PcKey* at_position = KeyAtPosition(key.scancode);
  if (at_position == nullptr || !IsCharacterKey(*at_position)) return at_position;
  if (key.sym > ' ' && key.sym < 127) {
    char character = static_cast<char>(key.sym);
    bool shifted = false;
    const PcKey* by_layout = FindPcKey(std::string_view(&character, 1), shifted);
    if (by_layout != nullptr) return by_layout;
  }
  return at_position;
}

// The BIOS looks at Alt first, then Ctrl, then Shift.
Modifier ModifierOf(uint16_t mod) {
  if (mod & KMOD_ALT) return Modifier::kAlt;
  if (mod & KMOD_CTRL) return Modifier::kCtrl;
  if (mod & KMOD_SHIFT) return Modifier::kShift;
  return Modifier::kNone;
}

int KeypadDigit(SDL_Scancode scancode) {
  if (scancode == SDL_SCANCODE_KP_0) return 0;
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return 1 + (scancode - SDL_SCANCODE_KP_1);
  }
  return -1;
}

}  // namespace

void SdlKeys::Take(const SDL_Event& event, std::vector<KeyPair>& keys) {
  switch (event.type) {
    case SDL_KEYDOWN:
      KeyDown(event.key.keysym, keys);
      break;
    case SDL_KEYUP:
      KeyUp(event.key.keysym, keys);
      break;
    case SDL_TEXTINPUT:
      // A character that no key of the PC makes and code page 437 lacks is dropped.
      if (text_belongs_to_key_) {
        std::vector<KeyPair> typed;
        if (PairsForText(event.text.text, typed)) keys.insert(keys.end(), typed.begin(), typed.end());
      }
      break;
    default:
      break;
  }
}

void SdlKeys::KeyDown(const SDL_Keysym& key, std::vector<KeyPair>& keys) {
  const PcKey* pc_key = PcKeyOf(key);
  text_belongs_to_key_ = true;
  if (pc_key == nullptr) return;  // a modifier, a lock, or a key the PC does not have
  const Modifier modifier = ModifierOf(key.mod);
  const int digit = KeypadDigit(key.scancode);
  text_belongs_to_key_ = false;
  if (modifier == Modifier::kAlt && digit >= 0) {
    // Like the BIOS, the code is kept in a byte.
    alt_code_ = ((alt_code_ < 0 ? 0 : alt_code_) * 10 + digit) % 256;
    return;
  }
  alt_code_ = -1;
  if (IsCharacterKey(*pc_key) && (modifier == Modifier::kNone || modifier == Modifier::kShift)) {
    // The text event that follows says which character the layout makes.
    text_belongs_to_key_ = true;
    return;
  }
  std::optional<KeyPair> pair = KeyPairOf(*pc_key, modifier, (key.mod & KMOD_NUM) != 0);
  if (pair) keys.push_back(*pair);
}

void SdlKeys::KeyUp(const SDL_Keysym& key, std::vector<KeyPair>& keys) {
  if (key.scancode != SDL_SCANCODE_LALT && key.scancode != SDL_SCANCODE_RALT) return;
  // The BIOS stores the entered code when Alt goes up; a code of 0 stores nothing.
  if (alt_code_ > 0) keys.push_back({static_cast<uint8_t>(alt_code_), 0});
  alt_code_ = -1;
}

}  // namespace platform
