// A save cut off by SIGKILL: the test watches the folder and kills build/glyphcraft as soon as
// the save's new file appears, or a little later, so that the kill lands while the records are
// written, while they are flushed, around the rename or after it. The font file is always one
// whole font, and what the kill leaves behind is hidden from the load dialog.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::FontFile;
using test_support::ProcessResult;
using test_support::TempDir;

// The process whose replacement file appears first in `folder`, read from the file's name
// (.NAME.PID.N); 0 when none appears within 20 s.
pid_t SaverOf(int watch_fd) {
  pollfd ready = {watch_fd, POLLIN, 0};
  if (poll(&ready, 1, 20000) <= 0) return 0;
  alignas(inotify_event) char buffer[4096];
  ssize_t got = read(watch_fd, buffer, sizeof buffer);
  for (ssize_t at = 0; at < got;) {
    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
    std::string name = event->len > 0 ? event->name : "";
    if (name.rfind(".OLD.SCR.", 0) == 0) return static_cast<pid_t>(std::stol(name.substr(9)));
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
  }
  return 0;
}

TEST(Crash, ASaveKilledAtAnyPointLeavesAWholeFont) {
  const std::string old_font = FontFile({{'~', {{8, 16}}}, {'!', {{1, 1}}}, {'Z', {{3, 3}}}});
  const std::string edited = FontFile({{'A', {{4, 8}}}});
  const std::string blank = FontFile({});
  // Each save toggles the pixel under the grid cursor of "A" and overwrites the file.
  std::string saves;
  for (int i = 0; i < 100; ++i) {
    saves += "key Space\nkey F2\nkey C-y\ntype old\nkey Enter\nkey Enter\nwait 300\n";
  }
  int kept_old = 0, kept_new = 0;
  for (int delay_us : {0, 0, 100, 300, 1000, 3000, 10000}) {
    SCOPED_TRACE("killed " + std::to_string(delay_us) + " us after the save began");
    TempDir fonts, work;
    test_support::WriteFile(fonts.File("OLD.SCR"), old_font);
    int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, fonts.path().c_str(), IN_CREATE), 0);
    test_support::Run run;
    run.program = "glyphcraft";
    run.cwd = fonts.path();
    run.script = saves;
    run.adapter = work.File("adapter");
    run.timeout_s = 30;
    std::future<ProcessResult> editor = std::async(std::launch::async, test_support::RunProcess, run);
    pid_t saver = SaverOf(watch);
    ASSERT_GT(saver, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
    kill(saver, SIGKILL);
    ProcessResult result = editor.get();
    close(watch);
    EXPECT_EQ(result.exit_code, 128 + SIGKILL) << "the editor ended before the kill";

    std::string on_disk = test_support::ReadFile(fonts.File("OLD.SCR"));
    EXPECT_TRUE(on_disk == old_font || on_disk == edited || on_disk == blank)
        << on_disk.size() << " bytes, neither the old font nor a new one";
    (on_disk == old_font ? kept_old : kept_new) += 1;
    // The backup, once there is one, is whole too: the old font or one the editor saved.
    if (test_support::FileExists(fonts.File("OLD.BAK"))) {
      std::string kept = test_support::ReadFile(fonts.File("OLD.BAK"));
      EXPECT_TRUE(kept == old_font || kept == edited || kept == blank)
          << kept.size() << " bytes in the backup, neither the old font nor a new one";
    }
    for (const auto& entry : std::filesystem::directory_iterator(fonts.path())) {
      std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "OLD.SCR" || name == "OLD.BAK" || name.rfind(".OLD.SCR.", 0) == 0 ||
                  name.rfind(".OLD.BAK.", 0) == 0)
          << name;
    }
    // The next editor lists the font alone and loads it.
    editor_test::GlyphcraftRun next;
    std::filesystem::copy(fonts.path(), next.dir().path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    next.Start("key F3\nwait 500\ndump list.txt\nkey Enter\nwait 1000\ndump loaded.txt\n");
    std::string listed = " -  old";
    listed.resize(17, ' ');
    EXPECT_EQ(editor_test::Cells(next.Screen("list.txt"), 5, 5, 17), listed);
    EXPECT_NE(editor_test::Cells(next.Screen("list.txt"), 5, 6, 4), " -  ") << "a second entry";
    EXPECT_EQ(editor_test::Cells(next.Screen("loaded.txt"), 66, 7, 8), "OLD     ");
  }
  std::printf("the font file was the old one after %d kills and a new one after %d\n", kept_old,
              kept_new);
}

}  // namespace
