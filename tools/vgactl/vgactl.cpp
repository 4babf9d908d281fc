// vgactl: looks at and resets the adapter that Glyphcraft and RAMGLYPH use.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/adapter.h"
#include "platform/fronts/adapter_window.h"
#include "platform/machine.h"
#include "platform/png_image.h"
#include "platform/screen_dump.h"
#include "platform/trace.h"
#include "platform/vga_renderer.h"
#include "platform/video_bios.h"

namespace {

constexpr char kUsage[] =
    "usage: vgactl text            print the screen as a dump\n"
    "       vgactl shot FILE.png   write a picture of the screen\n"
    "       vgactl font FILE       write font block 0 as 256 x 16 row bytes\n"
    "       vgactl reset           set mode 3: blank screen, built-in font\n"
    "       vgactl show            a window that shows the screen live until it is closed\n"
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

int Show(const platform::Adapter& adapter) {
#if GLYPHCRAFT_WINDOW_FRONT
  try {
    platform::ShowAdapterWindow(adapter);
    return 0;
  } catch (const platform::FrontError& error) {
    std::fprintf(stderr, "vgactl: %s\n", error.message.c_str());
    return error.exit_code;
  }
#else
  (void)adapter;
  std::fputs("vgactl: the window front is not part of this build\n", stderr);
  return 1;
#endif
}

int Reset(platform::Adapter& adapter) {
  platform::Trace no_trace;
  platform::VideoBios(adapter, no_trace).SetMode(3);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  bool takes_file = command == "shot" || command == "font";
  bool known = takes_file || command == "text" || command == "reset" || command == "show";
  if (!known || argc != (takes_file ? 3 : 2)) return Usage();
  try {
    platform::Adapter adapter(platform::Adapter::DefaultPath(), platform::Adapter::Access::kShared);
    if (command == "text" || command == "shot" || command == "show") NoteForeignMode(adapter);
    if (command == "text") return Text(adapter);
    if (command == "shot") return Shot(adapter, argv[2]);
    if (command == "font") return Font(adapter, argv[2]);
    if (command == "show") return Show(adapter);
    return Reset(adapter);
  } catch (const platform::AdapterError& error) {
    std::fprintf(stderr, "vgactl: %s\n", error.message.c_str());
    return 1;
  }
}
