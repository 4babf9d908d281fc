#include "tools/glyphfont/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/internal/host/gzip.h"
#include "tools/glyphfont/font_model.h"

namespace glyphfont {

namespace {

std::string SystemError(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

// Exactly `size` bytes long, allocated to that size, not to the double a vector grows to.
void GrowTo(std::vector<uint8_t>& bytes, size_t size) {
  if (size > bytes.capacity()) bytes.reserve(size);
  bytes.resize(size);
}

// Opens without waiting: a FIFO or device never blocks the tool, it is refused.
class InputDescriptor {
 public:
  explicit InputDescriptor(const std::string& path)
      : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (fd_ < 0) throw Failure(SystemError("read", path));
    struct stat info {};
    if (fstat(fd_, &info) != 0) throw Failure(SystemError("read", path));
    if (!S_ISREG(info.st_mode)) throw Failure(path + " is not a regular file");
    size_ = static_cast<size_t>(info.st_size);
  }
  ~InputDescriptor() { close(fd_); }
  InputDescriptor(const InputDescriptor&) = delete;
  InputDescriptor& operator=(const InputDescriptor&) = delete;

  size_t size() const { return size_; }

  // Up to `count` bytes; fewer only at the end of the file. The buffer starts at the size the
  // file had when it was opened, one byte more to see its end, and grows only if the file does.
  std::vector<uint8_t> Read(size_t count, const std::string& path) {
    std::vector<uint8_t> bytes;
    GrowTo(bytes, size_ < count ? size_ + 1 : count);
    size_t got = 0;
    while (got < count) {
      if (got == bytes.size()) GrowTo(bytes, std::min(count, std::max(got * 2, got + 4096)));
      ssize_t step = read(fd_, bytes.data() + got, bytes.size() - got);
      if (step < 0 && errno == EINTR) continue;
      if (step < 0) throw Failure(SystemError("read", path));
      if (step == 0) break;
      got += static_cast<size_t>(step);
    }
    bytes.resize(got);
    return bytes;
  }

 private:
  int fd_;
  size_t size_ = 0;
};

[[noreturn]] void TooLarge(const std::string& path) {
  throw Failure(path + " unpacks to more than " + std::to_string(kMaxInputBytes >> 20) +
                " MiB, far more than a font");
}

// Anything after the last member is refused, as a PSF's bytes after its end are.
std::vector<uint8_t> Gunzip(const std::vector<uint8_t>& packed, const std::string& path) {
  if (packed.size() > kMaxInputBytes) {
    throw Failure(path + " is larger than " + std::to_string(kMaxInputBytes >> 20) +
                  " MiB, far more than a font");
  }
  std::vector<uint8_t> bytes;
  const platform::Gunzipped result =
      platform::Gunzip(packed.data(), packed.size(), kMaxInputBytes, bytes);
  switch (result.outcome) {
    case platform::Gunzipped::Outcome::kDone:
    case platform::Gunzipped::Outcome::kNotGzip:
      break;
    case platform::Gunzipped::Outcome::kTooLarge:
      TooLarge(path);
    case platform::Gunzipped::Outcome::kBroken:
      throw Failure(path + ": the gzip data is broken or cut short" +
                    (result.member > 1 ? " in member " + std::to_string(result.member)
                                       : std::string()));
    case platform::Gunzipped::Outcome::kTrailingBytes:
      throw Failure(path + ": " + std::to_string(result.trailing) +
                    " bytes of trailing garbage follow the gzip data");
  }
  return bytes;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// An existing file keeps its permissions; a new one gets what the umask leaves of rw-rw-rw-.
mode_t ModeFor(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::vector<uint8_t> Unpack(const std::vector<uint8_t>& bytes, const std::string& path) {
  return platform::IsGzip(bytes.data(), bytes.size()) ? Gunzip(bytes, path) : bytes;
}

std::vector<uint8_t> ReadInput(const std::string& path) {
  InputDescriptor input(path);
  if (input.size() > kMaxInputBytes) {
    throw Failure(path + " is larger than " + std::to_string(kMaxInputBytes >> 20) +
                  " MiB, far more than a font");
  }
  std::vector<uint8_t> bytes = input.Read(kMaxInputBytes + 1, path);
  if (bytes.size() > kMaxInputBytes) throw Failure(path + " grew while it was read");
  // A plain file is not copied on its way out.
  if (!platform::IsGzip(bytes.data(), bytes.size())) return bytes;
  return Unpack(bytes, path);
}

std::vector<uint8_t> ReadStart(const std::string& path, size_t count) {
  InputDescriptor input(path);
  return input.Read(count, path);
}

void WriteOutput(const std::string& path, const std::vector<std::string>& inputs,
                 const FileWriter& write) {
  for (const std::string& input : inputs) {
    if (SameFile(path, input)) {
      throw UsageError(path + " is the input file; give the output another name");
    }
  }
  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  // Standard output, a device or a FIFO is written as it is; only a file is replaced.
  if (exists && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
    std::string error;
    if (!write(path, error)) throw Failure(error.empty() ? "cannot write " + path : error);
    return;
  }
  // A file the user may not write is not replaced behind its back.
  if (exists && S_ISREG(existing.st_mode) && access(path.c_str(), W_OK) != 0) {
    throw Failure(SystemError("write", path));
  }
  std::error_code ignored;
  // Through a symbolic link the file it points to is replaced, not the link.
  std::filesystem::path target = std::filesystem::is_symlink(path, ignored)
                                     ? std::filesystem::canonical(path, ignored)
                                     : std::filesystem::path(path);
  if (target.empty()) throw Failure("cannot write " + path + ": its link leads nowhere");
  if (std::filesystem::is_directory(target, ignored)) throw Failure(path + " is a folder");
  std::filesystem::path folder = target.parent_path();
  std::string temporary =
      (folder.empty() ? std::string(".") : folder.string()) + "/." +
      target.filename().string() + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) throw Failure(SystemError("write", path));
  close(fd);
  std::string error;
  bool written = write(temporary, error);
  if (written && chmod(temporary.c_str(), ModeFor(target.string())) != 0) {
    error = SystemError("write", path);
    written = false;
  }
  if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
    error = SystemError("write", path);
    written = false;
  }
  if (!written) {
    std::remove(temporary.c_str());
    // The user named the output, not the temporary file.
    for (size_t at = error.find(temporary); at != std::string::npos; at = error.find(temporary)) {
      error.replace(at, temporary.size(), path);
    }
    throw Failure(error.empty() ? "cannot write " + path : error);
  }
}

void WriteOutput(const std::string& path, const std::vector<std::string>& inputs,
                 const std::string& bytes) {
  WriteOutput(path, inputs, [&bytes, &path](const std::string& temporary, std::string& error) {
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
      error = SystemError("write", path);
      return false;
    }
    bool stored = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                  std::fflush(file) == 0;
    if (!stored) error = SystemError("write", path);
    if (std::fclose(file) != 0 && stored) {
      error = SystemError("write", path);
      stored = false;
    }
    return stored;
  });
}

}  // namespace glyphfont
