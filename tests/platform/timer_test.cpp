/*
 * Checks timers on the shared run loop with a test clock in place of real time. Moving the clock
 * fires nothing by itself; callbacks run only inside runDue, which returns how many timers fired.
 * The tests therefore alternate between advancing and running, and that pairing decides which
 * firings share a round.
 */
#include "app_test_support.h"
#include "platform/Timer.h"

using platform::RunLoop;
using platform::Timer;
using testsupport::AppFixture;

namespace {

class TimerTest : public AppFixture {
 protected:
  void advance(double s) { clock->advance(std::chrono::duration<double>(s)); }
};

TEST_F(TimerTest, OneShotFiresOnceAndLeavesTheRunLoop) {
  int fired = 0;
  auto t = Timer::scheduledTimer(0.5, false, [&](Timer&) { ++fired; });
  // Stops a hundredth short of the half second, so the next step lands on the due time.
  advance(0.49);
  EXPECT_EQ(RunLoop::shared().runDue(), 0);
  advance(0.01);
  EXPECT_EQ(RunLoop::shared().runDue(), 1);
  advance(10);
  RunLoop::shared().runDue();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(t->isValid());
  EXPECT_EQ(RunLoop::shared().timerCount(), 0u);
}

TEST_F(TimerTest, RepeatingTimerKeepsItsCadenceAndNeverBursts) {
  std::vector<double> firedAt;
  auto start = clock->monotonicNow();
  auto t = Timer::scheduledTimer(1.0, true, [&](Timer&) {
    firedAt.push_back(std::chrono::duration<double>(clock->monotonicNow() - start).count());
  });
  advance(1.2);  // a little late: the next date stays on the 1 s grid
  RunLoop::shared().runDue();
  advance(0.8);
  RunLoop::shared().runDue();
  // The clock goes from 2.0 to 5.5, past the dates 3, 4 and 5. One firing stands for all of them
  // and the next is due at 6.5, not on the old grid at 6.0, so 6.4 brings nothing.
  advance(3.5);  // far behind: one firing, then one interval from now
  RunLoop::shared().runDue();
  RunLoop::shared().runDue();
  advance(0.9);
  RunLoop::shared().runDue();
  advance(0.1);
  RunLoop::shared().runDue();
  ASSERT_EQ(firedAt.size(), 4u);
  EXPECT_NEAR(firedAt[0], 1.2, 1e-6);
  EXPECT_NEAR(firedAt[1], 2.0, 1e-6);
  EXPECT_NEAR(firedAt[2], 5.5, 1e-6);
  EXPECT_NEAR(firedAt[3], 6.5, 1e-6);
  // A repeating timer goes on until invalidated, and its callback refers to locals of this test.
  t->invalidate();
}

TEST_F(TimerTest, InvalidatingFromCallbacksIsSafe) {
  std::vector<std::string> fired;
  // Declared before the first timer because that callback captures it by reference; it is assigned
  // before any round runs.
  std::shared_ptr<Timer> second;
  auto first = Timer::scheduledTimer(1.0, true, [&](Timer& self) {
    fired.push_back("first");
    self.invalidate();
    second->invalidate();  // due in the same round: must not fire
    // The returned pointer is dropped, yet the timer still fires later: the run loop keeps it
    // alive.
    Timer::scheduledTimer(0.0, false, [&](Timer&) { fired.push_back("made inside"); });
  });
  second = Timer::scheduledTimer(1.0, true, [&](Timer&) { fired.push_back("second"); });
  advance(1.0);
  RunLoop::shared().runDue();
  EXPECT_EQ(fired, (std::vector<std::string>{"first"}));  // the new one waits for a later round
  advance(0.001);
  RunLoop::shared().runDue();
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "made inside"}));
  EXPECT_EQ(RunLoop::shared().timerCount(), 0u);
}

TEST_F(TimerTest, HeldTimeDoesNotCount) {
  int a = 0, b = 0;
  auto ta = Timer::scheduledTimer(2.0, false, [&](Timer&) { ++a; });
  advance(1.0);
  // One of the first timer's two seconds has passed. The 50.5 held seconds count for nothing, so
  // it fires 1.0 after the resume. The timer made during the hold has its full 2.0 still to go
  // from there.
  RunLoop::shared().hold();
  auto tb = Timer::scheduledTimer(2.0, false, [&](Timer&) { ++b; });  // made while held
  advance(50);
  EXPECT_EQ(RunLoop::shared().runDue(), 0);
  advance(0.5);
  RunLoop::shared().resume();
  advance(0.99);
  RunLoop::shared().runDue();
  EXPECT_EQ(a, 0);
  advance(0.01);
  RunLoop::shared().runDue();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  advance(1.0);
  RunLoop::shared().runDue();
  EXPECT_EQ(b, 1);
}

TEST_F(TimerTest, AZeroIntervalRepeatingTimerFiresOncePerRound) {
  int fired = 0;
  auto t = Timer::scheduledTimer(0.0, true, [&](Timer&) { ++fired; });
  advance(1.0);
  RunLoop::shared().runDue();
  RunLoop::shared().runDue();
  EXPECT_EQ(fired, 1);  // the second round is before the next tenth of a millisecond
  // One millisecond is well past the tenth of a millisecond between firings, yet the round still
  // fires the timer only once.
  advance(0.001);
  RunLoop::shared().runDue();
  EXPECT_EQ(fired, 2);
  t->invalidate();
}

}  // namespace
