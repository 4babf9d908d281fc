/*
 * Copies the font of a Linux virtual console, overwrites the glyphs of printable characters in
 * that copy, and sends the result back to the kernel as a whole. OpenConsoleFont turns a parsed
 * setting into a descriptor, and ConsoleFont::Read builds the mirror on a duplicate of it, so
 * either can be closed without the other. Read resolves each code to its glyph positions once, and
 * LoadShapes relies on that list afterwards. LoadShapes and Restore change the working copy first
 * and then call Write, which stops trying after one refusal.
 */
#include "platform/internal/devices/console_font.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/internal/front/front_error.h"

namespace platform {
namespace {

constexpr int kFirstCode = 33;  // the printable characters the shapes of a font file are for
constexpr int kLastCode = 126;
constexpr unsigned kTtyMajor = 4;
constexpr unsigned kLastConsoleMinor = 63;  // 64 and up are the serial ports
constexpr unsigned kMaxGlyphs = 512;
constexpr unsigned kMaxRowBytes = 4;  // 32 dots

// Minor 0 is left out because /dev/tty0 stands for whichever console is in the foreground, not for
// a fixed one.
bool IsConsoleDevice(const struct stat& status) {
  return S_ISCHR(status.st_mode) && major(status.st_rdev) == kTtyMajor &&
         minor(status.st_rdev) >= 1 && minor(status.st_rdev) <= kLastConsoleMinor;
}

// Starts with room for 1024 pairs and asks again with the kernel's own count when that is too few;
// the loop covers a map that grows between two calls. A count that is no larger than the buffer
// ends it, as another try could not do better. Failure gives an empty map, which GlyphsShowing
// takes as a font without one.
std::vector<UnimapEntry> ReadUnimap(int fd) {
  std::vector<unipair> pairs(1024);
  for (;;) {
    unimapdesc request{static_cast<unsigned short>(pairs.size()), pairs.data()};
    if (ioctl(fd, GIO_UNIMAP, &request) == 0) {
      pairs.resize(request.entry_ct);
      break;
    }
    // ENOMEM: the kernel has said how many there are.
    if (errno != ENOMEM || request.entry_ct <= pairs.size()) return {};
    pairs.resize(request.entry_ct);
  }
  std::vector<UnimapEntry> map;
  map.reserve(pairs.size());
  for (const unipair& pair : pairs) map.push_back({pair.unicode, pair.fontpos});
  return map;
}

}  // namespace

// An unset variable (null) and an empty one both mean `on`. The path is only examined with stat
// here; OpenConsoleFont checks the device again on the descriptor it opened.
ConsoleSetting ParseConsoleSetting(const char* value) {
  const std::string text = value != nullptr ? value : "on";
  if (text == "on" || text.empty()) return {};
  if (text == "off") return {ConsoleSetting::Kind::kOff, ""};
  struct stat status {};
  if (text.front() == '/' && stat(text.c_str(), &status) == 0 && IsConsoleDevice(status)) {
    return {ConsoleSetting::Kind::kDevice, text};
  }
  throw FrontError{"GLYPHCRAFT_CONSOLE=" + text +
                       ": expected on, off or a Linux virtual console such as /dev/tty1",
                   2};
}

std::vector<uint16_t> GlyphsShowing(std::span<const UnimapEntry> map, char32_t character,
                                    int glyph_count) {
  std::vector<uint16_t> glyphs;
  if (map.empty()) {
    // Without a map, code 65 gives glyph 65, and nothing if the font has 65 glyphs or fewer.
    if (character < static_cast<char32_t>(glyph_count)) glyphs.push_back(static_cast<uint16_t>(character));
    return glyphs;
  }
  for (const UnimapEntry& entry : map) {
    if (entry.character != character || entry.glyph >= glyph_count) continue;
    // A glyph listed twice for the character is kept once, so LoadShapes fills its cell once.
    if (std::find(glyphs.begin(), glyphs.end(), entry.glyph) == glyphs.end()) {
      glyphs.push_back(entry.glyph);
    }
  }
  return glyphs;
}

std::unique_ptr<ConsoleFont> OpenConsoleFont(const ConsoleSetting& setting, int terminal_fd) {
  if (setting.kind == ConsoleSetting::Kind::kOff) return nullptr;
  int fd = terminal_fd;
  std::string why_not;
  if (setting.kind == ConsoleSetting::Kind::kDevice) {
    fd = open(setting.device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) why_not = std::string("it cannot be opened (") + std::strerror(errno) + ")";
  }
  std::unique_ptr<ConsoleFont> font;
  if (fd >= 0) {
    // Another terminal (xterm, SSH, a serial line) has no font of its own to set.
    struct stat status {};
    int mode = 0;
    // The ioctl's success is the test; the mode it returns is not used. With `on`, a terminal that
    // fails here leaves `why_not` empty, so the result is nullptr without a message.
    const bool console = fstat(fd, &status) == 0 && IsConsoleDevice(status) &&
                         ioctl(fd, KDGETMODE, &mode) == 0;
    if (console) {
      font = ConsoleFont::Read(fd, why_not);
    } else if (setting.kind == ConsoleSetting::Kind::kDevice) {
      why_not = "it is no virtual console";
    }
  }
  // Only a descriptor opened above is closed; `terminal_fd` stays the caller's.
  if (setting.kind == ConsoleSetting::Kind::kDevice && fd >= 0) close(fd);
  if (!why_not.empty()) {
    std::fprintf(stderr, "%s: the console's font is left alone: %s\n", program_invocation_short_name,
                 why_not.c_str());
  }
  return font;
}

std::unique_ptr<ConsoleFont> ConsoleFont::Read(int fd, std::string& why_not) {
  std::unique_ptr<ConsoleFont> font(new ConsoleFont);
  // Room for the largest font the request below admits: 512 glyphs of 32 rows of 4 bytes, 65,536
  // bytes. The buffer must not be smaller than those limits, since the kernel fills it by them.
  font->found_.resize(kMaxGlyphs * kRowPitch * kMaxRowBytes);
  console_font_op request{};
  request.op = KD_FONT_OP_GET;
  request.width = 8 * kMaxRowBytes;
  request.height = kRowPitch;
  request.charcount = kMaxGlyphs;
  request.data = font->found_.data();
  if (ioctl(fd, KDFONTOP, &request) != 0) {
    why_not = std::string("it cannot be read (") + std::strerror(errno) + ")";
    return nullptr;
  }
  // A wider glyph would have to be a guess from the 8-dot shapes.
  if (request.width != 8) {
    why_not = "its glyphs are " + std::to_string(request.width) + " dots wide, not 8";
    return nullptr;
  }
  // The duplicate gets a number of 3 or more, so it never lands in the place of a closed standard
  // input, output or error.
  font->fd_ = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (font->fd_ < 0) {
    why_not = std::string("it cannot be kept open (") + std::strerror(errno) + ")";
    return nullptr;
  }
  font->height_ = request.height;
  font->glyph_count_ = request.charcount;
  // At 8 dots a row is one byte, so 256 glyphs leave 8,192 bytes. Both copies keep this size,
  // which Write sends.
  font->found_.resize(static_cast<size_t>(request.charcount) * kRowPitch);
  font->font_ = font->found_;
  const std::vector<UnimapEntry> map = ReadUnimap(fd);
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    font->glyphs_of_code_.push_back(
        GlyphsShowing(map, static_cast<char32_t>(code), static_cast<int>(request.charcount)));
  }
  return font;
}

