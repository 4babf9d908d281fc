#pragma once
// What the window tests and benchmarks need of X: an Xvfb of their own on a free display, the
// programs run as processes in the window front on it, and a client that finds their windows,
// takes their pictures and moves the pointer as a user would. Keys and buttons go through
// xdotool, which uses the XTest extension like a real keyboard.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

namespace window_test {

// An Xvfb server started on a display number it picks itself, stopped at the end; `options` go
// to Xvfb's command line (such as "-extension" "RENDER", which turns RENDER off). Its keyboard
// does not repeat a held key: a key-up that xdotool sends late on a busy machine would otherwise
// give the key twice.
class XServer {
 public:
  XServer(int width = 1920, int height = 1200, const std::vector<std::string>& options = {});
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  // Empty when Xvfb did not start.
  const std::string& display() const { return display_; }
  // Whether the server repeats a held key, after its delay of 660 ms.
  void SetAutoRepeat(bool on);

 private:
  pid_t pid_ = -1;
  std::string display_;
};

using Settings = std::vector<std::pair<std::string, std::string>>;

// A program of the build run on `display`, with the window front and its own adapter; its
// standard output and error go to files. Ended (SIGTERM, then SIGKILL) if still running at the
// end.
class WindowProcess {
 public:
  WindowProcess(const std::string& program, const std::vector<std::string>& args,
                const std::string& display, const std::string& adapter,
                const std::string& output_path, const Settings& settings = {});
  ~WindowProcess();
  WindowProcess(const WindowProcess&) = delete;
  WindowProcess& operator=(const WindowProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The exit code once the process ended within `timeout_ms`, else -1.
  int WaitForExit(int timeout_ms);

 private:
  pid_t pid_ = -1;
  int exit_code_ = -1;
};

// The programs' own output: the file's text so far.
std::string ReadText(const std::string& path);

// A run of another program to its end (xdotool, vgactl, ramglyph), with settings added to the
// environment; its exit code, or -1 when it had to be killed after `timeout_ms`.
int RunToEnd(const std::string& program, const std::vector<std::string>& args,
             const Settings& settings, int timeout_ms = 20000);

// xdotool ARGS on `display`.
int Xdotool(const std::string& display, const std::vector<std::string>& args);

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  bool connected() const { return display_ != nullptr; }

  // The top-level window titled `title` once it is on the screen, looked for every `poll_ms`; 0 if
  // none shows in time.
  unsigned long WaitForWindow(const std::string& title, int timeout_ms = 15000, int poll_ms = 20);
  // The X connection, for what the client does not do itself.
  ::_XDisplay* display() const { return display_; }
  bool Exists(unsigned long window);
  Picture Capture(unsigned long window);
  // The window's part from (x, y), `width` by `height` pixels.
  Picture CaptureArea(unsigned long window, int x, int y, int width, int height);
  void Size(unsigned long window, int& width, int& height);
  // Moves the window to the top left of the screen and gives it a new size.
  void Resize(unsigned long window, int width, int height);
  void Focus(unsigned long window);
  // What the X server does when a window's picture is lost: it asks the window's program to
  // draw it again, and tells no other program.
  void AskToRedraw(unsigned long window);
  // Moves the host pointer to a point of the window, as the user moving the mouse would.
  void MovePointer(unsigned long window, int x, int y);
  // Whether the X server draws a pointer where the host pointer is now: false over a window
  // that made its pointer blank.
  bool PointerShows();
  // The items of the window's CARDINAL property `name` (_NET_WM_ICON); empty when it has none.
  std::vector<uint32_t> CardinalProperty(unsigned long window, const std::string& name);
  // What a window manager sends when the user clicks the close button.
  void AskToClose(unsigned long window);

 private:
  ::_XDisplay* display_ = nullptr;
};

// Polls `done` every few milliseconds until it is true or `timeout_ms` passed.
bool Eventually(const std::function<bool()>& done, int timeout_ms = 10000);

// Whether `window` shows `picture` (720 x 400) at integer `scale` with its top left at (x, y):
// every window pixel of a picture pixel's square has its colour. `mismatches` counts the
// differing picture pixels.
bool ShowsPicture(const Picture& window, const uint32_t* picture, int x, int y, int scale,
                  int* mismatches = nullptr);

}  // namespace window_test
