#include "platform/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace platform {

Trace::Trace(const std::string& path) {
  if (!path.empty()) fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

Trace::~Trace() {
  if (fd_ >= 0) close(fd_);
}

void Trace::Line(std::string_view text) {
  if (fd_ < 0) return;
  std::string line(text);
  line += '\n';
  // One write per line, so that a reader or a killed process never sees half a line.
  [[maybe_unused]] ssize_t written = write(fd_, line.data(), line.size());
}

}  // namespace platform
