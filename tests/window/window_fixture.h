#pragma once
// A test with an X server of its own: programs of the build started in real windows on it, their
// pictures taken, input sent through the X server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/internal/devices/adapter.h"
#include "platform/internal/devices/vga_renderer.h"
#include "platform/internal/host/png_image.h"
#include "tests/support/test_support.h"
#include "tests/window/harness/x_session.h"

namespace window_test {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<XServer>(1920, 1200, ServerOptions());
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    client_ = std::make_unique<XClient>(server_->display());
    ASSERT_TRUE(client_->connected());
  }

  // What the test's Xvfb is started with besides its screen.
  virtual std::vector<std::string> ServerOptions() const { return {}; }

  const std::string& display() const { return server_->display(); }
  XServer& server() { return *server_; }
  XClient& x() { return *client_; }
  std::string adapter() const { return dir_.File("adapter"); }
  std::string output() const { return dir_.File("output"); }
  const test_support::TempDir& dir() const { return dir_; }

  // Starts `program` in the window front and waits for its window; 0 when none shows.
  unsigned long Start(const std::string& program, const std::vector<std::string>& args = {},
                      const Settings& settings = {}, const std::string& title = "Glyphcraft") {
    process_ = std::make_unique<WindowProcess>(program, args, display(), adapter(), output(),
                                               settings);
    unsigned long window = x().WaitForWindow(title);
    if (window != 0) x().Focus(window);
    return window;
  }

  // The probe, once it said it is ready.
  unsigned long StartProbe(const std::vector<std::string>& args = {}, const Settings& settings = {}) {
    unsigned long window = Start(WINDOW_PROBE, args, settings);
    if (window != 0 && !Eventually([&] { return ReadText(output()).find("ready\n") != std::string::npos; })) {
      return 0;
    }
    return window;
  }

  WindowProcess& process() { return *process_; }

  // Waits until `window` has the size, which a resize gives it a moment later.
  void ExpectWindowSize(unsigned long window, int width, int height) {
    int got_width = 0, got_height = 0;
    Eventually([&] {
      x().Size(window, got_width, got_height);
      return got_width == width && got_height == height;
    });
    EXPECT_EQ(got_width, width);
    EXPECT_EQ(got_height, height);
  }

  // The output lines of the program that start with `prefix`.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> lines;
    std::string text = ReadText(output());
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) break;
      std::string line = text.substr(at, end - at);
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
      at = end + 1;
    }
    return lines;
  }

  // Waits until `window` shows `picture` at `scale` from (x, y); fails with the number of
  // differing pixels when it never does.
  void ExpectShows(unsigned long window, const std::vector<uint32_t>& picture, int x0 = 0,
                   int y0 = 0, int scale = 2) {
    ExpectShowsEach(window, [&] { return picture; }, x0, y0, scale);
  }

  // Waits until `window` at scale 2 shows the test's adapter as it is then, with the mouse
  // cursor at (mouse_column, mouse_row) when that is given.
  void ExpectShowsAdapter(unsigned long window, int mouse_column = 0, int mouse_row = 0) {
    ExpectShowsEach(window, [&] { return Render(adapter(), mouse_column, mouse_row); }, 0, 0, 2);
  }

  void ExpectShowsEach(unsigned long window, const std::function<std::vector<uint32_t>()>& picture,
                       int x0, int y0, int scale) {
    int mismatches = 0;
    bool shown = Eventually([&] {
      return ShowsPicture(x().Capture(window), picture().data(), x0, y0, scale, &mismatches);
    });
    EXPECT_TRUE(shown) << mismatches << " pixels of 720 x 400 differ";
  }

  // The picture of `adapter` as the renderer draws it, optionally with the mouse cursor.
  static std::vector<uint32_t> Render(const std::string& adapter_path, int mouse_column = 0,
                                      int mouse_row = 0) {
    platform::Adapter adapter(adapter_path, platform::Adapter::Access::kShared);
    platform::ScreenView view = platform::ViewOf(adapter, nullptr);
    if (mouse_column > 0) {
      view.mouse_visible = true;
      view.mouse_column = mouse_column;
      view.mouse_row = mouse_row;
    }
    std::vector<uint32_t> pixels(platform::kPictureWidth * platform::kPictureHeight);
    platform::RenderScreen(view, true, pixels.data());
    return pixels;
  }

  // The script front's `shot` of `program` after `script`, run with an adapter of its own.
  std::vector<uint32_t> ScriptShot(const std::string& program, const std::string& script,
                                   const std::vector<std::string>& args = {}) {
    std::string shot = dir_.File("shot.png");
    test_support::Run run;
    run.program = program;
    run.args = args;
    run.adapter = dir_.File("script-adapter");
    run.script = script + "\nshot " + shot + "\n";
    test_support::ProcessResult result = test_support::RunProcess(run);
    platform::PngPicture picture;
    std::string error;
    EXPECT_TRUE(platform::ReadPng(shot, picture, error)) << error << result.err;
    return picture.pixels;
  }

  // The window point in the middle of cell (column, row), 1-based, at `scale` from (x, y).
  static void CellPoint(int column, int row, int& x, int& y, int scale = 2, int x0 = 0, int y0 = 0) {
    x = x0 + (column - 1) * 9 * scale + 4 * scale;
    y = y0 + (row - 1) * 16 * scale + 8 * scale;
  }

 private:
  test_support::TempDir dir_;
  std::unique_ptr<XServer> server_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<WindowProcess> process_;
};

}  // namespace window_test
