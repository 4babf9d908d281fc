#include "platform/fronts/terminal_input.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform {
namespace {

constexpr uint8_t kEsc = 0x1B;
// An unfinished sequence longer than this is noise, not a key on its way.
constexpr size_t kLongestSequence = 32;
// Numbers in sequences stop growing here: no key or cell needs more, and no digit string can
// overflow.
constexpr int kLargestNumber = 100000;

// `value` with the decimal digit `digit` appended, held at kLargestNumber.
int AppendDigit(int value, char digit) {
  return std::min(value * 10 + (digit - '0'), kLargestNumber);
}

// The modifier parameter of xterm's sequences is 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8). The BIOS
// gives one code per key: Alt's when Alt is held, else Ctrl's, else Shift's.
Modifier ModifierOf(int parameter, bool shifted = false) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  if (bits & (2 | 8)) return Modifier::kAlt;
  if (bits & 4) return Modifier::kCtrl;
  if ((bits & 1) || shifted) return Modifier::kShift;
  return Modifier::kNone;
}

// The modifier parameter with Alt added, for a sequence that came after an Esc of its own.
int WithAlt(int parameter, bool alt) {
  if (!alt) return parameter;
  return ((parameter > 1 ? parameter - 1 : 0) | 2) + 1;
}

// What is held for a key whose form names its own modifier, Alt when an Esc came first.
Modifier HeldWith(Modifier modifier, bool alt) { return alt ? Modifier::kAlt : modifier; }

void PushPair(std::optional<KeyPair> pair, std::vector<TerminalEvent>& events) {
  if (pair) events.push_back({TerminalEvent::Kind::kKey, *pair});
}

// The key named `name` with `modifier`; a character name that needs Shift ("!", "A") counts as
// Shift held unless a stronger modifier is.
void PushKey(std::string_view name, Modifier modifier, std::vector<TerminalEvent>& events) {
  bool shifted = false;
  const PcKey* key = FindPcKey(name, shifted);
  if (key == nullptr) return;
  if (shifted && modifier == Modifier::kNone) modifier = Modifier::kShift;
  PushPair(key->pairs[static_cast<int>(modifier)], events);
}

// The key a control byte stands for: Ctrl with a letter, or the key whose ASCII code it is.
bool ControlKey(uint8_t byte, std::string_view& name, Modifier& modifier) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
  modifier = Modifier::kNone;
  switch (byte) {
    case 0x00: name = "2", modifier = Modifier::kCtrl; return true;
    case 0x08: case 0x7F: name = "Backspace"; return true;
    case 0x09: name = "Tab"; return true;
    case 0x0D: name = "Enter"; return true;
    case 0x1B: name = "Esc"; return true;
    case 0x1C: name = "\\", modifier = Modifier::kCtrl; return true;
    case 0x1D: name = "]", modifier = Modifier::kCtrl; return true;
    case 0x1E: name = "6", modifier = Modifier::kCtrl; return true;
    case 0x1F: name = "-", modifier = Modifier::kCtrl; return true;
    default: break;
  }
  if (byte >= 0x01 && byte <= 0x1A) {
    name = std::string_view(kLetters + byte - 1, 1);
    modifier = Modifier::kCtrl;
    return true;
  }
  return false;
}

// A single-byte key: a control byte or printable ASCII, with Alt when Esc came before it.
void PushByteKey(uint8_t byte, bool alt, std::vector<TerminalEvent>& events) {
  std::string_view name;
  Modifier modifier = Modifier::kNone;
  char character = static_cast<char>(byte);
  if (!ControlKey(byte, name, modifier)) {
    if (byte < 0x20 || byte > 0x7E) return;
    name = std::string_view(&character, 1);
  }
  PushKey(name, alt ? Modifier::kAlt : modifier, events);
}

// A character code with a modifier parameter, as modifyOtherKeys and CSI u report keys.
void PushCharacterKey(int code, int parameter, std::vector<TerminalEvent>& events) {
  std::string_view name;
  Modifier modifier = Modifier::kNone;
  char character = static_cast<char>(code);
  if (code >= 0 && code < 0x20) {
    if (!ControlKey(static_cast<uint8_t>(code), name, modifier)) return;
  } else if (code == 0x7F) {
    name = "Backspace";
  } else if (code > 0x20 && code < 0x7F) {
    name = std::string_view(&character, 1);
  } else if (code == 0x20) {
    name = "Space";
  } else {
    return;
  }
  bool shifted = false;
  if (FindPcKey(name, shifted) == nullptr) return;
  Modifier held = ModifierOf(parameter, shifted);
  PushKey(name, held != Modifier::kNone ? held : modifier, events);
}

