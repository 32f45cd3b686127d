// The pickup pool: dealing kinds from the seeded source, the height rule,
// the magnet and its overlap test, drawing only what is in the window.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/NullRenderDevice.h"
#include "engine/RenderDevice.h"
#include "kit/AppSettings.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/UserDefaults.h"
#include "play/CoinManager.h"
#include "play/CrashDetectUtils.h"
#include "testsupport/TempFolder.h"

namespace {

// Each test gets its own settings file, a released pool and a fixed seed, so results do not depend
// on the order of the tests.
class CoinManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    platform::setDataDirectory(dir_.path());
    platform::setResourceDirectoryOverride(QUIMBLE_RESOURCES);
    platform::UserDefaults::resetStandard(dir_.file("defaults.sqlite"));
    CoinManager::releaseCoinManager();
    platform::Random::shared().seed(7);
  }
  void TearDown() override {
    CoinManager::releaseCoinManager();
    platform::UserDefaults::resetStandard();
    platform::setResourceDirectoryOverride("");
  }
  // Counts the pickups by coinType(), which doubles as the index: the tests read 0 as empty, 1
  // gold, 2 speed, 3 time, 4 spikes, 5 double, 6 magnet and 7 booster. at() throws for a type
  // outside 0 to 7, so an unknown kind fails the test instead of writing past the array.
  static std::array<int, 8> kinds(const CoinManager& m) {
    std::array<int, 8> n{};
    for (auto& c : m.coinArray()) ++n.at(static_cast<size_t>(c->coinType()));
    return n;
  }
  testsupport::TempFolder dir_;
};

