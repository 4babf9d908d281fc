#include "platform/internal/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/internal/front/front_error.h"

namespace platform {

Trace::Trace(const std::string& path) {
  if (path.empty()) return;
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  // A trace asked for and not written would look like a run in which nothing happened.
  if (fd_ < 0) {
    throw FrontError{"GLYPHCRAFT_TRACE=" + path + ": cannot write the trace: " +
                         std::strerror(errno),
                     2};
  }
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
