#include "platform/internal/devices/adapter.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/internal/host/builtin_font.h"

namespace platform {
namespace {

using namespace adapter_layout;

std::string Why(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Creates every missing folder above `path` with mode 0700.
void MakeParentFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      throw AdapterError{Why("cannot create the folder", folder)};
    }
  }
}

// The adapter mapped in this process, for the bus-error handler below.
int mapped_fd = -1;
uint8_t* mapped_base = nullptr;

// Another process may cut the shared file short while it is mapped (a user emptying it by hand):
// touching the lost pages raises SIGBUS. The handler gives the file its size back, so the access
// is made again on zero pages and the program goes on; the next open re-creates the adapter.
void RestoreAdapterSize(int signal, siginfo_t* info, void*) {
  auto* address = static_cast<uint8_t*>(info->si_addr);
  if (mapped_base != nullptr && address >= mapped_base && address < mapped_base + kFileBytes &&
      ftruncate(mapped_fd, kFileBytes) == 0) {
    return;
  }
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void WatchForLostPages(int fd, uint8_t* base) {
  mapped_fd = fd;
  mapped_base = base;
  struct sigaction action {};
  action.sa_sigaction = RestoreAdapterSize;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, nullptr);
}

// The generation is a futex of the shared mapping: not a private one, so that a wake reaches the
// processes that map the same file.
long Futex(const uint32_t* word, int operation, uint32_t value) {
  return syscall(SYS_futex, word, operation, value, nullptr, nullptr, 0);
}

int OpenOrCreate(const std::string& path) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) return fd;
    if (errno == ELOOP) {
      throw AdapterError{"the adapter file " + path + " is a symbolic link; refusing to use it"};
    }
    if (errno != ENOENT) throw AdapterError{Why("cannot open the adapter file", path)};
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) throw AdapterError{Why("cannot create the adapter file", path)};
  }
  throw AdapterError{"cannot open the adapter file " + path};
}

}  // namespace

std::string Adapter::DefaultPath() {
  if (const char* explicit_path = std::getenv("GLYPHCRAFT_ADAPTER");
      explicit_path != nullptr && *explicit_path != '\0') {
    return explicit_path;
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    return std::string(runtime) + "/glyphcraft/adapter";
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.cache/glyphcraft/adapter";
}

Adapter::Adapter(const std::string& path, Access access) : path_(path) {
  MakeParentFolders(path_);
  fd_ = OpenOrCreate(path_);
  struct stat st {};
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd_);
    throw AdapterError{"the adapter file " + path_ + " is not a regular file"};
  }
  if (st.st_uid != geteuid()) {
    close(fd_);
    throw AdapterError{"the adapter file " + path_ + " belongs to another user; refusing to use it"};
  }
  if (access == Access::kExclusive && flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    close(fd_);
    throw AdapterError{"another Glyphcraft is already running on the adapter " + path_};
  }
  bool malformed = st.st_size != kFileBytes;
  if (malformed && ftruncate(fd_, kFileBytes) != 0) {
    close(fd_);
    throw AdapterError{Why("cannot size the adapter file", path_)};
  }
  void* map = mmap(nullptr, kFileBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (map == MAP_FAILED) {
    close(fd_);
    throw AdapterError{Why("cannot map the adapter file", path_)};
  }
  base_ = static_cast<uint8_t*>(map);
  WatchForLostPages(fd_, base_);
  if (malformed || std::memcmp(base_, kMagic, sizeof kMagic) != 0) Initialise();
}

Adapter::~Adapter() {
  if (mapped_base == base_) mapped_base = nullptr;
  munmap(base_, kFileBytes);
  close(fd_);
}

void Adapter::Initialise() {
  // The counter goes on from what the file held, so that a window drawing it sees the change.
  const uint32_t previous = generation();
  std::memset(base_, 0, kFileBytes);
  std::memcpy(base_, kMagic, sizeof kMagic);
  __atomic_store_n(reinterpret_cast<uint32_t*>(base_ + kGenerationOffset), previous,
                   __ATOMIC_RELEASE);
  SetMode3();
}

void Adapter::SetCursor(uint8_t column, uint8_t row) {
  base_[kCursorColumnOffset] = column;
  base_[kCursorRowOffset] = row;
  Touch();
}

uint16_t Adapter::cursor_shape() const {
  return static_cast<uint16_t>(base_[kCursorShapeOffset] | base_[kCursorShapeOffset + 1] << 8);
}

void Adapter::SetCursorShape(uint16_t cx) {
  base_[kCursorShapeOffset] = static_cast<uint8_t>(cx);
  base_[kCursorShapeOffset + 1] = static_cast<uint8_t>(cx >> 8);
  Touch();
}

void Adapter::Touch() {
  __atomic_fetch_add(reinterpret_cast<uint32_t*>(base_ + kGenerationOffset), 1u, __ATOMIC_RELEASE);
  WakeWaiters();
}

uint32_t Adapter::generation() const {
  return __atomic_load_n(reinterpret_cast<const uint32_t*>(base_ + kGenerationOffset),
                         __ATOMIC_ACQUIRE);
}

void Adapter::WaitForChange(uint32_t seen) const {
  // Returns at once when the word no longer holds `seen`, so a Touch between the caller's look and
  // this wait is not lost.
  Futex(reinterpret_cast<const uint32_t*>(base_ + kGenerationOffset), FUTEX_WAIT, seen);
}

void Adapter::WakeWaiters() const {
  Futex(reinterpret_cast<const uint32_t*>(base_ + kGenerationOffset), FUTEX_WAKE, INT_MAX);
}

void Adapter::SetMode3() {
  base_[kModeOffset] = 3;
  uint8_t* page = video();
  for (int i = 0; i < kScreenBytes; i += 2) {
    page[i] = ' ';
    page[i + 1] = 0x07;
  }
  for (int code = 0; code < 256; ++code) {
    std::memcpy(glyph(static_cast<uint8_t>(code)), &kBuiltinFont[16 * code], 16);
  }
  base_[kCursorColumnOffset] = 0;
  base_[kCursorRowOffset] = 0;
  SetCursorShape(kCursorUnderline);
}

}  // namespace platform