// The number keys of the `~` sequences (xterm, and rxvt's $ ^ @ forms).
std::string_view TildeKeyName(int number) {
  switch (number) {
    case 1: case 7: return "Home";
    case 2: return "Ins";
    case 3: return "Del";
    case 4: case 8: return "End";
    case 5: return "PgUp";
    case 6: return "PgDn";
    case 11: return "F1";
    case 12: return "F2";
    case 13: return "F3";
    case 14: return "F4";
    case 15: return "F5";
    case 17: return "F6";
    case 18: return "F7";
    case 19: return "F8";
    case 20: return "F9";
    case 21: return "F10";
    case 23: return "F11";
    case 24: return "F12";
    default: return {};
  }
}

// The keys a final letter names in the CSI and SS3 forms.
std::string_view LetterKeyName(char final_byte) {
  switch (final_byte) {
    case 'A': return "Up";
    case 'B': return "Down";
    case 'C': return "Right";
    case 'D': return "Left";
    case 'H': return "Home";
    case 'F': return "End";
    case 'P': return "F1";
    case 'Q': return "F2";
    case 'R': return "F3";
    case 'S': return "F4";
    default: return {};
  }
}

// rxvt's cursor keys with Shift (CSI a … d) or Ctrl (SS3 a … d).
std::string_view RxvtArrowName(char final_byte) {
  switch (final_byte) {
    case 'a': return "Up";
    case 'b': return "Down";
    case 'c': return "Right";
    case 'd': return "Left";
    default: return {};
  }
}

// The keypad's 5 with Num Lock off (CSI E, SS3 E, the Linux console's CSI G): the BIOS gives
// 0/76 for it, the table's pair with Shift, and Ctrl's own code with Ctrl.
void PushKeypadFive(Modifier modifier, std::vector<TerminalEvent>& events) {
  PushKey("KP5", modifier == Modifier::kNone ? Modifier::kShift : modifier, events);
}

// The keypad in application mode (SS3 forms): the character its key types with Num Lock on,
// and the key itself for the forms with a modifier. A zero character: not a keypad key.
struct KeypadKey {
  char character = 0;
  std::string_view name;
};

KeypadKey KeypadKeyOf(char final_byte) {
  static constexpr std::string_view kDigits[10] = {"KP0", "KP1", "KP2", "KP3", "KP4",
                                                   "KP5", "KP6", "KP7", "KP8", "KP9"};
  if (final_byte >= 'p' && final_byte <= 'y') {
    return {static_cast<char>('0' + final_byte - 'p'), kDigits[final_byte - 'p']};
  }
  switch (final_byte) {
    case 'j': return {'*', "KP*"};
    case 'k': return {'+', "KP+"};
    case 'l': return {',', ","};
    case 'm': return {'-', "KP-"};
    case 'n': return {'.', "KP."};
    case 'o': return {'/', "KP/"};
    case 'X': return {'=', "="};
    default: return {};
  }
}

// st's editing keys outside keypad mode, which it sends as the screen commands of their names:
// CSI P (delete character) for Del, CSI 4h (insert mode) for Ins, CSI 2J for Shift+Home and so
// on. No other terminal sends these, so they cannot be taken for another key.
bool PushEditingCommand(std::string_view text, char final_byte, bool alt,
                        std::vector<TerminalEvent>& events) {
  struct Command {
    std::string_view text;
    char final_byte;
    std::string_view name;
    Modifier modifier;
  };
  static constexpr Command kCommands[] = {
      {"", 'P', "Del", Modifier::kNone},      {"2", 'K', "Del", Modifier::kShift},
      {"4", 'h', "Ins", Modifier::kNone},     {"4", 'l', "Ins", Modifier::kShift},
      {"", 'L', "Ins", Modifier::kCtrl},      {"2", 'J', "Home", Modifier::kShift},
      {"", 'K', "End", Modifier::kShift},     {"", 'J', "End", Modifier::kCtrl},
  };
  for (const Command& command : kCommands) {
    if (command.text == text && command.final_byte == final_byte) {
      PushKey(command.name, HeldWith(command.modifier, alt), events);
      return true;
    }
  }
  return false;
}

