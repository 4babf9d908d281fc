#include "platform/internal/host/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

void WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  size_t length = bytes.size();
  while (length > 0) {
    ssize_t done = write(fd, data, length);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    data += done;
    length -= static_cast<size_t>(done);
  }
}

}  // namespace platform
