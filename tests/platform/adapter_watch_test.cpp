// The watch that wakes a sleeping front: a counted write by another process wakes it, nothing
// else does, each Arm gives one wake-up, and a watch asleep on the adapter ends when destroyed.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/fronts/adapter_watch.h"
#include "platform/internal/devices/adapter.h"
#include "tests/support/test_support.h"

namespace {

using platform::Adapter;
using platform::AdapterWatch;
using namespace std::chrono_literals;

// Counts the watch's wake-ups, as a front's event queue would take them.
class Wakes {
 public:
  void Add() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    changed_.notify_all();
  }
  // Waits, generously, until there are `count`; the count then.
  int AwaitAtLeast(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, 60s, [&] { return count_ >= count; });
    return count_;
  }
  int count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

class AdapterWatchTest : public testing::Test {
 protected:
  AdapterWatchTest()
      : adapter_(dir_.File("adapter"), Adapter::Access::kShared),
        watch_(adapter_, [this] { wakes_.Add(); }) {}

  // vgactl reset from another process: it counts its write.
  void ResetFromOutside() {
    test_support::Run reset;
    reset.program = "vgactl";
    reset.args = {"reset"};
    reset.adapter = dir_.File("adapter");
    ASSERT_EQ(test_support::RunProcess(reset).exit_code, 0);
  }

  test_support::TempDir dir_;
  Adapter adapter_;
  Wakes wakes_;
  AdapterWatch watch_;
};

TEST_F(AdapterWatchTest, ACountedWriteByAnotherProcessWakesTheArmedWatchOnce) {
  watch_.Arm(adapter_.generation());
  // Asleep on the generation, it is not woken while nobody writes.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(wakes_.count(), 0);
  ResetFromOutside();
  EXPECT_EQ(wakes_.AwaitAtLeast(1), 1);
  // Woken, it waits for the next Arm: more writes call nobody.
  ResetFromOutside();
  adapter_.Touch();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(wakes_.count(), 1);
  watch_.Arm(adapter_.generation());
  adapter_.Touch();
  EXPECT_EQ(wakes_.AwaitAtLeast(2), 2);
}

TEST_F(AdapterWatchTest, AWriteBeforeTheArmWakesAtOnce) {
  const uint32_t seen = adapter_.generation();
  adapter_.Touch();  // after the front looked, before it sleeps
  watch_.Arm(seen);
  EXPECT_EQ(wakes_.AwaitAtLeast(1), 1);
}

TEST_F(AdapterWatchTest, ANewArmForAWriteTheFrontHasSeenWaitsForTheNext) {
  const uint32_t seen = adapter_.generation();
  watch_.Arm(seen);
  // The front woke for another reason, drew the write and sleeps again with it seen.
  adapter_.Touch();
  watch_.Arm(adapter_.generation());
  std::this_thread::sleep_for(200ms);
  const int woken = wakes_.count();
  EXPECT_LE(woken, 1);  // the first Arm may have fired before the second came
  watch_.Arm(adapter_.generation());
  adapter_.Touch();
  EXPECT_EQ(wakes_.AwaitAtLeast(woken + 1), woken + 1);
}

TEST(AdapterWatch, AWatchAsleepOnTheAdapterEndsWhenDestroyed) {
  test_support::TempDir dir;
  Adapter adapter(dir.File("adapter"), Adapter::Access::kShared);
  for (int round = 0; round < 20; ++round) {
    AdapterWatch watch(adapter, [] {});
    watch.Arm(adapter.generation());
    if (round % 2 == 0) std::this_thread::sleep_for(10ms);
  }
}

}  // namespace
