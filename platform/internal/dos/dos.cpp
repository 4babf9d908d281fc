#include "platform/internal/dos/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/internal/dos/dos_names.h"

namespace platform {
namespace {

using namespace dos_error;
using namespace dos_names;

// What programs give a new file, so that the user's umask alone decides who may read and write it.
constexpr mode_t kNewFileMode = 0666;

// Opens a host path that must stay a regular file; O_NONBLOCK keeps a FIFO put there in a race
// from blocking, and the check after the open is made on what was really opened.
int OpenRegular(const std::string& path, int flags, DosFile& file) {
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return ErrorFromErrno();
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return S_ISDIR(st.st_mode) ? kAccessDenied : kFileNotFound;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.fd = fd;
  return kNone;
}

// A new file takes a name DOS allows, so that the directory search lists it again.
bool NewNameAllowed(const Resolved& where) {
  return FitsShortName(std::string_view(where.path).substr(where.path.rfind('/') + 1));
}

}  // namespace

std::string_view DosErrorText(int error) {
  switch (error) {
    case kFileNotFound:
      return "file not found";
    case kPathNotFound:
      return "path not found";
    case kAccessDenied:
      return "access denied";
    case kDiskReadError:
      return "disk read error";
    case kDiskWriteError:
      return "disk write error";
    case kHeapOverflow:
      return "heap overflow";
    default:
      return "error";
  }
}

int Dos::Create(std::string_view name, DosFile& file) {
  Resolved where = Resolve(name);
  if (where.error != kNone) return where.error;
  if (!where.exists && !NewNameAllowed(where)) return kPathNotFound;
  if (where.exists) {
    struct stat st {};
    if (stat(where.path.c_str(), &st) != 0) return ErrorFromErrno();
    if (!S_ISREG(st.st_mode) || ReadOnly(st, where.path)) return kAccessDenied;
  }
  return OpenRegular(where.path, O_RDWR | O_CREAT | O_TRUNC, file);
}

int Dos::Open(std::string_view name, OpenMode mode, DosFile& file) {
  Resolved where = Resolve(name);
  if (where.error != kNone) return where.error;
  if (!where.exists) return kFileNotFound;
  struct stat st {};
  if (stat(where.path.c_str(), &st) != 0) return ErrorFromErrno();
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  if (!S_ISREG(st.st_mode)) return kFileNotFound;
  if (mode != OpenMode::kRead && ReadOnly(st, where.path)) return kAccessDenied;
  int flags = mode == OpenMode::kRead ? O_RDONLY : mode == OpenMode::kWrite ? O_WRONLY : O_RDWR;
  return OpenRegular(where.path, flags, file);
}

size_t Dos::BytesBeforeFault(bool writing, size_t count) {
  bool counted = writing ? fault_plan_.fault == DosFault::kShortWrite ||
                               fault_plan_.fault == DosFault::kFullDisk
                         : fault_plan_.fault == DosFault::kShortRead;
  if (!counted) return count;
  uint64_t left = fault_plan_.after > fault_progress_ ? fault_plan_.after - fault_progress_ : 0;
  size_t allowed = static_cast<size_t>(std::min<uint64_t>(count, left));
  fault_progress_ += allowed;
  return allowed;
}

bool Dos::CallFails(DosFault fault) {
  if (fault_plan_.fault != fault) return false;
  return ++fault_progress_ > fault_plan_.after;
}

int Dos::Read(DosFile& file, void* buffer, size_t count, size_t& done) {
  done = 0;
  count = BytesBeforeFault(false, count);
  while (done < count) {
    ssize_t got = read(file.fd, static_cast<char*>(buffer) + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return kDiskReadError;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return kNone;
}

int Dos::Write(DosFile& file, const void* buffer, size_t count, size_t& done) {
  done = 0;
  size_t storable = BytesBeforeFault(true, count);
  while (done < storable) {
    ssize_t put = write(file.fd, static_cast<const char*>(buffer) + done, storable - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return kDiskWriteError;
    done += static_cast<size_t>(put);
  }
  bool disk_full = storable < count && fault_plan_.fault == DosFault::kFullDisk;
  return disk_full ? kDiskWriteError : kNone;
}

int Dos::ReadRecord(DosFile& file, void* buffer, size_t count) {
  size_t done = 0;
  int error = Read(file, buffer, count, done);
  return error != kNone || done == count ? error : kDiskReadError;
}

int Dos::WriteRecord(DosFile& file, const void* buffer, size_t count) {
  size_t done = 0;
  int error = Write(file, buffer, count, done);
  return error != kNone || done == count ? error : kDiskWriteError;
}

int Dos::Close(DosFile& file) {
  if (!file.is_open()) return kNone;
  int result = close(file.fd);
  if (CallFails(DosFault::kFailingClose)) result = -1;
  file.fd = -1;
  if (!file.replacement_path.empty()) {
    unlink(file.replacement_path.c_str());
    file.replacement_path.clear();
    file.replaced_path.clear();
  }
  return result == 0 ? kNone : kDiskWriteError;
}

int Dos::CreateReplacement(std::string_view name, DosFile& file) {
  Resolved where = Resolve(name);
  if (where.error != kNone) return where.error;
  if (!where.exists && !NewNameAllowed(where)) return kPathNotFound;
  std::string target = where.path;
  struct stat old {};
  if (where.exists) {
    if (stat(where.path.c_str(), &old) != 0) return ErrorFromErrno();
    if (!S_ISREG(old.st_mode) || ReadOnly(old, where.path)) return kAccessDenied;
    // Through a symbolic link the file it names is replaced, as a write through the link would
    // have changed that file.
    char* real = realpath(where.path.c_str(), nullptr);
    if (real == nullptr) return ErrorFromErrno();
    target = real;
    std::free(real);
  }
  // A hidden name in the same folder, so that the rename stays on one file system and the
  // directory search never lists it.
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = target.substr(folder.size());
  for (int attempt = 0;; ++attempt) {
    std::string temporary = folder + "." + base + "." + std::to_string(getpid()) + "." +
                            std::to_string(attempt);
    int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  kNewFileMode);
    if (fd < 0 && errno == EEXIST && attempt < 100) continue;
    if (fd < 0) return ErrorFromErrno();
    if (where.exists) {
      fchmod(fd, old.st_mode & 07777);
      // Only root may give the file back to its owner; for anyone else it was theirs anyway.
      [[maybe_unused]] int kept_owner = fchown(fd, old.st_uid, old.st_gid);
    }
    file.fd = fd;
    file.replacement_path = temporary;
    file.replaced_path = target;
    return kNone;
  }
}

int Dos::CommitReplacement(DosFile& file) {
  if (!file.is_open() || file.replacement_path.empty()) return kDiskWriteError;
  bool complete = fsync(file.fd) == 0;
  complete = close(file.fd) == 0 && !CallFails(DosFault::kFailingClose) && complete;
  file.fd = -1;
  complete = complete && !CallFails(DosFault::kFailingRename) &&
             rename(file.replacement_path.c_str(), file.replaced_path.c_str()) == 0;
  if (complete) {
    // The rename itself reaches the disk with the folder.
    size_t slash = file.replaced_path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : file.replaced_path.substr(0, slash + 1);
    int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
      fsync(folder_fd);
      close(folder_fd);
    }
  } else {
    unlink(file.replacement_path.c_str());
  }
  file.replacement_path.clear();
  file.replaced_path.clear();
  return complete ? kNone : kDiskWriteError;
}

int Dos::Copy(std::string_view name, std::string_view copy_name) {
  DosFile source;
  int error = Open(name, OpenMode::kRead, source);
  if (error != kNone) return error;
  DosFile copy;
  error = CreateReplacement(copy_name, copy);
  struct stat st {};
  if (error == kNone && (fstat(source.fd, &st) != 0 || fchmod(copy.fd, st.st_mode & 0777) != 0)) {
    error = ErrorFromErrno();
  }
  char block[16384];
  size_t done = sizeof block;
  while (error == kNone && done == sizeof block) {
    error = Read(source, block, sizeof block, done);
    if (error == kNone) error = WriteRecord(copy, block, done);
  }
  int close_error = Close(source);
  if (error == kNone) error = close_error;
  if (error == kNone) return CommitReplacement(copy);
  Close(copy);
  return error;
}

int Dos::Erase(std::string_view name) {
  Resolved where = Resolve(name);
  if (where.error != kNone) return where.error;
  if (!where.exists) return kFileNotFound;
  struct stat st {};
  if (lstat(where.path.c_str(), &st) != 0) return ErrorFromErrno();
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  struct stat target {};
  if (!S_ISLNK(st.st_mode) && !S_ISREG(st.st_mode)) return kFileNotFound;
  if (S_ISREG(st.st_mode) && ReadOnly(st, where.path)) return kAccessDenied;
  if (S_ISLNK(st.st_mode) && stat(where.path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
    return kFileNotFound;
  }
  return unlink(where.path.c_str()) == 0 ? kNone : kAccessDenied;
}

int Dos::GetAttributes(std::string_view name, uint8_t& attribute) {
  Resolved where = Resolve(name);
  if (where.error != kNone) return where.error;
  if (!where.exists) return kFileNotFound;
  struct stat st {};
  if (stat(where.path.c_str(), &st) != 0) return ErrorFromErrno();
  if (S_ISDIR(st.st_mode)) {
    attribute = dos_attribute::kDirectory;
  } else if (S_ISREG(st.st_mode)) {
    attribute = dos_attribute::kArchive | (ReadOnly(st, where.path) ? dos_attribute::kReadOnly : 0);
  } else {
    return kFileNotFound;
  }
  return kNone;
}

}  // namespace platform
