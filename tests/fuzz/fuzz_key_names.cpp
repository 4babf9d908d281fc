// The script's key names and typed text on any bytes: a pair of the PC key table, or nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/internal/devices/key_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)platform::KeyPairForName(text);
  bool shifted = false;
  (void)platform::FindPcKey(text, shifted);
  for (char c : text) (void)platform::KeyPairForCharacter(c);
  std::vector<platform::KeyPair> keys;
  (void)platform::PairsForText(text, keys);
  return 0;
}
