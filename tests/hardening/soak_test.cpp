// A seeded random walk over the whole editor: build/glyphcraft with the script front in a folder
// of a few font files, a screen dump after every event, the rules of soak_check.h on each, and
// the folder checked when the walk is over. A failing walk prints its seed and the command
// that replays it. The settings SOAK_SEED (the first seed), SOAK_WALKS and SOAK_EVENTS (events
// per walk) make longer runs; bench/soak.sh is one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tests/hardening/soak_check.h"
#include "tests/hardening/soak_walk.h"
#include "tests/support/font_files.h"
#include "tests/support/glyphcraft_run.h"

namespace {

using test_support::TempDir;

// What CI runs: a bounded number of events, well within a minute also with the sanitizers.
constexpr long kWalks = 10;
constexpr long kEventsPerWalk = 300;
// Long enough for any command to finish in the virtual time of the script, for each key of an
// event (a typed text gives several).
constexpr int kSettleMs = 400;

long Setting(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

// A font with `value` in a few cells of every record.
std::string FontWith(uint8_t value, size_t stride) {
  test_support::FontPatterns font{};
  for (size_t i = 0; i < test_support::kFontFileBytes; i += stride) {
    font[i / RECORD_SIZE][i % RECORD_SIZE] = value;
  }
  return test_support::FontFileOf(font);
}

void MakeFolder(const TempDir& fonts) {
  test_support::WriteFile(fonts.File("PLAIN.SCR"), FontWith(1, 7));
  // Cell values other than 1 stay as they are until the cell is edited.
  std::string bright = FontWith(255, 11);
  for (size_t i = 5; i < bright.size(); i += 13) bright[i] = 7;
  test_support::WriteFile(fonts.File("BRIGHT.SCR"), bright);
  test_support::WriteFile(fonts.File("SHORT.SCR"),
                          FontWith(1, 5).substr(0, test_support::kFontFileBytes - 1));
  test_support::WriteFile(fonts.File("LOCKED.SCR"), FontWith(1, 3));
  chmod(fonts.File("LOCKED.SCR").c_str(), 0444);
  test_support::WriteFile(fonts.File("README.TXT"), "not a font\n");
}

const std::vector<std::string> kNames = {"plain", "bright", "short", "locked", "Plain", "new"};

struct WalkResult {
  long events = 0;       // events the editor took
  int quits = 0;         // times the walk confirmed the quit dialog and the editor was started again
  int overwrites = 0;    // confirmed overwrites and deletes
  int deletes = 0;
  std::string failure;   // empty when every rule held
};

// One walk over one folder. When the walk confirms the quit dialog, the editor is started again
// on the same folder and adapter for the rest of it.
class SoakWalk {
 public:
  SoakWalk(uint64_t seed, long events) {
    MakeFolder(fonts_);
    before_ = soak::ReadFolder(fonts_.path());
    soak::Walk walk(seed, kNames);
    for (long i = 0; i < events; ++i) steps_.push_back(walk.Next());
  }

  WalkResult Run() {
    size_t next = 0;
    for (int run = 0; next < steps_.size() && result_.failure.empty(); ++run) {
      next = RunEditor(run, next);
    }
    result_.overwrites = static_cast<int>(overwritten_.size());
    result_.deletes = static_cast<int>(deleted_.size());
    std::string damage = soak::FolderDamage(before_, fonts_.path(), overwritten_, deleted_);
    if (!damage.empty()) Fail("the folder: " + damage);
    return result_;
  }

 private:
  std::string DumpName(size_t step) const { return work_.File("d" + std::to_string(step) + ".txt"); }
  std::string StartName(int run) const { return work_.File("start" + std::to_string(run) + ".txt"); }
  void Fail(const std::string& why) {
    if (result_.failure.empty()) result_.failure = why;
  }

  // Runs the editor with the steps from `first` on; returns the first step it did not take.
  size_t RunEditor(int run_number, size_t first) {
    std::string script = "wait 300\ndump " + StartName(run_number) + "\n";
    for (size_t i = first; i < steps_.size(); ++i) {
      int settle_ms = kSettleMs * std::max<int>(1, static_cast<int>(steps_[i].keys.size()));
      script += steps_[i].script + "wait " + std::to_string(settle_ms) + "\ndump " + DumpName(i) + "\n";
    }
    // Out of whatever dialog the walk left open, then a save that shows what the table holds.
    for (int i = 0; i < 6; ++i) script += "key Esc\nwait 300\n";
    script += "dump " + work_.File("end.txt") +
              "\nkey F2\nkey C-y\ntype soakend\nkey Enter\nkey Enter\nwait 1000\n";

    test_support::Run run;
    run.program = "glyphcraft";
    run.cwd = fonts_.path();
    run.script = script;
    run.adapter = work_.File("adapter");
    test_support::ProcessResult process = test_support::RunProcess(run);
    bool quit = process.exit_code == 0;
    if (process.exit_code != 124 && !quit) Fail("exit code " + std::to_string(process.exit_code));
    if (!process.err.empty()) Fail("standard error: " + process.err);

    const test_support::Dump start = test_support::ParseDump(test_support::ReadFile(StartName(run_number)));
    test_support::Dump screen = start;
    size_t i = first;
    for (; i < steps_.size() && result_.failure.empty(); ++i) {
      std::string dump = test_support::ReadFile(DumpName(i));
      if (dump.empty()) {
        if (!quit) Fail("no dump after event " + std::to_string(i + 1));
        ++result_.quits;
        ++result_.events;
        return i + 1;  // the event that quit
      }
      // What the event's keys may have answered is on the screen before it.
      const soak::Event& step = steps_[i];
      std::string overwrite = soak::OverwrittenBy(screen, step.keys);
      if (!overwrite.empty()) overwritten_.insert(overwrite);
      for (const std::string& name : soak::DeletedBy(screen, step.keys)) deleted_.insert(name);
      screen = test_support::ParseDump(dump);
      std::string broken = soak::BrokenRule(start, screen);
      // A dump taken while the quit dialog ends shows the screen the editor started from.
      bool quitting = quit && test_support::ReadFile(DumpName(i + 1)).empty();
      if (!broken.empty() && !quitting) {
        Fail("after event " + std::to_string(i + 1) + " (" +
             step.script.substr(0, step.script.find('\n')) + "): " + broken);
      }
      ++result_.events;
    }
    if (result_.failure.empty() && quit) Fail("the editor ended without the quit dialog");
    if (result_.failure.empty()) {
      test_support::Dump end = test_support::ParseDump(test_support::ReadFile(work_.File("end.txt")));
      if (soak::DialogOn(end) != soak::Dialog::kNone) Fail("Esc does not bring the main screen back");
      std::string broken = soak::BrokenRule(start, end);
      if (!broken.empty()) Fail("at the end: " + broken);
      if (!test_support::FileExists(fonts_.File("SOAKEND.SCR"))) Fail("the last save wrote nothing");
    }
    return i;
  }

  TempDir fonts_;
  TempDir work_;
  soak::Folder before_;
  std::vector<soak::Event> steps_;
  std::set<std::string> overwritten_, deleted_;
  WalkResult result_;
};

TEST(Soak, ARandomWalkKeepsTheEditorWholeAndLosesNoFile) {
  const uint64_t first_seed = static_cast<uint64_t>(Setting("SOAK_SEED", 1));
  const long walks = Setting("SOAK_WALKS", kWalks);
  const long events = Setting("SOAK_EVENTS", kEventsPerWalk);
  long soaked = 0, quits = 0, overwrites = 0, deletes = 0;
  auto started = std::chrono::steady_clock::now();
  for (long n = 0; n < walks; ++n) {
    uint64_t seed = first_seed + static_cast<uint64_t>(n);
    WalkResult walked = SoakWalk(seed, events).Run();
    soaked += walked.events;
    quits += walked.quits;
    overwrites += walked.overwrites;
    deletes += walked.deletes;
    if (!walked.failure.empty()) {
      ADD_FAILURE() << "seed " << seed << ": " << walked.failure << "\nreplay: SOAK_SEED=" << seed
                    << " SOAK_WALKS=1 SOAK_EVENTS=" << events << " " << GLYPHCRAFT_BUILD_DIR
                    << "/tests/hardening_tests --gtest_filter=Soak.*";
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "soaked " << soaked << " events in " << walks << " walks from seed " << first_seed
            << " in " << seconds << " s: " << static_cast<long>(soaked / seconds)
            << " events per second; the quit dialog ended the editor " << quits << " times, "
            << overwrites << " files overwritten and " << deletes << " deleted\n";
}

}  // namespace
