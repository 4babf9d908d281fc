// The terminal input decoder on any bytes, cut into reads of any length, with the escape timeout
// running out between some of them, as a slow link or a paste delivers them.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/fronts/terminal_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the cuts, so that every split of the rest can be reached.
  uint32_t cuts = data[0] * 2654435761u + 1;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  platform::TerminalInput input;
  std::vector<platform::TerminalEvent> events;
  while (!rest.empty()) {
    cuts ^= cuts << 13;
    cuts ^= cuts >> 17;
    cuts ^= cuts << 5;
    size_t length = 1 + cuts % 24;
    if (length > rest.size()) length = rest.size();
    input.Feed(rest.substr(0, length), events);
    rest.remove_prefix(length);
    if ((cuts >> 8) % 4 == 0) input.Expire(events);
    if ((cuts >> 12) % 64 == 0) input.Reset();
  }
  input.Expire(events);
  return 0;
}
