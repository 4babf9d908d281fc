// Glyphcraft in a real window on an X server of its own (Xvfb): the time from the start of the
// process to its first frame, with the sound setting left to its default and with sound off; the
// processor time the idle editor uses; and the time from a key event in the X server to the
// changed frame of the window. Keys go in through the XTest extension, as a keyboard's do; frames
// are read back through shared memory so that looking costs a fraction of a millisecond.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/start_times.h"
#include "tests/support/test_support.h"
#include "tests/window/harness/x_session.h"

namespace {

using Clock = std::chrono::steady_clock;

// Glyphcraft running in its window at `scale`, square or stretched to 4:3, on an Xvfb of its own.
struct RunningEditor {
  test_support::TempDir dir;
  window_test::XServer server;
  std::unique_ptr<window_test::WindowProcess> editor;
  std::unique_ptr<window_test::XClient> client;
  unsigned long window = 0;
  std::string error;

  explicit RunningEditor(int scale, bool four_by_three = false) {
    std::string program = test_support::ProgramPath("glyphcraft");
    if (!test_support::FileExists(program)) {
      error = "build/glyphcraft is not built";
      return;
    }
    if (server.display().empty()) {
      error = "Xvfb did not start";
      return;
    }
    editor = std::make_unique<window_test::WindowProcess>(
        program, std::vector<std::string>{}, server.display(), dir.File("adapter"),
        dir.File("output"),
        window_test::Settings{{"GLYPHCRAFT_SCALE", std::to_string(scale)},
                              {"GLYPHCRAFT_ASPECT", four_by_three ? "4:3" : "square"}});
    client = std::make_unique<window_test::XClient>(server.display());
    window = client->WaitForWindow("Glyphcraft");
    if (window == 0) {
      error = "no Glyphcraft window";
      return;
    }
    client->Focus(window);
    // The start-up screen and its click are done.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
};

// Whether `window` shows something other than black: its first frame is drawn.
bool FrameDrawn(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const char* bytes = image->data;
  const size_t size = static_cast<size_t>(image->bytes_per_line) * image->height;
  const bool drawn = std::any_of(bytes, bytes + size, [](char byte) { return byte != 0; });
  XDestroyImage(image);
  return drawn;
}

// From the fork of Glyphcraft to its first frame in the window.
void BM_StartToFirstFrame(benchmark::State& state) {
  const std::string program = test_support::ProgramPath("glyphcraft");
  window_test::XServer server;
  if (!test_support::FileExists(program) || server.display().empty()) {
    state.SkipWithError("no build/glyphcraft or no Xvfb");
    return;
  }
  window_test::XClient client(server.display());
  if (!client.connected()) {
    state.SkipWithError("cannot reach Xvfb");
    return;
  }
  window_test::Settings settings;
  // The harness turns sound off; an empty setting is the default.
  settings.push_back({"GLYPHCRAFT_SOUND", state.range(0) != 0 ? "" : "off"});
  StartTimes times;
  for (auto _ : state) {
    test_support::TempDir dir;
    const auto started = Clock::now();
    window_test::WindowProcess editor(program, {}, server.display(), dir.File("adapter"),
                                      dir.File("output"), settings);
    // Looked at once a millisecond, so that looking costs little of what it measures.
    const unsigned long window = client.WaitForWindow("Glyphcraft", 10000, 1);
    while (window != 0 && !FrameDrawn(client.display(), window) &&
           Clock::now() - started < std::chrono::seconds(10)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (window == 0 || !FrameDrawn(client.display(), window)) {
      state.SkipWithError("no first frame");
      break;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    times.Add(state, ms);
  }
  times.Report(state);
}
BENCHMARK(BM_StartToFirstFrame)->Apply(SoundSettingCases);

// Processor time of a process so far, in clock ticks (user and system, all its threads).
long ProcessorTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::stol(field);
    if (index == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

void BM_IdleEditorProcessorTime(benchmark::State& state) {
  RunningEditor editor(2);
  if (!editor.error.empty()) {
    state.SkipWithError(editor.error.c_str());
    return;
  }
  constexpr int kSeconds = 10;
  double percent = 0;
  for (auto _ : state) {
    long before = ProcessorTicks(editor.editor->pid());
    auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    long used = ProcessorTicks(editor.editor->pid()) - before;
    percent = 100.0 * static_cast<double>(used) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["cpu_percent_of_one_core"] = percent;
}
BENCHMARK(BM_IdleEditorProcessorTime)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The XTest call, looked up at run time: the extension's library is there with xdotool, its
// headers are not needed for one function.
using FakeKeyEvent = int (*)(Display*, unsigned int, int, unsigned long);

// A part of the window's frames through MIT-SHM.
class FrameReader {
 public:
  FrameReader(Display* display, Window window, int x, int y, int width, int height)
      : display_(display), window_(window), x_(x), y_(y) {
    image_ = XShmCreateImage(display, DefaultVisual(display, DefaultScreen(display)),
                             static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))),
                             ZPixmap, nullptr, &segment_, static_cast<unsigned>(width),
                             static_cast<unsigned>(height));
    bytes_ = static_cast<size_t>(image_->bytes_per_line) * height;
    segment_.shmid = shmget(IPC_PRIVATE, bytes_, IPC_CREAT | 0600);
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    segment_.readOnly = False;
    XShmAttach(display, &segment_);
  }
  ~FrameReader() {
    XShmDetach(display_, &segment_);
    shmdt(segment_.shmaddr);
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    image_->data = nullptr;
    XDestroyImage(image_);
  }
  std::vector<char> Read() {
    XShmGetImage(display_, window_, image_, x_, y_, AllPlanes);
    return std::vector<char>(image_->data, image_->data + bytes_);
  }
  // Whether the part looks different from `frame` now.
  bool DiffersFrom(const std::vector<char>& frame) {
    XShmGetImage(display_, window_, image_, x_, y_, AllPlanes);
    return std::memcmp(image_->data, frame.data(), bytes_) != 0;
  }
  int pixels_per_line() const { return image_->bytes_per_line / 4; }

 private:
  Display* display_;
  Window window_;
  int x_, y_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  size_t bytes_ = 0;
};

// The part's picture once it has not changed for 100 ms: a key's tone and repaint are over.
std::vector<char> Settled(FrameReader& frames) {
  std::vector<char> frame = frames.Read();
  for (auto still_since = Clock::now(); Clock::now() - still_since < std::chrono::milliseconds(100);) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<char> now = frames.Read();
    if (now != frame) {
      frame = now;
      still_since = Clock::now();
    }
  }
  return frame;
}

void PressKey(FakeKeyEvent fake_key, Display* display, unsigned int key) {
  fake_key(display, key, True, 0);
  fake_key(display, key, False, 0);
  XFlush(display);
}

// The arguments are the window's scale and whether it is stretched to 4:3 (1) or square (0).
void BM_KeyToChangedFrame(benchmark::State& state) {
  RunningEditor editor(static_cast<int>(state.range(0)), state.range(1) != 0);
  if (!editor.error.empty()) {
    state.SkipWithError(editor.error.c_str());
    return;
  }
  void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
  auto fake_key = xtest != nullptr ? reinterpret_cast<FakeKeyEvent>(dlsym(xtest, "XTestFakeKeyEvent")) : nullptr;
  Display* display = XOpenDisplay(editor.server.display().c_str());
  if (fake_key == nullptr || display == nullptr || !XShmQueryExtension(display)) {
    state.SkipWithError("no XTest or MIT-SHM");
    return;
  }
  // Right and Left move the grid cursor, and each changes the screen. Once untimed, to find the
  // part of the window they change: the timed presses look at that part only, so that looking
  // stays far quicker than what it measures.
  const unsigned int keys[2] = {XKeysymToKeycode(display, XK_Right), XKeysymToKeycode(display, XK_Left)};
  int width = 0, height = 0;
  editor.client->Size(editor.window, width, height);
  int left = width, top = height, right = -1, bottom = -1;
  {
    FrameReader whole(display, editor.window, 0, 0, width, height);
    for (unsigned int key : keys) {
      std::vector<char> before = Settled(whole);
      PressKey(fake_key, display, key);
      std::vector<char> after = Settled(whole);
      const uint32_t* a = reinterpret_cast<const uint32_t*>(before.data());
      const uint32_t* b = reinterpret_cast<const uint32_t*>(after.data());
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          size_t at = static_cast<size_t>(y) * whole.pixels_per_line() + x;
          if (a[at] == b[at]) continue;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
  }
  if (right < 0) {
    state.SkipWithError("the keys change nothing on the screen");
    return;
  }
  auto reader = std::make_unique<FrameReader>(display, editor.window, left, top, right - left + 1,
                                              bottom - top + 1);
  FrameReader& frames = *reader;
  int next = 0;
  double worst_ms = 0, total_ms = 0;
  int count = 0;
  for (auto _ : state) {
    std::vector<char> before = Settled(frames);
    auto sent = Clock::now();
    PressKey(fake_key, display, keys[next]);
    next = 1 - next;
    double ms = 0;
    while (!frames.DiffersFrom(before)) {
      if (Clock::now() - sent > std::chrono::seconds(2)) {
        state.SkipWithError("the key changed nothing on the screen");
        break;
      }
    }
    ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    state.SetIterationTime(ms / 1000);
    worst_ms = std::max(worst_ms, ms);
    total_ms += ms;
    ++count;
  }
  state.counters["mean_ms"] = count > 0 ? total_ms / count : 0;
  state.counters["worst_ms"] = worst_ms;
  reader.reset();
  XCloseDisplay(display);
  dlclose(xtest);
}
BENCHMARK(BM_KeyToChangedFrame)
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