TEST(CrashDetectUtilsTest, SquareTestOnAbsoluteCoordinates) {
  struct Case {
    engine::Vec2 a, b;
    float ra, rb;
    int result;
  };
  // A hit answers 4 and a miss -1. On both axes the gap between the absolute values must be
  // strictly below the sum of the radii. For (100, 50) and (119, 69) the gaps are 19 and 19, below
  // 20, although the distance is about 26.9. With zero radii even equal points miss, because 0 is
  // not below 0.
  const std::vector<Case> cases{
      {{100, 50}, {-100, 50}, 10, 10, 4},                                        // the absolute x values are equal
      {{100, 50}, {115, 50}, 10, 10, 4},    {{100, 50}, {120, 50}, 10, 10, -1},  // 20 is not below 20
      {{100, 50}, {100, 69.5f}, 10, 10, 4}, {{100, 50}, {100, 70}, 10, 10, -1},
      {{100, 50}, {119, 69}, 10, 10, 4},  // a corner of the square, outside the circle
      {{0, 0}, {0, 0}, 0, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CrashDetectUtils::DetectCircleAndCircle(c.a, c.ra, c.b, c.rb), c.result)
        << c.a.x << "," << c.a.y << " vs " << c.b.x << "," << c.b.y;
}

TEST_F(CoinManagerTest, FreshPoolIsEmptyAndReleaseMakesANewOne) {
  auto& pool = CoinManager::sharedCoinManager();
  EXPECT_EQ(pool.coinArray().size(), 100u);
  EXPECT_EQ(kinds(pool)[0], 100);
  EXPECT_EQ(pool.spikesNum(), 0);
  pool.setSpikesNum(5);
  pool.generateCoins();
  CoinManager::releaseCoinManager();
  // Asked for again, because the reference above belongs to the manager that was just released.
  auto& fresh = CoinManager::sharedCoinManager();
  EXPECT_EQ(kinds(fresh)[0], 100);
  EXPECT_EQ(fresh.spikesNum(), 0);
  EXPECT_EQ(fresh.coinArray()[0]->x(), 0);
}

TEST_F(CoinManagerTest, DealingGivesGoldTheSpikesAndTheSpecials) {
  auto& pool = CoinManager::sharedCoinManager();
  int withTime = 0, withBooster = 0, withDouble = 0, withSpeed = 0;
  const int runs = 400;
  for (int seed = 1; seed <= runs; ++seed) {
    // A seed for each run makes the 400 deals repeatable, so the chance bounds below give the same
    // verdict every time.
    platform::Random::shared().seed(static_cast<uint64_t>(seed));
    pool.setSpikesNum(0);
    pool.generateCoins();
    auto n = kinds(pool);
    ASSERT_EQ(n[0], 0);
    ASSERT_EQ(n[4], 0) << "no spikes were asked for";
    ASSERT_EQ(n[6], 1) << "the magnet always wins its index";
    // Four is the ceiling: a special can be left out by chance or lose its index to a later one.
    ASSERT_LE(n[2] + n[3] + n[5] + n[7], 4);
    ASSERT_EQ(n[1] + n[2] + n[3] + n[5] + n[6] + n[7], 100);
    withSpeed += n[2];
    withTime += n[3];
    withBooster += n[7];
    withDouble += n[5];
  }
  // Speed is always dealt (only a later special can take its index); the
  // others come by chance 3/4, 1/2 and 3/4.
  EXPECT_GT(withSpeed, runs * 95 / 100);
  // With 400 runs the expected counts are 300, 200 and 300, each allowed to stray by 40, which
  // also absorbs the few specials overwritten by later ones.
  EXPECT_NEAR(withTime, runs * 3 / 4, runs / 10);
  EXPECT_NEAR(withBooster, runs / 2, runs / 10);
  EXPECT_NEAR(withDouble, runs * 3 / 4, runs / 10);
}

TEST_F(CoinManagerTest, SpikesAreDealtBeforeTheSpecialsOverwriteThem) {
  auto& pool = CoinManager::sharedCoinManager();
  pool.setSpikesNum(10);
  pool.generateCoins();
  auto n = kinds(pool);
  EXPECT_GE(n[4], 8);  // repeats may land on one index
  EXPECT_LE(n[4], 10);

  // Far more spikes than pickups: nearly all dead, the specials still there.
  pool.setSpikesNum(1000);
  pool.generateCoins();
  n = kinds(pool);
  EXPECT_EQ(n[6], 1);
  EXPECT_EQ(n[2], 1);
  // At most five specials sit on the 100 indices, so a deal that hit every index leaves at least
  // 95 spikes; 90 allows for a few indices missed.
  EXPECT_GE(n[4], 90);
  EXPECT_EQ(n[4] + n[2] + n[3] + n[5] + n[6] + n[7] + n[1], 100);

  // An absurd count from a level file is capped instead of stalling the deal.
  pool.setSpikesNum(2147483647);
  pool.generateCoins();
  n = kinds(pool);
  EXPECT_GE(n[4], 90);
  EXPECT_EQ(n[6], 1);

  // The same seed deals the same pool.
  auto dealt = [&](uint64_t seed) {
    platform::Random::shared().seed(seed);
    pool.setSpikesNum(6);
    pool.generateCoins();
    std::vector<int> t;
    for (auto& c : pool.coinArray()) t.push_back(c->coinType());
    return t;
  };
  EXPECT_EQ(dealt(42), dealt(42));
  EXPECT_NE(dealt(42), dealt(43));
}

TEST_F(CoinManagerTest, PlacingAppliesTheHeightRuleOfTheKind) {
  auto& pool = CoinManager::sharedCoinManager();
  auto& coins = pool.coinArray();
  int liftedGold = 0, gold = 0;
  for (int round = 0; round < 40; ++round) {
    // The kinds go in before the positions, because setCoinPosition() picks the lift by the kind
    // the pickup has at that moment.
    for (int i = 0; i < 100; ++i) coins[static_cast<size_t>(i)]->setCoinType(i % 8);
    for (int i = 0; i < 100; ++i) pool.setCoinPosition(i, 10.f * i, 100);
    for (int i = 0; i < 100; ++i) {
      const Coin& c = *coins[static_cast<size_t>(i)];
      ASSERT_EQ(c.x(), 10.f * i);
      const float lift = c.y() - 100;
      if (c.coinType() == Coin::kDead) {
        ASSERT_GE(lift, 50);
        ASSERT_LE(lift, 189);
      } else if (c.coinType() == Coin::kGold) {
        ASSERT_TRUE(lift == 0 || lift == 250) << lift;
        ++gold;
        liftedGold += lift == 250;
      } else {
        ASSERT_EQ(lift, 0);
      }
    }
  }
  // 13 of the 100 pickups have i % 8 == 1, so 40 rounds place 520 gold coins. One in eight lifted
  // makes 65, and the check accepts 32 either way.
  EXPECT_NEAR(liftedGold, gold / 8, gold / 16);

  coins[0]->setCoinType(Coin::kSpeed);
  pool.setCoinPosition(0, 1, 2);
  // -1 and 100 lie just outside the pool and must be ignored. The valid placings here stop at x =
  // 990, so 5000 could only come from these calls.
  pool.setCoinPosition(-1, 5000, 5000);
  pool.setCoinPosition(100, 5000, 5000);
  for (auto& c : coins) EXPECT_NE(c->x(), 5000);
}

TEST_F(CoinManagerTest, MagnetRadiusComesFromTheUpgradeAndHasAFloor) {
  struct Case {
    int level;
    float radius;
  };
  for (const Case& c : std::vector<Case>{{0, 100}, {1, 120}, {3, 160}, {6, 220}}) {
    AppSettings::setMagnetLevel(c.level);
    // reset() runs after the level is stored, so the radius follows the new level: 100 plus 20 per
    // level, which makes 160 for level 3.
    CoinManager::sharedCoinManager().reset();
    EXPECT_FLOAT_EQ(CoinManager::sharedCoinManager().magnetRaduis(), c.radius) << "level " << c.level;
  }
  auto& pool = CoinManager::sharedCoinManager();
  // The radius stands at 220 from level 6 here, so 50 shows the floor of 100, and 150 shows that
  // the setter can go below the upgrade's radius.
  for (auto [asked, kept] : std::vector<std::pair<float, float>>{{50, 100}, {100, 100}, {150, 150}}) {
    pool.setMagnetRaduis(asked);
    EXPECT_EQ(pool.magnetRaduis(), kept);
  }
}

TEST_F(CoinManagerTest, MagnetPullsLivePickupsInReachOnly) {
  auto& pool = CoinManager::sharedCoinManager();
  pool.setMagnetRaduis(100);
  auto& c = pool.coinArray();
  struct Setup {
    int type;
    float x, y;
    bool pulled;
  };
  const std::vector<Setup> setups{
      {Coin::kGold, 1100, 540, true},  // within 118 on both axes
      {Coin::kDead, 1100, 540, false},  {Coin::kNone, 1100, 540, false},
      {Coin::kMagnet, 1000, 617, true}, {Coin::kGold, 1118, 500, false},  // 118 is not below 118
      {Coin::kGold, -1050, 500, true},                                    // absolute values: -1050 counts as 1050
  };
  for (size_t i = 0; i < setups.size(); ++i) {
    c[i]->setCoinType(setups[i].type);
    // setPulledPosition() stores the point as given, while setCoinPosition() could lift gold by
    // 250 and would raise the spike.
    c[i]->setPulledPosition(setups[i].x, setups[i].y);
  }
  const engine::Vec2 hero{1000, 500};
  pool.magnetAction(hero);
  for (size_t i = 0; i < setups.size(); ++i) {
    const auto& s = setups[i];
    SCOPED_TRACE(i);
    if (s.pulled) {
      // One pull covers a quarter of the way on each axis: 1100 becomes 1075 and 540 becomes 530.
      // The reach test uses absolute values but the step uses the real x, so -1050 moves to
      // -537.5.
      EXPECT_FLOAT_EQ(c[i]->x(), s.x + (hero.x - s.x) * 0.25f);
      EXPECT_FLOAT_EQ(c[i]->y(), s.y + (hero.y - s.y) * 0.25f);
    } else {
      EXPECT_EQ(c[i]->x(), s.x);
      EXPECT_EQ(c[i]->y(), s.y);
    }
  }
  // Repeated pulls close in on the hero and never apply the placing lift.
  for (int k = 0; k < 60; ++k) pool.magnetAction(hero);
  // Each pull leaves three quarters of the gap, so after 61 pulls the first 100 units have shrunk
  // far below 0.01.
  EXPECT_NEAR(c[0]->x(), hero.x, 0.01);
  EXPECT_NEAR(c[0]->y(), hero.y, 0.01);
}

TEST_F(CoinManagerTest, OnlyFlaggedPickupsDrawAndGoldFramesAdvanceOnTheirOwnDraws) {
  auto& pool = CoinManager::sharedCoinManager();
  auto& dev = engine::renderDevice();
  auto& c = pool.coinArray();
  c[0]->setCoinType(Coin::kGold);
  c[1]->setCoinType(Coin::kGold);
  c[2]->setCoinType(Coin::kDead);
  c[3]->setCoinType(Coin::kNone);
  c[0]->setM_fFlag(true);
  c[2]->setM_fFlag(true);
  c[3]->setM_fFlag(true);
  dev.resetCounters();
  pool.draw(dev);
  EXPECT_EQ(dev.drawCalls(), 2u) << "the flagged gold coin and the spike";

  EXPECT_EQ(c[1]->goldFrameDraws(), 0) << "an unflagged coin's animation stands still";

  // Frame 0 shows for seven draws, each later frame for six; nine frames loop.
  c[1]->setM_fFlag(true);
  std::vector<int> frames;  // the frame before each draw
  // One loop takes 7 + 6 * 8 = 55 draws. The extra pass records frame 0 coming round again and
  // makes its first draw, so the frame is still 0 afterwards.
  for (int k = 0; k < 7 + 6 * 8 + 1; ++k) {
    frames.push_back(c[1]->goldFrame());
    c[1]->draw(dev);
  }
  EXPECT_EQ(frames[6], 0);
  EXPECT_EQ(frames[7], 1);
  EXPECT_EQ(frames[12], 1);
  EXPECT_EQ(frames[13], 2);
  EXPECT_EQ(frames[7 + 6 * 7], 8);
  EXPECT_EQ(c[1]->goldFrame(), 0) << "after the last frame the loop starts over";
}

// Keeps each draw's vertex count and the centre of every quad in it.
struct QuadRecorder : engine::NullRenderDevice {
  void drawArrays(engine::Primitive mode, const engine::VertexArrays& a, int first, int count) override {
    engine::NullRenderDevice::drawArrays(mode, a, first, count);
    counts.push_back(count);
    for (int q = 0; q + 6 <= count; q += 6) {
      float x = 0, y = 0;
      for (int v = 0; v < 6; ++v) {
        // positions holds x, y pairs. If two triangles share a diagonal, its ends count twice, but
        // they lie opposite each other, so the mean of the six is still the centre.
        x += a.positions[(q + v) * 2] / 6;
        y += a.positions[(q + v) * 2 + 1] / 6;
      }
      centres.push_back({x, y});
    }
  }
  std::vector<int> counts;
  std::vector<engine::Vec2> centres;
};

TEST_F(CoinManagerTest, PickupsOfOnePictureInARowShareADrawInTheirOrder) {
  auto& pool = CoinManager::sharedCoinManager();
  auto& c = pool.coinArray();
  // Gold, gold, gold, spike, gold: three runs.
  const int kinds[] = {Coin::kGold, Coin::kGold, Coin::kGold, Coin::kDead, Coin::kGold};
  for (int i = 0; i < 5; ++i) {
    c[i]->setCoinType(kinds[i]);
    c[i]->setPulledPosition(100.f * i + 10, 50.f + i);
    c[i]->setM_fFlag(true);
  }
  auto recorder = std::make_shared<QuadRecorder>();
  engine::setRenderDevice(recorder);
  pool.draw(*recorder);
  // Puts a plain null device back so later tests do not draw into this recorder; the local
  // shared_ptr keeps it alive for the checks.
  engine::setRenderDevice(std::make_shared<engine::NullRenderDevice>());
  // Six vertices a quad: three gold coins make 18. The last gold coin is not joined to them,
  // because the spike between has to be drawn before it.
  EXPECT_EQ(recorder->counts, (std::vector<int>{18, 6, 6}));
  ASSERT_EQ(recorder->centres.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(recorder->centres[i].x, 100.f * i + 10, 0.01) << i;
    EXPECT_NEAR(recorder->centres[i].y, 50.f + i, 0.01) << i;
  }
}

}  // namespace
