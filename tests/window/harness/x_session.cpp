#include "tests/window/harness/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace window_test {
namespace {

using Clock = std::chrono::steady_clock;

int ElapsedMs(Clock::time_point since) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// The environment without the Glyphcraft settings and the display of the caller, plus
// `settings`.
std::vector<std::string> Environment(const Settings& settings) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    if (text.rfind("GLYPHCRAFT_", 0) == 0 || text.rfind("DISPLAY=", 0) == 0 ||
        text.rfind("WAYLAND_DISPLAY=", 0) == 0 || text.rfind("SDL_", 0) == 0) {
      continue;
    }
    environment.push_back(text);
  }
  for (const auto& [name, value] : settings) environment.push_back(name + "=" + value);
  return environment;
}

// Starts `program`; its standard output and error go to `output_path` (none when empty).
pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
            const Settings& settings, const std::string& output_path) {
  std::vector<std::string> environment = Environment(settings);
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int input = open("/dev/null", O_RDONLY);
    int output = output_path.empty() ? open("/dev/null", O_WRONLY)
                                     : open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(input, 0);
    dup2(output, 1);
    dup2(output, 2);
    // The program's own process group, so that ending it ends what it started; and it ends when
    // the test does, however the test ends.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (program.find('/') != std::string::npos) {
      execve(program.c_str(), argv.data(), envp.data());
    } else {
      execvpe(program.c_str(), argv.data(), envp.data());
    }
    _exit(127);
  }
  return pid;
}

// The exit code of `pid` once it ended within `timeout_ms`, else -1.
int Reap(pid_t pid, int timeout_ms) {
  Clock::time_point start = Clock::now();
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0 || ElapsedMs(start) >= timeout_ms) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  if (Reap(pid, 3000) >= 0) return;
  kill(pid, SIGKILL);
  Reap(pid, 3000);
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XServer::XServer(int width, int height, const std::vector<std::string>& options) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return;
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::string fd = std::to_string(pipe_fds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    close(pipe_fds[0]);
    int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    dup2(null_fd, 2);
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::vector<const char*> argv = {"Xvfb",          "-displayfd", fd.c_str(), "-screen", "0",
                                     screen.c_str(), "-nolisten",  "tcp",      "-noreset"};
    for (const std::string& option : options) argv.push_back(option.c_str());
    argv.push_back(nullptr);
    execvp("Xvfb", const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  close(pipe_fds[1]);
  std::string number;
  Clock::time_point start = Clock::now();
  pollfd wait_fd = {pipe_fds[0], POLLIN, 0};
  while (pid_ > 0 && ElapsedMs(start) < 15000) {
    if (poll(&wait_fd, 1, 15000 - ElapsedMs(start)) <= 0) break;
    char c;
    if (read(pipe_fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(pipe_fds[0]);
  if (!number.empty()) display_ = ":" + number;
  SetAutoRepeat(false);
}

void XServer::SetAutoRepeat(bool on) {
  if (display_.empty()) return;
  XClient client(display_);
  if (!client.connected()) return;
  XKeyboardControl control{};
  control.auto_repeat_mode = on ? AutoRepeatModeOn : AutoRepeatModeOff;
  XChangeKeyboardControl(client.display(), KBAutoRepeatMode, &control);
  XSync(client.display(), False);
}

XServer::~XServer() {
  if (pid_ > 0) Stop(pid_);
}

WindowProcess::WindowProcess(const std::string& program, const std::vector<std::string>& args,
                             const std::string& display, const std::string& adapter,
                             const std::string& output_path, const Settings& settings) {
  Settings all = {{"DISPLAY", display},
                  {"GLYPHCRAFT_FRONT", "window"},
                  {"GLYPHCRAFT_ADAPTER", adapter},
                  {"GLYPHCRAFT_SOUND", "off"}};
  for (const auto& setting : settings) {
    bool replaced = false;
    for (auto& existing : all) {
      if (existing.first == setting.first) {
        existing.second = setting.second;
        replaced = true;
      }
    }
    if (!replaced) all.push_back(setting);
  }
  pid_ = Spawn(program, args, all, output_path);
}

WindowProcess::~WindowProcess() {
  if (pid_ > 0 && exit_code_ < 0) Stop(pid_);
}

int WindowProcess::WaitForExit(int timeout_ms) {
  if (exit_code_ < 0 && pid_ > 0) exit_code_ = Reap(pid_, timeout_ms);
  return exit_code_;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int RunToEnd(const std::string& program, const std::vector<std::string>& args,
             const Settings& settings, int timeout_ms) {
  pid_t pid = Spawn(program, args, settings, "");
  int code = Reap(pid, timeout_ms);
  if (code < 0) Stop(pid);
  return code;
}

int Xdotool(const std::string& display, const std::vector<std::string>& args) {
  return RunToEnd("xdotool", args, {{"DISPLAY", display}});
}

XClient::XClient(const std::string& display) {
  XSetErrorHandler(IgnoreErrors);
  display_ = XOpenDisplay(display.c_str());
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

unsigned long XClient::WaitForWindow(const std::string& title, int timeout_ms, int poll_ms) {
  Clock::time_point start = Clock::now();
  while (ElapsedMs(start) < timeout_ms) {
    Window root_return, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root_return, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && found == 0; ++i) {
        // The name's bytes as they are: st gives it as UTF8_STRING, which XFetchName does not
        // return; an ASCII title is the same bytes in either.
        XTextProperty name{};
        XWindowAttributes attributes;
        if (XGetWMName(display_, children[i], &name) && name.value != nullptr) {
          const std::string shown(reinterpret_cast<const char*>(name.value), name.nitems);
          if (title == shown && XGetWindowAttributes(display_, children[i], &attributes) &&
              attributes.map_state == IsViewable) {
            found = children[i];
          }
          XFree(name.value);
        }
      }
      if (children != nullptr) XFree(children);
    }
    if (found != 0) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(poll_ms));
  }
  return 0;
}

bool XClient::Exists(unsigned long window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) != 0;
}

Picture XClient::Capture(unsigned long window) {
  int width = 0, height = 0;
  Size(window, width, height);
  return CaptureArea(window, 0, 0, width, height);
}

Picture XClient::CaptureArea(unsigned long window, int x, int y, int width, int height) {
  Picture picture;
  XImage* image = width > 0 && height > 0
                      ? XGetImage(display_, window, x, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap)
                      : nullptr;
  if (image == nullptr) return picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      picture.pixels[static_cast<size_t>(row) * width + column] =
          static_cast<uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF;
    }
  }
  XDestroyImage(image);
  return picture;
}

