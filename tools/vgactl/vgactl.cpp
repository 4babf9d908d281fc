// vgactl: looks at, draws on and resets the adapter that Glyphcraft and RAMGLYPH use.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/internal/bios/video_bios.h"
#include "platform/internal/devices/adapter.h"
#include "platform/internal/devices/screen_dump.h"
#include "platform/internal/devices/vga_renderer.h"
#include "platform/internal/help_and_version.h"
#include "platform/internal/host/cp437.h"
#include "platform/internal/host/png_image.h"
#include "platform/internal/trace.h"

namespace {

constexpr char kUsage[] =
    "usage: vgactl text            print the screen as a dump\n"
    "       vgactl shot FILE.png   write a picture of the screen\n"
    "       vgactl font FILE       write font block 0 as 256 x 16 row bytes\n"
    "       vgactl reset           set mode 3: blank screen, built-in font\n"
    "       vgactl chars [TEXT]    put a table of the 256 codes, and TEXT, on the screen\n"
    "       vgactl show            a window that shows the screen live until it is closed\n"
    "       vgactl --help | --version\n"
    "The adapter is GLYPHCRAFT_ADAPTER, else $XDG_RUNTIME_DIR/glyphcraft/adapter,\n"
    "else $HOME/.cache/glyphcraft/adapter.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Mode 3 is the only mode set here; a file holding another was written by something else. Its
// memory is still shown, as the 80x25 text it is in mode 3, and the user is told.
void NoteForeignMode(const platform::Adapter& adapter) {
  if (adapter.mode() == 3) return;
  std::fprintf(stderr,
               "vgactl: the adapter holds video mode %u, which nothing here sets; shown as the "
               "text of mode 3\n",
               adapter.mode());
}

int Text(platform::Adapter& adapter) {
  // The mouse belongs to a running program, not to the adapter: the driver's start cell.
  std::string dump = platform::ScreenDump(adapter, 1, 1);
  if (std::fwrite(dump.data(), 1, dump.size(), stdout) != dump.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "vgactl: cannot write the dump: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

int Shot(platform::Adapter& adapter, const char* path) {
  std::vector<uint32_t> pixels(platform::kPictureWidth * platform::kPictureHeight);
  platform::RenderScreen(platform::ViewOf(adapter, nullptr), true, pixels.data());
  std::string error;
  if (!platform::WritePng(path, pixels.data(), platform::kPictureWidth, platform::kPictureHeight,
                          error)) {
    std::fprintf(stderr, "vgactl: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int Font(platform::Adapter& adapter, const char* path) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "vgactl: cannot write %s: %s\n", path, std::strerror(errno));
    return 1;
  }
  const std::string rows = platform::FontDump(adapter);
  const bool written = std::fwrite(rows.data(), 1, rows.size(), out) == rows.size();
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "vgactl: cannot write %s: %s\n", path, std::strerror(errno));
    return 1;
  }
  return 0;
}

#if GLYPHCRAFT_WINDOW_FRONT
// The window program: beside this one in the build folder, else where the install puts it.
std::string ShowProgram() {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "";
  const std::string own(self, static_cast<size_t>(length));
  const std::string folder = own.substr(0, own.rfind('/') + 1);
  const std::string beside = folder + "vgactl-show";
  if (access(beside.c_str(), X_OK) == 0) return beside;
  return folder + VGACTL_SHOW_FROM_BIN "/vgactl-show";
}
#endif

// Returns only when the window program cannot be started.
int Show() {
#if GLYPHCRAFT_WINDOW_FRONT
  const std::string program = ShowProgram();
  execl(program.c_str(), "vgactl show", static_cast<char*>(nullptr));
  std::fprintf(stderr, "vgactl: cannot start the window program %s: %s\n", program.c_str(),
               std::strerror(errno));
#else
  std::fputs("vgactl: the window front is not part of this build\n", stderr);
#endif
  return 1;
}

// The screen of `chars`: column labels 0 to F on the top row, row labels 00 to F0 at the left, so
// that a code is its row label plus its column label; TEXT below. 0-based cells.
constexpr int kRowLabelColumn = 15;
constexpr int kFirstCodeColumn = kRowLabelColumn + 5;
constexpr int kCodeStep = 3;
constexpr int kFirstCodeRow = 1;
constexpr int kTextRow = kFirstCodeRow + 17;
constexpr int kTextRows = 6;
constexpr uint8_t kLabelAttribute = 0x07;  // light grey on black
constexpr uint8_t kCodeAttribute = 0x0F;   // white on black

using TextLines = std::vector<std::vector<uint8_t>>;

std::string CodePointName(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  bool printable = code_point >= 0xA0 || (code_point >= 0x20 && code_point < 0x7F);
  return printable ? std::string(name) + " (" + platform::Utf8(code_point) + ")" : name;
}

// TEXT as code page 437 codes in lines of at most 80, a line feed starting the next; nothing and
// a message on standard error when it cannot be shown.
std::optional<TextLines> TextCodes(std::string_view text) {
  TextLines lines;
  if (text.empty()) return lines;
  lines.emplace_back();
  for (size_t at = 0; at < text.size();) {
    long code_point = platform::DecodeUtf8(text, at);
    if (code_point < 0) {
      std::fputs("vgactl: TEXT is not UTF-8\n", stderr);
      return std::nullopt;
    }
    if (code_point == '\n') {
      lines.emplace_back();
      continue;
    }
    int code = platform::Cp437FromUnicode(static_cast<char32_t>(code_point));
    if (code < 0) {
      std::fprintf(stderr,
                   "vgactl: code page 437 cannot show %s; TEXT may hold its characters and line "
                   "feeds\n",
                   CodePointName(static_cast<char32_t>(code_point)).c_str());
      return std::nullopt;
    }
    if (lines.back().size() == platform::kScreenColumns) lines.emplace_back();
    lines.back().push_back(static_cast<uint8_t>(code));
  }
  if (lines.size() > kTextRows) {
    std::fprintf(stderr, "vgactl: TEXT takes more than the %d lines of %d below the table\n",
                 kTextRows, platform::kScreenColumns);
    return std::nullopt;
  }
  return lines;
}

void PutCell(platform::Adapter& adapter, int column, int row, uint8_t code, uint8_t attribute) {
  uint8_t* cell = adapter.video() + 2 * (row * platform::kScreenColumns + column);
  cell[0] = code;
  cell[1] = attribute;
}

void PutLabel(platform::Adapter& adapter, int column, int row, const std::string& label) {
  for (char c : label) PutCell(adapter, column++, row, static_cast<uint8_t>(c), kLabelAttribute);
}

// Drawn straight into video memory, as a text-mode program would, so every code shows its glyph,
// the control codes too; the cursor waits on the line after, where a shell would go on.
void Chars(platform::Adapter& adapter, const TextLines& lines) {
  for (int row = 0; row < platform::kScreenRows; ++row) {
    for (int column = 0; column < platform::kScreenColumns; ++column) {
      PutCell(adapter, column, row, ' ', kLabelAttribute);
    }
  }
  constexpr char kHex[] = "0123456789ABCDEF";
  for (int low = 0; low < 16; ++low) {
    PutLabel(adapter, kFirstCodeColumn + kCodeStep * low, kFirstCodeRow - 1,
             std::string(1, kHex[low]));
  }
  for (int high = 0; high < 16; ++high) {
    const int row = kFirstCodeRow + high;
    PutLabel(adapter, kRowLabelColumn, row, std::string{kHex[high], '0'});
    for (int low = 0; low < 16; ++low) {
      PutCell(adapter, kFirstCodeColumn + kCodeStep * low, row,
              static_cast<uint8_t>(16 * high + low), kCodeAttribute);
    }
  }
  int row = kTextRow;
  for (const std::vector<uint8_t>& line : lines) {
    for (size_t column = 0; column < line.size(); ++column) {
      PutCell(adapter, static_cast<int>(column), row, line[column], kCodeAttribute);
    }
    ++row;
  }
  // Setting the cursor bumps the generation, so a window shows the new screen.
  adapter.SetCursor(0, static_cast<uint8_t>(row));
}

int Reset(platform::Adapter& adapter) {
  platform::Trace no_trace;
  platform::VideoBios(adapter, no_trace).SetMode(3);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Help asked for goes to standard output; the usage of a wrong call to standard error.
  if (auto answered = platform::AnswerHelpOrVersion("vgactl", kUsage, argc, argv)) return *answered;
  if (argc < 2) return Usage();
  std::string command = argv[1];
  bool takes_file = command == "shot" || command == "font";
  bool known = takes_file || command == "text" || command == "reset" || command == "show";
  if (command == "chars" ? argc > 3 : !known || argc != (takes_file ? 3 : 2)) return Usage();
  // TEXT is checked before the adapter is opened, so a refused one changes nothing.
  std::optional<TextLines> lines;
  if (command == "chars") {
    lines = TextCodes(argc == 3 ? argv[2] : "");
    if (!lines) return 2;
  }
  try {
    platform::Adapter adapter(platform::Adapter::DefaultPath(), platform::Adapter::Access::kShared);
    if (command != "font" && command != "reset") NoteForeignMode(adapter);
    if (command == "text") return Text(adapter);
    if (command == "shot") return Shot(adapter, argv[2]);
    if (command == "font") return Font(adapter, argv[2]);
    if (command == "show") return Show();
    if (command == "chars") {
      Chars(adapter, *lines);
      return 0;
    }
    return Reset(adapter);
  } catch (const platform::AdapterError& error) {
    std::fprintf(stderr, "vgactl: %s\n", error.message.c_str());
    return 1;
  }
}
