#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/FramePacer.h"

namespace {

using platform::FramePacer;
constexpr double kTick = FramePacer::kTickSeconds;

// Ticks per frame for a run of frame intervals.
std::vector<int> ticksOf(FramePacer& pacer, const std::vector<double>& intervals) {
  std::vector<int> out;
  for (double dt : intervals) out.push_back(pacer.ticksFor(dt));
  return out;
}

TEST(FramePacer, VsyncedFramesRunOneTickEachEvenWhenTheSyncWobbles) {
  struct Case {
    const char* what;
    double first, second;  // intervals, alternating
  } cases[] = {
      {"exact 60 Hz", kTick, kTick},
      {"a millisecond early, then late", kTick - 0.001, kTick + 0.001},
      {"59.94 Hz", 1 / 59.94, 1 / 59.94},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FramePacer pacer;
    std::vector<double> intervals;
    for (int i = 0; i < 120; ++i) intervals.push_back(i % 2 ? c.second : c.first);
    int total = 0, odd = 0;
    for (int n : ticksOf(pacer, intervals)) {
      total += n;
      odd += n != 1;
    }
    double seconds = 0;
    for (double dt : intervals) seconds += dt;
    // Never more than the time asks for, never a tick behind.
    EXPECT_LE(std::abs(total - seconds / kTick), 1.0);
    EXPECT_LE(odd, 1) << "frames with no tick or two";
  }
}

TEST(FramePacer, FastDisplaysAndStallsKeepSixtyTicksASecond) {
  FramePacer pacer(5);
  // 144 Hz for a second: 60 ticks, at most one in a frame.
  int total = 0, most = 0;
  for (int i = 0; i < 144; ++i) {
    const int n = pacer.ticksFor(1.0 / 144);
    total += n;
    most = std::max(most, n);
  }
  EXPECT_NEAR(total, 60, 1);
  EXPECT_EQ(most, 1);
  // A stall runs five ticks and drops the rest; what is owed stays small.
  EXPECT_EQ(pacer.ticksFor(1.0), 5);
  EXPECT_EQ(pacer.ticksFor(0), 0);
  EXPECT_EQ(pacer.ticksFor(-1), 0);
  EXPECT_EQ(pacer.ticksFor(std::nan("")), 0);
  EXPECT_LE(pacer.untilNextTick(), kTick);
  EXPECT_GE(pacer.untilNextTick(), kTick - FramePacer::kSlackSeconds - 1e-9);
  EXPECT_EQ(pacer.ticksFor(pacer.untilNextTick()), 1);
}

}  // namespace
