// The script front's language on any text: the commands, or a FrontError that names the line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/fronts/script_parser.h"
#include "platform/internal/front/front_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    (void)platform::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                "fuzz.script");
  } catch (const platform::FrontError&) {
  }
  return 0;
}