std::vector<uint32_t> XClient::CardinalProperty(unsigned long window, const std::string& name) {
  std::vector<uint32_t> items;
  const Atom property = XInternAtom(display_, name.c_str(), False);
  // Read in pieces: the length is counted in 32-bit units, an icon may have a million.
  constexpr long kPieceItems = 1 << 16;
  for (long offset = 0;;) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, property, offset, kPieceItems, False, XA_CARDINAL,
                           &type, &format, &count, &left, &data) != Success) {
      return {};
    }
    // Xlib hands 32-bit items over as longs.
    if (type == XA_CARDINAL && format == 32) {
      const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
      for (unsigned long i = 0; i < count; ++i) items.push_back(static_cast<uint32_t>(values[i]));
    }
    if (data != nullptr) XFree(data);
    if (type != XA_CARDINAL || format != 32 || left == 0) break;
    offset += static_cast<long>(count);
  }
  return items;
}

void XClient::Size(unsigned long window, int& width, int& height) {
  XWindowAttributes attributes;
  width = height = 0;
  if (XGetWindowAttributes(display_, window, &attributes)) {
    width = attributes.width;
    height = attributes.height;
  }
}

void XClient::Resize(unsigned long window, int width, int height) {
  // At the top left, so that the whole window stays on the screen to have its picture taken.
  XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XSync(display_, False);
}

void XClient::AskToRedraw(unsigned long window) {
  XClearArea(display_, window, 0, 0, 0, 0, True);
  XSync(display_, False);
}

void XClient::Focus(unsigned long window) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
}

void XClient::MovePointer(unsigned long window, int x, int y) {
  XWarpPointer(display_, None, window, 0, 0, 0, 0, x, y);
  XSync(display_, False);
}

bool XClient::PointerShows() {
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(display_, &event_base, &error_base)) return true;
  XFixesCursorImage* cursor = XFixesGetCursorImage(display_);
  if (cursor == nullptr) return true;
  bool shows = false;
  for (int i = 0; i < cursor->width * cursor->height && !shows; ++i) {
    shows = (cursor->pixels[i] >> 24) != 0;  // any dot that is not transparent
  }
  XFree(cursor);
  return shows;
}

void XClient::AskToClose(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

bool Eventually(const std::function<bool()>& done, int timeout_ms) {
  Clock::time_point start = Clock::now();
  for (;;) {
    if (done()) return true;
    if (ElapsedMs(start) >= timeout_ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool ShowsPicture(const Picture& window, const uint32_t* picture, int x, int y, int scale,
                  int* mismatches) {
  constexpr int kWidth = 720, kHeight = 400;
  int differing = 0;
  if (x < 0 || y < 0 || x + kWidth * scale > window.width || y + kHeight * scale > window.height) {
    differing = kWidth * kHeight;
  } else {
    for (int row = 0; row < kHeight; ++row) {
      for (int column = 0; column < kWidth; ++column) {
        const uint32_t want = picture[row * kWidth + column];
        bool same = true;
        for (int dy = 0; dy < scale && same; ++dy) {
          for (int dx = 0; dx < scale && same; ++dx) {
            same = window.At(x + column * scale + dx, y + row * scale + dy) == want;
          }
        }
        if (!same) ++differing;
      }
    }
  }
  if (mismatches != nullptr) *mismatches = differing;
  return differing == 0;
}

}  // namespace window_test
