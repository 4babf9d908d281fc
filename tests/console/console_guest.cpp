#include "tests/console/console_guest.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace console_test {
namespace {

// The guest's first process: the usual mounts, then a shell on the serial line for the test.
constexpr char kInit[] = R"(#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mount -t tmpfs tmpfs /tmp
exec </dev/ttyS0 >/dev/ttyS0 2>&1
stty -echo
export PATH=/bin HOME=/tmp PS1= GLYPHCRAFT_ADAPTER=/tmp/adapter GLYPHCRAFT_SOUND=off
echo @@ready
exec sh
)";

std::string Utf8Of(const std::u32string& text) {
  std::string bytes;
  for (char32_t c : text) {
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | c >> 6);
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xE0 | c >> 12);
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

std::string TerminfoEntry() {
  for (const char* path : {"/lib/terminfo/l/linux", "/usr/share/terminfo/l/linux"}) {
    if (test_support::FileExists(path)) return path;
  }
  return "";
}

}  // namespace

const std::vector<std::u32string>& ShownText() {
  static const std::vector<std::u32string> text = [] {
    std::u32string ascii;
    for (char32_t c = 0x21; c <= 0x7E; ++c) ascii += c;
    return std::vector<std::u32string>{ascii.substr(0, 79), ascii.substr(79) + U" ─│┌┐└┘├┤┼═║",
                                       U"░▒▓█▀▄ éüñçÄÖ£¥ß§µ·±°"};
  }();
  return text;
}

ConsoleGuest::ConsoleGuest(std::vector<std::pair<std::string, std::string>> files)
    : files_(std::move(files)) {}

ConsoleGuest::Boot ConsoleGuest::Start(std::string& why_not) {
  for (const char* program : {"qemu-system-x86_64", "setfont"}) {
    if (std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) != 0) {
      why_not = std::string(program) + " is not installed";
      return Boot::kUnavailable;
    }
  }
  if (!test_support::FileExists("/bin/busybox") ||
      std::system("/bin/busybox --list | grep -qx setsid") != 0) {
    why_not = "busybox-static is not installed";
    return Boot::kUnavailable;
  }
  const std::string kernel = CloudKernel(GLYPHCRAFT_CONSOLE_CACHE, why_not);
  if (kernel.empty()) return Boot::kUnavailable;

  Initramfs initramfs;
  for (const char* folder : {"/proc", "/sys", "/dev", "/tmp"}) initramfs.AddDirectory(folder);
  initramfs.AddFile("/init", kInit, 0755);
  initramfs.AddFile("/bin/busybox", test_support::ReadFile("/bin/busybox"), 0755);
  std::string setfont = "/usr/bin/setfont";
  if (!test_support::FileExists(setfont)) setfont = "/sbin/setfont";
  bool programs = initramfs.AddProgram("/bin/glyphcraft", test_support::ProgramPath("glyphcraft")) &&
                  initramfs.AddProgram("/bin/ramglyph", test_support::ProgramPath("ramglyph")) &&
                  initramfs.AddProgram("/bin/setfont", setfont);
  if (!programs || TerminfoEntry().empty()) {
    why_not = "ldd cannot list the programs' libraries, or the linux terminfo entry is missing";
    return Boot::kFailed;
  }
  initramfs.CopyHostFile(TerminfoEntry());
  // The terminal front asks for C.UTF-8 where the locale is not UTF-8, as it is not here.
  initramfs.CopyHostFile("/usr/lib/locale/C.utf8/LC_CTYPE");
  std::string text = "\033[H\033[2J";
  for (const std::u32string& line : ShownText()) text += Utf8Of(line) + "\n";
  // A font set shows the hardware cursor again: it is hidden after the font.
  initramfs.AddFile("/text", text + "\033[?25l");
  initramfs.AddFile("/bin/show", "#!/bin/sh\ncat /text >/dev/tty1\n", 0755);
  // A user besides the administrator, who may set the font of a console only where it is theirs.
  initramfs.AddFile("/etc/passwd", "root:x:0:0::/:/bin/sh\nuser:x:1000:1000::/tmp:/bin/sh\n");
  initramfs.AddFile("/etc/group", "root:x:0:\nuser:x:1000:\n");
  for (const auto& [path, content] : files_) initramfs.AddFile(path, content);
  const std::string image = dir_.File("initramfs.gz");
  initramfs.Write(image);

  machine_ = std::make_unique<GuestMachine>(kernel, image, dir_.path());
  if (!machine_->booted()) {
    why_not = machine_->why_not();
    return Boot::kFailed;
  }
  std::printf("The emulated PC booted to its shell in %.1f s.\n", machine_->boot_seconds());
  return Boot::kBooted;
}

Picture ConsoleGuest::Screen(const std::string& name) {
  Picture screen = machine_->Screen();
  Keep(screen, name);
  return screen;
}

Picture ConsoleGuest::ScreenWhen(const std::string& name,
                                 const std::function<bool(const Picture&)>& matches,
                                 int give_up_s) {
  Picture screen;
  // Five looks a second: a dump takes QEMU some milliseconds.
  for (int look = 0; look < 5 * give_up_s; ++look) {
    screen = machine_->Screen();
    if (screen.width > 0 && matches(screen)) break;
    usleep(200000);
  }
  Keep(screen, name);
  return screen;
}

void ConsoleGuest::Keep(const Picture& picture, const std::string& name) const {
  const std::string folder = std::string(GLYPHCRAFT_BUILD_DIR) + "/tests/console-screens";
  std::filesystem::create_directories(folder);
  if (picture.width > 0) SavePicture(picture, folder + "/" + name + ".ppm");
}

}  // namespace console_test
