#pragma once
// A PC emulated by QEMU (no KVM), booted into the test's initramfs, whose VGA shows the Linux
// console in text mode. Its first serial port is the test's line to a shell in the guest; QEMU's
// QMP socket gives the screen as a picture and types on the PC's keyboard.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace console_test {

// The 720 x 400 picture of VGA text mode, or 720 x 392 with a 14-row font.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row
  uint32_t Pixel(int x, int y) const {
    const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
    return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
  }
};

class GuestMachine {
 public:
  // Boots `kernel` with `initramfs`, whose /init answers the serial line (see Run); `why_not`
  // says what failed when booted() is false.
  GuestMachine(const std::string& kernel, const std::string& initramfs, const std::string& dir);
  ~GuestMachine();
  GuestMachine(const GuestMachine&) = delete;
  GuestMachine& operator=(const GuestMachine&) = delete;

  bool booted() const { return booted_; }
  const std::string& why_not() const { return why_not_; }
  double boot_seconds() const { return boot_seconds_; }

  // Runs `command` in the guest's shell and returns its exit status; `output` gets what it
  // wrote. -1 when the guest did not answer.
  int Run(const std::string& command, std::string* output = nullptr);
  // The screen as QEMU shows it now.
  Picture Screen();
  // One key on the PC's keyboard, by QEMU's name ("f6", "ret").
  bool SendKey(const std::string& key);

 private:
  // Reads the serial line until `marker` has come, or the guest has been silent too long.
  bool ReadSerialUntil(const std::string& marker, std::string& before);
  bool Qmp(const std::string& command);

  std::string dir_;
  pid_t pid_ = -1;
  int serial_in_ = -1;
  int serial_out_ = -1;
  int qmp_ = -1;
  std::string serial_;
  std::string qmp_buffer_;
  bool booted_ = false;
  std::string why_not_;
  double boot_seconds_ = 0;
  int commands_ = 0;
};

}  // namespace console_test
