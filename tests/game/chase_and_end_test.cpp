// The chaser's pace and distance, and which end of a run holds in a tick.
#include <gtest/gtest.h>

#include <vector>

#include "LevelRun.h"
#include "play/Chaser.h"
#include "play/RunEnd.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(Chaser, GainsPaceAtEachNewStretchOnly) {
  Chaser chaser;
  chaser.setPace(120, 5);
  chaser.restart();
  struct Step {
    float x;
    int stretch;
    float speed;
  };
  // The first tick enters stretch 1; 1499 is still in it, 1500 starts stretch 2.
  const Step steps[] = {{0, 1, 125}, {700, 1, 125}, {1499, 1, 125}, {1500, 2, 130}, {3100, 3, 135}, {3200, 3, 135}};
  for (const Step& s : steps) {
    chaser.advance(s.x, kDt);
    EXPECT_EQ(chaser.stretch(), s.stretch) << s.x;
    EXPECT_FLOAT_EQ(chaser.speed(), s.speed) << s.x;
  }
  chaser.restart();
  EXPECT_EQ(chaser.stretch(), 0);
  EXPECT_FLOAT_EQ(chaser.speed(), 120);
  EXPECT_FLOAT_EQ(chaser.pos(), Chaser::kStart);
}

TEST(Chaser, StepsAtItsSpeedAndNeverFallsFurtherBehindThanTheGap) {
  struct Case {
    float pos, x;
    float gap;  // answered: before the cap
    float posAfter;
  };
  // dt 0: only the cap moves the chaser.
  const Case cases[] = {
      {-5000, 0, 5000, -2000},  // far behind: pulled up to the gap
      {-2000, 0, 2000, -2000},  // at the gap: stays
      {-2000.5f, 0, 2000.5f, -2000},
      {100, 50, -50, 100},  // ahead of the quimble: caught, no cap
  };
  for (const Case& c : cases) {
    Chaser chaser;
    chaser.setPace(0, 0);
    chaser.setPos(c.pos);
    EXPECT_FLOAT_EQ(chaser.advance(c.x, 0), c.gap) << c.pos;
    EXPECT_FLOAT_EQ(chaser.pos(), c.posAfter) << c.pos;
  }
  Chaser chaser;
  chaser.setPace(60, 0);
  chaser.restart();
  chaser.advance(10, 0.5f);
  EXPECT_FLOAT_EQ(chaser.pos(), Chaser::kStart + 30);
  chaser.pushBack(200);
  EXPECT_FLOAT_EQ(chaser.pos(), Chaser::kStart - 170);
}

TEST(Chaser, EachSpeedUpgradeLevelCutsTheRise) {
  const struct {
    float rise;
    int speedLevel;
    float cut;
  } cases[] = {{5, 0, 5}, {5, 1, 4.4f}, {3, 6, static_cast<float>(3 - 3.6)}, {0, 3, static_cast<float>(-1.8)}};
  for (const auto& c : cases) {
    Chaser chaser;
    chaser.setPace(120, c.rise, c.speedLevel);
    EXPECT_FLOAT_EQ(chaser.increase(), c.cut) << c.rise << " at speed level " << c.speedLevel;
    chaser.restart();
    chaser.advance(0, kDt);
    EXPECT_FLOAT_EQ(chaser.speed(), 120 + c.cut) << "the first tick enters stretch 1";
  }
}

// The calibration's held start speed is the play chaser's own limit: at it the
// chaser never catches the recorded run, one point per second faster it does.
TEST(Chaser, CalibrationHoldsTheFastestStartThePlayChaserDoesNotCatch) {
  // A run that slows on a climb now and then, for three minutes.
  std::vector<float> heroX;
  float x = 0;
  for (int t = 0; t < 60 * 180; ++t) {
    x += ((t / 600) % 3 == 2 ? 150.0f : 420.0f) * kDt;
    heroX.push_back(x);
  }
  auto caughtAt = [&](int speed, int rise, int speedLevel) {
    Chaser chaser;
    chaser.setPace(static_cast<float>(speed), static_cast<float>(rise), speedLevel);
    chaser.restart();
    for (const float at : heroX)
      if (chaser.advance(at, kDt) < 0) return true;
    return false;
  };
  int previous = 0;
  for (int speedLevel : {0, 6}) {
    SCOPED_TRACE(speedLevel);
    const int held = heldStartSpeed(heroX, 4, speedLevel);
    ASSERT_GT(held, 0);
    EXPECT_FALSE(caughtAt(held, 4, speedLevel));
    EXPECT_TRUE(caughtAt(held + 1, 4, speedLevel));
    EXPECT_GT(held, previous) << "a slower rise holds a faster start";
    previous = held;
  }
}

TEST(RunEnd, TheFirstEndOfATickWinsAndARunEndsOnce) {
  using E = RunEnd::Ending;
  struct Case {
    bool past, caught, spiked;
    E ending;
  };
  const Case cases[] = {
      {false, false, false, E::None},  {true, false, false, E::Finished}, {false, true, false, E::Caught},
      {false, false, true, E::Spiked}, {true, true, true, E::Finished},   {false, true, true, E::Caught},
  };
  for (const Case& c : cases) {
    RunEnd end;
    EXPECT_EQ(end.judge(c.past, c.caught, c.spiked), c.ending) << c.past << c.caught << c.spiked;
    end.end(false);
    EXPECT_EQ(end.judge(c.past, c.caught, c.spiked), E::None) << "an ended run ends no more";
  }

  RunEnd end;
  EXPECT_FALSE(end.ended());
  EXPECT_TRUE(end.end(true));
  EXPECT_FALSE(end.end(false));  // a second end changes nothing
  EXPECT_TRUE(end.ended());
  EXPECT_TRUE(end.finished());
  end.reopen();
  EXPECT_FALSE(end.ended());
  EXPECT_TRUE(end.end(false));
  EXPECT_FALSE(end.finished());
}

}  // namespace
