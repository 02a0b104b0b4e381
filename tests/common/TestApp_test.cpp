// The waits every suite leans on: they handle what comes, notice a condition as soon as it holds, and sleep
// in between, so that a test waiting on a timer or another process leaves the cores to that work.
#include "common/TestApp.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

using corvane::test::PumpEvents;
using corvane::test::PumpUntil;

// CPU time this thread has used, in milliseconds.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

class TestWaits : public ::testing::Test {
 protected:
  void SetUp() override { corvane::test::EnsureApplication(); }
};

TEST_F(TestWaits, HandleWhatComesWithinTheWait) {
  bool fired = false;
  QTimer::singleShot(50, [&] { fired = true; });
  PumpEvents(300);
  EXPECT_TRUE(fired);

  bool reached = false;
  QTimer::singleShot(50, [&] { reached = true; });
  EXPECT_TRUE(PumpUntil([&] { return reached; }));
}

TEST_F(TestWaits, PumpUntilGivesUpAtItsBound) {
  EXPECT_FALSE(PumpUntil([] { return false; }, 100));
}

TEST_F(TestWaits, PumpUntilSeesAConditionNoEventAnnounces) {
  std::atomic<bool> set{false};
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    set = true;
  });
  // Bounded well below the test's time-out, so that a wait that sleeps until an event that never comes
  // fails here instead of hanging.
  const bool seen = PumpUntil([&] { return set.load(); }, 20000);
  other.join();
  EXPECT_TRUE(seen);
}

// CPU time the waits take while nothing comes.
struct TWaitCpu {
  double events;
  double until;
};
TWaitCpu CpuOfWaits(int milliseconds) {
  const double beforeEvents = ThreadCpuMs();
  PumpEvents(milliseconds);
  const double beforeUntil = ThreadCpuMs();
  PumpUntil([] { return false; }, milliseconds);
  return {beforeUntil - beforeEvents, ThreadCpuMs() - beforeUntil};
}

// A loaded machine gives a spinning wait less of a core, never more CPU than the wait lasts; a sleeping
// wait uses a few milliseconds of it whatever the load. Before the application exists (a test of what
// works without one) there is no event loop to sleep in, and the waits still sleep.
TEST(TestWaitsCpu, WaitsSleepInsteadOfSpinning) {
  constexpr int kWaitMs = 600;
  const TWaitCpu withoutApplication = CpuOfWaits(kWaitMs);
  EXPECT_LT(withoutApplication.events, kWaitMs / 4.0) << "PumpEvents spins without an application";
  EXPECT_LT(withoutApplication.until, kWaitMs / 4.0) << "PumpUntil spins without an application";
  corvane::test::EnsureApplication();
  const TWaitCpu withApplication = CpuOfWaits(kWaitMs);
  EXPECT_LT(withApplication.events, kWaitMs / 4.0) << "PumpEvents spins";
  EXPECT_LT(withApplication.until, kWaitMs / 4.0) << "PumpUntil spins";
}

}  // namespace