ConsoleFont::~ConsoleFont() {
  if (fd_ >= 0) close(fd_);
}

// Codes outside 33 to 126 are skipped, but `i` still counts them, so the later shapes are read
// from their right place in `rows`. The whole font goes out once after the loop, and not at all
// when no glyph was touched.
void ConsoleFont::LoadShapes(uint8_t bytes_per_char, uint16_t count, uint16_t first_code,
                             const uint8_t* rows) {
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    const int code = first_code + i;
    if (code < kFirstCode || code > kLastCode) continue;
    for (uint16_t glyph : glyphs_of_code_[code - kFirstCode]) {
      uint8_t* cell = &font_[static_cast<size_t>(glyph) * kRowPitch];
      for (unsigned row = 0; row < height_; ++row) {
        cell[row] = row < bytes_per_char ? rows[i * bytes_per_char + row] : 0;
      }
      changed = true;
    }
  }
  if (changed) Write();
}

void ConsoleFont::Restore() {
  // Nothing was loaded since the start or the last restore, so the console is spared a needless
  // font change.
  if (font_ == found_) return;
  font_ = found_;
  Write();
}

void ConsoleFont::Write() {
  if (refused_) return;
  console_font_op request{};
  request.op = KD_FONT_OP_SET;
  request.width = 8;
  request.height = height_;
  request.charcount = glyph_count_;
  request.data = font_.data();
  if (ioctl(fd_, KDFONTOP, &request) == 0) return;
  refused_ = true;
  std::fprintf(stderr, "%s: the console's font is left alone: it cannot be set (%s)\n",
               program_invocation_short_name, std::strerror(errno));
}

}  // namespace platform