// The parameters of a CSI sequence, split at ';'; a ':' sub-parameter is ignored.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values;
  int value = 0;
  bool in_sub_parameter = false;
  for (char c : text) {
    if (c == ';') {
      values.push_back(value);
      value = 0;
      in_sub_parameter = false;
    } else if (c == ':') {
      in_sub_parameter = true;
    } else if (c >= '0' && c <= '9' && !in_sub_parameter) {
      value = AppendDigit(value, c);
    }
  }
  values.push_back(value);
  return values;
}

int ParameterAt(const std::vector<int>& values, size_t index) {
  return index < values.size() ? values[index] : 0;
}

// A whole CSI sequence, read once: the private prefix ('<' to '?', 0 for none), the parameters
// after it as sent and as values (at least one), and the final byte.
struct CsiSequence {
  char prefix = 0;
  std::string_view parameters;
  std::vector<int> values;
  char final_byte = 0;
};

CsiSequence ParseCsi(std::string_view text, char final_byte) {
  CsiSequence csi;
  csi.prefix = !text.empty() && text[0] >= '<' && text[0] <= '?' ? text[0] : 0;
  csi.parameters = csi.prefix != 0 ? text.substr(1) : text;
  csi.values = Parameters(csi.parameters);
  csi.final_byte = final_byte;
  return csi;
}

// The key a CSI sequence without a prefix stands for, if any.
void PushCsiKey(const CsiSequence& csi, bool alt, std::vector<TerminalEvent>& events) {
  const char final_byte = csi.final_byte;
  if (PushEditingCommand(csi.parameters, final_byte, alt, events)) return;
  const int modifiers = WithAlt(ParameterAt(csi.values, 1), alt);
  if (std::string_view name = LetterKeyName(final_byte); !name.empty()) {
    PushKey(name, ModifierOf(modifiers), events);
    return;
  }
  if (std::string_view arrow = RxvtArrowName(final_byte); !arrow.empty()) {
    PushKey(arrow, HeldWith(Modifier::kShift, alt), events);
    return;
  }
  const int first = csi.values[0];
  switch (final_byte) {
    case 'Z':
      PushKey("Tab", HeldWith(Modifier::kShift, alt), events);
      break;
    case 'E':
    case 'G':
      PushKeypadFive(ModifierOf(modifiers), events);
      break;
    case '~':
      if (first == 27) {
        PushCharacterKey(ParameterAt(csi.values, 2), modifiers, events);
      } else if (std::string_view name = TildeKeyName(first); !name.empty()) {
        PushKey(name, ModifierOf(modifiers), events);
      }
      break;
    case '$':
    case '^':
    case '@':
      if (std::string_view name = TildeKeyName(first); !name.empty()) {
        PushKey(name, HeldWith(final_byte == '$' ? Modifier::kShift : Modifier::kCtrl, alt),
                events);
      }
      break;
    case 'u':
      PushCharacterKey(first, modifiers, events);
      break;
    default:
      break;  // focus reports and the like
  }
}

}  // namespace

void TerminalInput::Feed(std::string_view bytes, std::vector<TerminalEvent>& events) {
  pending_.append(bytes);
  size_t at = 0;
  while (at < pending_.size()) {
    size_t start = at;
    if (DecodeOne(at, events) == Step::kNeedMore) {
      at = start;
      if (pending_.size() - start > kLongestSequence) {
        at = start + 1;  // noise: drop its first byte and read on
        continue;
      }
      break;
    }
  }
  pending_.erase(0, at);
}

void TerminalInput::Expire(std::vector<TerminalEvent>& events) {
  std::string_view rest = pending_;
  // Esc twice with no key sequence after it is two Esc keys; a terminal that sends Alt+Esc
  // this way cannot tell the two apart.
  while (rest.size() >= 2 && static_cast<uint8_t>(rest[0]) == kEsc &&
         static_cast<uint8_t>(rest[1]) == kEsc) {
    PushByteKey(kEsc, false, events);
    rest.remove_prefix(1);
  }
  if (!rest.empty() && static_cast<uint8_t>(rest[0]) == kEsc) {
    if (rest.size() == 1) PushByteKey(kEsc, false, events);
    if (rest.size() == 2) PushByteKey(static_cast<uint8_t>(rest[1]), true, events);
  }
  pending_.clear();
}

