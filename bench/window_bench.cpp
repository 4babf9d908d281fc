// Glyphcraft in a real window on an X server of its own (Xvfb): the processor time the idle
// editor uses, and the time from a key event in the X server to the changed frame of the
// window. Keys go in through the XTest extension, as a keyboard's do; frames are read back
// through shared memory so that looking costs a fraction of a millisecond.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/window/harness/x_session.h"

namespace {

using Clock = std::chrono::steady_clock;

// Glyphcraft running in its window at scale 1 on an Xvfb of its own.
struct RunningEditor {
  test_support::TempDir dir;
  window_test::XServer server;
  std::unique_ptr<window_test::WindowProcess> editor;
  std::unique_ptr<window_test::XClient> client;
  unsigned long window = 0;
  std::string error;

  RunningEditor() {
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
        dir.File("output"), window_test::Settings{{"GLYPHCRAFT_SCALE", "1"}});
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
  RunningEditor editor;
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

// The window's frames through MIT-SHM.
class FrameReader {
 public:
  FrameReader(Display* display, Window window, int width, int height)
      : display_(display), window_(window) {
    image_ = XShmCreateImage(display, DefaultVisual(display, DefaultScreen(display)),
                             static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))),
                             ZPixmap, nullptr, &segment_, static_cast<unsigned>(width),
                             static_cast<unsigned>(height));
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * height,
                            IPC_CREAT | 0600);
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    segment_.readOnly = False;
    XShmAttach(display, &segment_);
    bytes_ = static_cast<size_t>(image_->bytes_per_line) * height;
  }
  ~FrameReader() {
    XShmDetach(display_, &segment_);
    shmdt(segment_.shmaddr);
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    image_->data = nullptr;
    XDestroyImage(image_);
  }
  std::vector<char> Read() {
    XShmGetImage(display_, window_, image_, 0, 0, AllPlanes);
    return std::vector<char>(image_->data, image_->data + bytes_);
  }

 private:
  Display* display_;
  Window window_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  size_t bytes_ = 0;
};

void BM_KeyToChangedFrame(benchmark::State& state) {
  RunningEditor editor;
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
  int width = 0, height = 0;
  editor.client->Size(editor.window, width, height);
  auto reader = std::make_unique<FrameReader>(display, editor.window, width, height);
  FrameReader& frames = *reader;
  // Right and Left move the grid cursor, and each changes the screen.
  const unsigned int keys[2] = {XKeysymToKeycode(display, XK_Right), XKeysymToKeycode(display, XK_Left)};
  int next = 0;
  double worst_ms = 0, total_ms = 0;
  int count = 0;
  for (auto _ : state) {
    // Wait until the screen is still for 100 ms: the last key's tone and repaint are over.
    std::vector<char> before = frames.Read();
    for (auto still_since = Clock::now(); Clock::now() - still_since < std::chrono::milliseconds(100);) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::vector<char> now = frames.Read();
      if (now != before) {
        before = now;
        still_since = Clock::now();
      }
    }
    const unsigned int key = keys[next];
    next = 1 - next;
    auto sent = Clock::now();
    fake_key(display, key, True, 0);
    fake_key(display, key, False, 0);
    XFlush(display);
    double ms = 0;
    for (;;) {
      if (frames.Read() != before) {
        ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        break;
      }
      if (Clock::now() - sent > std::chrono::seconds(2)) {
        state.SkipWithError("the key changed nothing on the screen");
        break;
      }
    }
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
BENCHMARK(BM_KeyToChangedFrame)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
