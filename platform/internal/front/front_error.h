#pragma once
#include <string>

#include "platform/internal/internals.h"

namespace platform {

// A setting or a script that keeps the program from starting at all.
struct FrontError {
  std::string message;
  int exit_code = 2;
};

}  // namespace platform