void TerminalInput::Reset() {
  pending_.clear();
  buttons_ = 0;
}

TerminalInput::Step TerminalInput::DecodeOne(size_t& at, std::vector<TerminalEvent>& events) {
  uint8_t lead = static_cast<uint8_t>(pending_[at]);
  if (lead == kEsc) return DecodeEscape(at, events);
  if (lead == '\n' && line_feed_is_enter_) {
    PushKey("KPEnter", Modifier::kNone, events);
    ++at;
    return Step::kDone;
  }
  if (lead < 0x80) {
    PushByteKey(lead, false, events);
    ++at;
    return Step::kDone;
  }
  // UTF-8: a character of code page 437 that no key types comes as its code with scan code 0,
  // as the BIOS stores a character entered with Alt and the keypad.
  size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || lead >= 0xF8) {
    ++at;
    return Step::kDone;
  }
  for (size_t i = 1; i <= extra; ++i) {
    if (at + i >= pending_.size()) return Step::kNeedMore;
    if ((static_cast<uint8_t>(pending_[at + i]) & 0xC0) != 0x80) {
      at += i;  // malformed: read on from the byte that broke it
      return Step::kDone;
    }
  }
  std::vector<KeyPair> pairs;
  PairsForText(std::string_view(pending_).substr(at, extra + 1), pairs);
  for (KeyPair pair : pairs) events.push_back({TerminalEvent::Kind::kKey, pair});
  at += extra + 1;
  return Step::kDone;
}

TerminalInput::Step TerminalInput::DecodeEscape(size_t& at, std::vector<TerminalEvent>& events) {
  if (at + 1 >= pending_.size()) return Step::kNeedMore;
  uint8_t next = static_cast<uint8_t>(pending_[at + 1]);
  if (next == '[') return DecodeCsi(at, false, events);
  if (next == 'O') return DecodeSs3(at, false, events);
  if (next == kEsc) {
    // An Esc before a whole key sequence is Alt with that key (rxvt sends Alt+Up so);
    // otherwise Esc was pressed twice, and the first one is a key of its own.
    if (at + 2 >= pending_.size()) return Step::kNeedMore;
    char after = pending_[at + 2];
    if (after == '[' || after == 'O') {
      size_t sequence = at + 1;
      Step step = after == '[' ? DecodeCsi(sequence, true, events)
                               : DecodeSs3(sequence, true, events);
      if (step == Step::kDone) at = sequence;
      return step;
    }
    PushByteKey(kEsc, false, events);
    ++at;
    return Step::kDone;
  }
  if (next >= 0x80) {
    // Alt with a character beyond ASCII: the character alone.
    ++at;
    return Step::kDone;
  }
  PushByteKey(next, true, events);
  at += 2;
  return Step::kDone;
}

TerminalInput::Step TerminalInput::DecodeCsi(size_t& at, bool alt,
                                             std::vector<TerminalEvent>& events) {
  size_t body = at + 2;
  if (body >= pending_.size()) return Step::kNeedMore;
  char first = pending_[body];
  if (first == 'M') return DecodeX10Mouse(at, events);
  if (first == '[') {
    // The Linux console's F1 to F5: CSI [ A … E.
    if (body + 1 >= pending_.size()) return Step::kNeedMore;
    char key = pending_[body + 1];
    static constexpr std::array<std::string_view, 5> kNames = {"F1", "F2", "F3", "F4", "F5"};
    if (key >= 'A' && key <= 'E') PushKey(kNames[key - 'A'], HeldWith(Modifier::kNone, alt), events);
    at = body + 2;
    return Step::kDone;
  }
  size_t end = body;
  while (end < pending_.size()) {
    uint8_t c = static_cast<uint8_t>(pending_[end]);
    if (c >= 0x40 && c <= 0x7E) break;
    // rxvt ends its Shift forms with '$', which is otherwise an intermediate byte.
    if (c == '$' && pending_[body] >= '0' && pending_[body] <= '9') break;
    if (c < 0x20 || c > 0x3F) {
      // Not a sequence after all: Alt with '[', then whatever came.
      PushByteKey('[', true, events);
      at += 2;
      return Step::kDone;
    }
    ++end;
  }
  if (end >= pending_.size()) return Step::kNeedMore;
  char final_byte = pending_[end];
  std::string_view text = std::string_view(pending_).substr(body, end - body);
  at = end + 1;

  const CsiSequence csi = ParseCsi(text, final_byte);
  if (csi.prefix == '<' && (final_byte == 'M' || final_byte == 'm')) {
    if (csi.values.size() == 3) {
      MouseReport(csi.values[0], csi.values[1], csi.values[2], final_byte == 'm', true, events);
    }
    return Step::kDone;
  }
  if (csi.prefix != 0) return Step::kDone;  // replies to queries, not keys
  PushCsiKey(csi, alt, events);
  return Step::kDone;
}

