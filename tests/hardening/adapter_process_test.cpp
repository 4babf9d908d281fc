// What build/glyphcraft and build/ramglyph do with an adapter file that is not a good one: cut
// short, with the wrong magic, another user's, a symbolic link, a folder, taken by another
// Glyphcraft, or cut short while the editor runs on it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/internal/devices/adapter.h"
#include "tests/support/test_support.h"

namespace {

using test_support::ProcessResult;
using test_support::TempDir;

constexpr int kAdapterBytes = platform::adapter_layout::kFileBytes;

ProcessResult RunOn(const std::string& program, const std::string& adapter, const TempDir& dir,
                    const std::string& script = "wait 100\n") {
  test_support::Run run;
  run.program = program;
  run.cwd = dir.path();
  run.script = script;
  run.adapter = adapter;
  run.timeout_s = 30;
  return test_support::RunProcess(run);
}

TEST(AdapterProcess, AFileCutShortOrWithTheWrongMagicIsMadeAfresh) {
  for (const std::string& contents : {std::string(), std::string("GCVGA001"),
                                      std::string(kAdapterBytes - 1, '\0'),
                                      std::string(kAdapterBytes, 'x'),
                                      std::string(kAdapterBytes + 100, '\0')}) {
    for (const std::string program : {"glyphcraft", "ramglyph"}) {
      SCOPED_TRACE(program + " on " + std::to_string(contents.size()) + " bytes");
      TempDir dir;
      std::string adapter = dir.File("adapter");
      test_support::WriteFile(adapter, contents);
      ProcessResult result = RunOn(program, adapter, dir);
      EXPECT_EQ(result.exit_code, program == "glyphcraft" ? 124 : 255) << result.err;
      std::string file = test_support::ReadFile(adapter);
      ASSERT_EQ(file.size(), static_cast<size_t>(kAdapterBytes));
      EXPECT_EQ(file.substr(0, 8), "GCVGA001");
    }
  }
}

TEST(AdapterProcess, AnAdapterThatCannotBeUsedStopsTheProgramsWithAClearMessage) {
  struct Case {
    std::string what;
    std::function<void(const TempDir&, const std::string&)> make;
    std::string message;  // after "PROGRAM: "
  };
  const std::vector<Case> cases = {
      {"a symbolic link",
       [](const TempDir& dir, const std::string& adapter) {
         { platform::Adapter real(dir.File("real"), platform::Adapter::Access::kShared); }
         std::filesystem::create_symlink(dir.File("real"), adapter);
       },
       "the adapter file ADAPTER is a symbolic link; refusing to use it"},
      {"a folder",
       [](const TempDir&, const std::string& adapter) { std::filesystem::create_directory(adapter); },
       "cannot open the adapter file ADAPTER: Is a directory"},
      {"another user's",
       [](const TempDir&, const std::string& adapter) {
         { platform::Adapter mine(adapter, platform::Adapter::Access::kShared); }
         ASSERT_EQ(chown(adapter.c_str(), 12345, 12345), 0);
       },
       "the adapter file ADAPTER belongs to another user; refusing to use it"},
  };
  for (const Case& c : cases) {
    if (c.what == "another user's" && geteuid() != 0) {
      std::printf("skipped %s: only root can give a file to another user\n", c.what.c_str());
      continue;
    }
    for (const std::string program : {"glyphcraft", "ramglyph"}) {
      SCOPED_TRACE(program + " on " + c.what);
      TempDir dir;
      std::string adapter = dir.File("adapter");
      c.make(dir, adapter);
      ProcessResult result = RunOn(program, adapter, dir);
      EXPECT_EQ(result.exit_code, 1);
      std::string message = c.message;
      message.replace(message.find("ADAPTER"), 7, adapter);
      EXPECT_EQ(result.err, program + ": " + message + "\n");
      EXPECT_EQ(result.out, "");
    }
  }
}

// Whether another process holds the lock of the one interactive owner, within 20 s.
bool Owned(const std::string& adapter) {
  for (int attempt = 0; attempt < 2000; ++attempt) {
    int fd = open(adapter.c_str(), O_RDONLY);
    bool taken = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) close(fd);
    if (taken) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// An editor on a fresh adapter that stops in the middle of its script: its `dump` into a FIFO
// waits until the test opens the FIFO for reading. It owns the adapter while it waits. It is
// held only once its first dump is there: the editor takes the adapter before it reads its
// script, and the next program run on the same adapter writes a script of its own in its place.
class HeldEditor {
 public:
  HeldEditor(const TempDir& dir, const std::string& adapter) : fifo_(dir.File("held.fifo")) {
    { platform::Adapter fresh(adapter, platform::Adapter::Access::kShared); }
    EXPECT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
    const std::string started = dir.File("started.txt");
    running_ = std::async(std::launch::async, [&dir, adapter, started, this] {
      return RunOn("glyphcraft", adapter, dir,
                   "dump " + started + "\nwait 100\ndump " + fifo_ + "\nkey Right\nwait 100\n");
    });
    for (int attempt = 0; attempt < 2000 && !test_support::FileExists(started); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  ~HeldEditor() {
    if (running_.valid()) Release();
  }

  // Lets the editor go on and returns how it ended.
  ProcessResult Release() {
    int fd = open(fifo_.c_str(), O_RDONLY);
    char buffer[4096];
    while (fd >= 0 && read(fd, buffer, sizeof buffer) > 0) {
    }
    if (fd >= 0) close(fd);
    return running_.get();
  }

 private:
  std::string fifo_;
  std::future<ProcessResult> running_;
};

TEST(AdapterProcess, ASecondGlyphcraftOnTheSameAdapterStopsAtStart) {
  TempDir dir;
  std::string adapter = dir.File("adapter");
  HeldEditor first(dir, adapter);
  ASSERT_TRUE(Owned(adapter));

  ProcessResult second = RunOn("glyphcraft", adapter, dir);
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.err,
            "glyphcraft: another Glyphcraft is already running on the adapter " + adapter + "\n");
  // RAMGLYPH may load into the adapter while the editor runs, as a TSR could.
  ProcessResult loader = RunOn("ramglyph", adapter, dir);
  EXPECT_EQ(loader.exit_code, 255) << loader.err;

  ProcessResult ended = first.Release();
  EXPECT_EQ(ended.exit_code, 124) << ended.err;
  EXPECT_EQ(RunOn("glyphcraft", adapter, dir).exit_code, 124) << "the lock went with the first";
}

TEST(AdapterProcess, AnAdapterCutShortWhileTheEditorRunsKeepsItRunning) {
  TempDir dir;
  std::string adapter = dir.File("adapter");
  HeldEditor editor(dir, adapter);
  ASSERT_TRUE(Owned(adapter));
  ASSERT_EQ(truncate(adapter.c_str(), 0), 0);
  ProcessResult ended = editor.Release();
  EXPECT_EQ(ended.exit_code, 124) << ended.err;
  EXPECT_EQ(std::filesystem::file_size(adapter), static_cast<uintmax_t>(kAdapterBytes));
}

}  // namespace
