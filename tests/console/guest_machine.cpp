#include "tests/console/guest_machine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <regex>

#include "tests/support/test_support.h"

namespace console_test {
namespace {

using Clock = std::chrono::steady_clock;

// How long the guest may stay silent before it counts as lost: an emulated processor on a busy
// machine can be slow, but a lost guest must not hang the test.
constexpr int kSilenceLimitMs = 60000;

bool WriteAllTo(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t wrote = write(fd, data.data() + done, data.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Reads what `fd` has into `buffer`, waiting up to `timeout_ms`; false at its end or an error.
bool ReadSome(int fd, std::string& buffer, int timeout_ms) {
  pollfd ready{fd, POLLIN, 0};
  int got = poll(&ready, 1, timeout_ms);
  if (got < 0) return errno == EINTR;
  if (got == 0) return true;
  char bytes[4096];
  ssize_t read_bytes = read(fd, bytes, sizeof bytes);
  if (read_bytes <= 0) return read_bytes < 0 && (errno == EINTR || errno == EAGAIN);
  buffer.append(bytes, static_cast<size_t>(read_bytes));
  return true;
}

}  // namespace

GuestMachine::GuestMachine(const std::string& kernel, const std::string& initramfs,
                           const std::string& dir)
    : dir_(dir) {
  const std::string qmp_path = dir + "/qmp.sock";
  int to_guest[2], from_guest[2];
  if (pipe2(to_guest, O_CLOEXEC) != 0 || pipe2(from_guest, O_CLOEXEC) != 0) {
    why_not_ = "no pipes";
    return;
  }
  const auto started = Clock::now();
  std::vector<std::string> args = {
      "qemu-system-x86_64", "-machine", "pc", "-accel", "tcg", "-m", "512", "-vga", "std",
      "-display", "none", "-nodefaults", "-no-reboot", "-serial", "stdio", "-monitor", "none",
      "-qmp", "unix:" + qmp_path + ",server=on,wait=off", "-kernel", kernel, "-initrd", initramfs,
      "-append", "console=ttyS0 nomodeset vga=normal quiet panic=-1"};
  pid_ = fork();
  if (pid_ == 0) {
    dup2(to_guest[0], STDIN_FILENO);
    dup2(from_guest[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(to_guest[0]);
  close(from_guest[1]);
  serial_in_ = to_guest[1];
  serial_out_ = from_guest[0];
  if (pid_ < 0) {
    why_not_ = "cannot start QEMU";
    return;
  }
  std::string before;
  if (!ReadSerialUntil("@@ready", before)) {
    why_not_ = "the guest did not start its shell; its serial line said:\n" + before;
    return;
  }
  boot_seconds_ = std::chrono::duration<double>(Clock::now() - started).count();
  qmp_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, qmp_path.c_str(), sizeof address.sun_path - 1);
  if (connect(qmp_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      !Qmp(R"({"execute":"qmp_capabilities"})")) {
    why_not_ = "QEMU's QMP socket does not answer";
    return;
  }
  booted_ = true;
}

GuestMachine::~GuestMachine() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {serial_in_, serial_out_, qmp_}) {
    if (fd >= 0) close(fd);
  }
}

bool GuestMachine::ReadSerialUntil(const std::string& marker, std::string& before) {
  auto heard = Clock::now();
  for (;;) {
    size_t at = serial_.find(marker);
    if (at != std::string::npos) {
      before = serial_.substr(0, at);
      serial_.erase(0, at + marker.size());
      return true;
    }
    const size_t had = serial_.size();
    if (!ReadSome(serial_out_, serial_, 200)) break;
    if (serial_.size() != had) heard = Clock::now();
    if (Clock::now() - heard > std::chrono::milliseconds(kSilenceLimitMs)) break;
  }
  before = serial_;
  return false;
}

int GuestMachine::Run(const std::string& command, std::string* output) {
  // The marker carries a number of its own, so that no text of the command's can stand for it.
  const std::string tag = "@@" + std::to_string(++commands_) + " ";
  // In a subshell of its own, so that an exit or a cd of the command's leaves the shell as it was.
  if (!WriteAllTo(serial_in_, "(" + command + ")\necho \"" + tag + "$?\"\n")) return -1;
  std::string before;
  if (!ReadSerialUntil(tag, before)) return -1;
  std::string status;
  if (!ReadSerialUntil("\n", status)) return -1;
  if (output != nullptr) *output = before;
  return std::atoi(status.c_str());
}

bool GuestMachine::Qmp(const std::string& command) {
  if (!WriteAllTo(qmp_, command + "\n")) return false;
  auto asked = Clock::now();
  for (;;) {
    // Events and the greeting come between the answers, one JSON object a line.
    size_t end;
    while ((end = qmp_buffer_.find('\n')) != std::string::npos) {
      const std::string line = qmp_buffer_.substr(0, end);
      qmp_buffer_.erase(0, end + 1);
      if (line.find("\"return\"") != std::string::npos) return true;
      if (line.find("\"error\"") != std::string::npos) return false;
    }
    if (!ReadSome(qmp_, qmp_buffer_, 200)) return false;
    if (Clock::now() - asked > std::chrono::milliseconds(kSilenceLimitMs)) return false;
  }
}

Picture GuestMachine::Screen() {
  Picture picture;
  const std::string path = dir_ + "/screen.ppm";
  if (!Qmp(R"({"execute":"screendump","arguments":{"filename":")" + path + "\"}}")) return picture;
  // P6, width, height, 255, one whitespace byte, then the pixels.
  const std::string ppm = test_support::ReadFile(path);
  std::smatch header;
  static const std::regex kHeader(R"(^P6\s+(\d+)\s+(\d+)\s+255\s)");
  if (!std::regex_search(ppm, header, kHeader)) return picture;
  picture.width = std::stoi(header[1]);
  picture.height = std::stoi(header[2]);
  const size_t start = static_cast<size_t>(header.length(0));
  if (ppm.size() - start < 3 * static_cast<size_t>(picture.width) * picture.height) return {};
  picture.rgb.assign(ppm.begin() + static_cast<long>(start), ppm.end());
  return picture;
}

bool GuestMachine::SendKey(const std::string& key) {
  return Qmp(R"({"execute":"send-key","arguments":{"keys":[{"type":"qcode","data":")" + key +
             "\"}]}}");
}

}  // namespace console_test