TerminalInput::Step TerminalInput::DecodeSs3(size_t& at, bool alt,
                                             std::vector<TerminalEvent>& events) {
  size_t end = at + 2;
  int parameter = 0;
  while (end < pending_.size() && pending_[end] >= '0' && pending_[end] <= '9') {
    parameter = AppendDigit(parameter, pending_[end]);
    ++end;
  }
  if (end >= pending_.size()) return Step::kNeedMore;
  char final_byte = pending_[end];
  const Modifier modifier = ModifierOf(WithAlt(parameter, alt));
  std::string_view name = LetterKeyName(final_byte);
  KeypadKey keypad = KeypadKeyOf(final_byte);
  if (!name.empty()) {
    PushKey(name, modifier, events);
  } else if (std::string_view arrow = RxvtArrowName(final_byte); !arrow.empty()) {
    PushKey(arrow, HeldWith(Modifier::kCtrl, alt), events);
  } else if (final_byte == 'E') {
    PushKeypadFive(modifier, events);
  } else if (final_byte == 'M') {
    PushKey("KPEnter", modifier, events);
  } else if (keypad.character != 0 && modifier != Modifier::kNone) {
    PushKey(keypad.name, modifier, events);
  } else if (keypad.character != 0) {
    PushKey(std::string_view(&keypad.character, 1), Modifier::kNone, events);
  } else if (end == at + 2) {
    // Not a sequence: Alt with Shift and O, then whatever came.
    PushByteKey('O', true, events);
    at += 2;
    return Step::kDone;
  }
  at = end + 1;
  return Step::kDone;
}

TerminalInput::Step TerminalInput::DecodeX10Mouse(size_t& at, std::vector<TerminalEvent>& events) {
  // CSI M and three bytes, each 32 more than its value: buttons, column, row.
  if (at + 5 >= pending_.size()) return Step::kNeedMore;
  int code = static_cast<uint8_t>(pending_[at + 3]) - 32;
  int column = static_cast<uint8_t>(pending_[at + 4]) - 32;
  int row = static_cast<uint8_t>(pending_[at + 5]) - 32;
  at += 6;
  if (code >= 0 && column >= 1 && row >= 1) MouseReport(code, column, row, false, false, events);
  return Step::kDone;
}

void TerminalInput::MouseReport(int code, int column, int row, bool release, bool sgr,
                                std::vector<TerminalEvent>& events) {
  // Low two bits: the button (left, middle, right; 3 is the X10 form's release of any button).
  // 4, 8 and 16 are Shift, Meta and Ctrl; 32 is motion; 64 and 128 are the wheel and the extra
  // buttons, which the PC mouse does not have: those move the pointer only.
  static constexpr uint8_t kButtonBits[3] = {1, 4, 2};
  int button = code & 3;
  if ((code & (32 | 64 | 128)) == 0) {
    if (!sgr && button == 3) {
      buttons_ = 0;
    } else if (button < 3 && release) {
      buttons_ = static_cast<uint8_t>(buttons_ & ~kButtonBits[button]);
    } else if (button < 3) {
      buttons_ = static_cast<uint8_t>(buttons_ | kButtonBits[button]);
    }
  }
  TerminalEvent event;
  event.kind = TerminalEvent::Kind::kMouse;
  event.column = column;
  event.row = row;
  event.buttons = buttons_;
  events.push_back(event);
}

}  // namespace platform
