#pragma once
// A seeded random walk over the whole editor as a script: keys of every name the script front
// knows, printable text, the function keys, Esc and Enter for the dialogs, and mouse moves,
// clicks and drags over the whole screen. The same seed gives the same walk.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/internal/devices/keyboard.h"

namespace soak {

struct Event {
  std::string script;                   // the event's script lines
  std::vector<platform::KeyPair> keys;  // the keys it gives, none for the mouse
};

class Walk {
 public:
  // `names` are typed into the name fields now and then, so that existing files get overwritten.
  Walk(uint64_t seed, std::vector<std::string> names);
  Event Next();

 private:
  uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(random_() % bound); }
  bool Chance(int percent) { return Below(100) < static_cast<uint32_t>(percent); }
  Event Key(const std::string& name);
  Event Text();
  Event Mouse();
  std::string Cell();

  std::mt19937_64 random_;
  std::vector<std::string> names_;
};

// Every key name of the script front, with each of its S-, C- and A- forms that gives a code;
// without the backslash, which as the first character of a saved name reaches the root folder.
const std::vector<std::string>& EveryKeyName();

}  // namespace soak
