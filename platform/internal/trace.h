#pragma once
// The trace file: one line per machine event, appended as it happens (GLYPHCRAFT_TRACE). A path
// that cannot be opened for writing is a FrontError.
#include <string>
#include <string_view>

#include "platform/internal/internals.h"

namespace platform {

class Trace {
 public:
  Trace() = default;
  explicit Trace(const std::string& path);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  void Line(std::string_view text);

 private:
  int fd_ = -1;
};

}  // namespace platform
