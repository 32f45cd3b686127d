/*
 * Drives CCShake by hand, passing update() a progress from 0 to 1, and once through the director's
 * ticks, then checks how RunStatistics files its counters. A shake has to be given its node with
 * startWithTarget before it is updated. From then on it adds a random offset to wherever the node
 * stands and takes that same offset off again, so the tests compare the node's position with
 * last(). The RunStatistics test needs none of this and runs without the fixture.
 */
#include <cmath>
#include <memory>

#include "engine/Director.h"
#include "engine/Node.h"
#include "game_fixture.h"
#include "platform/Random.h"
#include "play/CCShake.h"
#include "play/RunStatistics.h"

namespace {

class ShakeTest : public GameFixture {
 public:
  void SetUp() override {
    GameFixture::SetUp();
    // A fixed seed gives the same offsets run after run, so a failure can be repeated.
    platform::Random::shared().seed(7);
    node = engine::Node::create();
    node->setPosition(100, 50);
  }
  std::shared_ptr<engine::Node> node;
};

TEST_F(ShakeTest, OffsetsStayWithinTheAmplitude) {
  // With dampening off the amplitude stays at 16 for the whole run, so one pair of bounds holds at
  // every progress.
  auto shake = CCShake::actionWithDurationDampening(0.5f, {16, 16}, false);
  shake->startWithTarget(node.get());
  for (int i = 0; i < 5000; ++i) {
    // Sweeps the progress from 0 to 0.99 fifty times over; it stops short of 1.
    shake->update(static_cast<float>(i % 100) / 100.0f);
    const engine::Vec2 o = shake->last();
    // The range is half open: -16 may come up, 16 may not.
    ASSERT_GE(o.x, -16.0f);
    ASSERT_LT(o.x, 16.0f);
    ASSERT_GE(o.y, -16.0f);
    ASSERT_LT(o.y, 16.0f);
    // Only the offset is on the node (give or take float rounding).
    ASSERT_NEAR(node->getPosition().x, 100 + o.x, 1e-3);
    ASSERT_NEAR(node->getPosition().y, 50 + o.y, 1e-3);
  }
}

TEST_F(ShakeTest, DampingShrinksTheJitterToNothing) {
  auto shake = CCShake::actionWithDuration(0.5f, {16, 8});
  shake->startWithTarget(node.get());
  // The argument is the share of the duration that has passed, not seconds. At 0.75 a quarter is
  // left: 16 * 0.25 = 4 and 8 * 0.25 = 2.
  shake->update(0.75f);
  EXPECT_FLOAT_EQ(shake->amplitude().x, 4);
  EXPECT_FLOAT_EQ(shake->amplitude().y, 2);
  EXPECT_LE(std::fabs(shake->last().x), 4);
  shake->update(1.0f);
  EXPECT_EQ(shake->last().x, 0);
  EXPECT_EQ(shake->last().y, 0);
  EXPECT_FLOAT_EQ(node->getPosition().x, 100);
  EXPECT_FLOAT_EQ(node->getPosition().y, 50);
}

TEST_F(ShakeTest, CountedShakesMoveOnlyWhenDue) {
  // Four shakes make one due every 0.25 of the progress. The start counts as well, so the node
  // moves five times: at 0, 0.25, 0.5, 0.75 and 1.
  auto shake = CCShake::actionWithDurationDampeningShakes(1.0f, {16, 16}, false, 4);
  shake->startWithTarget(node.get());
  const struct {
    float t;
    bool moves;
  } steps[] = {{0.0f, true}, {0.1f, false}, {0.24f, false}, {0.25f, true}, {0.3f, false},
               {0.5f, true}, {0.6f, false}, {0.75f, true},  {0.9f, false}, {1.0f, true}};
  for (const auto& s : steps) {
    const engine::Vec2 before = node->getPosition();
    shake->update(s.t);
    // A fresh offset of a 16-point jitter never lands exactly on the last one.
    const bool moved = node->getPosition().x != before.x || node->getPosition().y != before.y;
    EXPECT_EQ(moved, s.moves) << "t " << s.t;
  }
}

TEST_F(ShakeTest, CopyCarriesTheAmplitudeInForce) {
  auto shake = CCShake::actionWithDurationShakes(0.5f, {16, 10}, 4);
  shake->startWithTarget(node.get());
  // Half way through, {16, 10} has shrunk to {8, 5}, and the copy is taken at that moment.
  shake->update(0.5f);
  auto copy = shake->copy();
  EXPECT_FLOAT_EQ(copy->getDuration(), 0.5f);
  EXPECT_TRUE(copy->dampening());
  // The interval is a share of the progress, 1 / 4 = 0.25, and does not depend on the half-second
  // duration.
  EXPECT_FLOAT_EQ(copy->shakeInterval(), 0.25f);
  auto other = engine::Node::create();
  copy->startWithTarget(other.get());
  // Read after the copy has started on its own node: starting does not bring back the full {16,
  // 10}.
  EXPECT_FLOAT_EQ(copy->amplitude().x, 8);
  EXPECT_FLOAT_EQ(copy->amplitude().y, 5);

  // A shake made without a count has interval 0, and its copy keeps that.
  EXPECT_EQ(CCShake::actionWithDuration(0.5f, {1, 1})->copy()->shakeInterval(), 0);
}

TEST_F(ShakeTest, StopPutsTheTargetBackAndKeepsOtherMovement) {
  // Zero updates covers a stop before any offset was applied.
  for (int updates : {0, 1, 7}) {
    SCOPED_TRACE(updates);
    node->setPosition(100, 50);
    auto shake = CCShake::actionWithDurationDampening(0.5f, {16, 16}, false);
    shake->startWithTarget(node.get());
    for (int i = 0; i < updates; ++i) {
      shake->update(0.1f * static_cast<float>(i));
      // Something else moves the node meanwhile.
      const engine::Vec2 p = node->getPosition();
      // Moves on from the shaken position, so after seven updates the node must rest at 107.
      // Restoring a remembered start would give 100.
      node->setPosition(p.x + 1, p.y);
    }
    shake->stop();
    EXPECT_FLOAT_EQ(node->getPosition().x, 100.0f + static_cast<float>(updates));
    EXPECT_FLOAT_EQ(node->getPosition().y, 50.0f);
  }
}

TEST_F(ShakeTest, ACrashShakeRunsOnTheLayerAndEndsInPlace) {
  auto& director = engine::Director::sharedDirector();
  auto scene = engine::Node::create();
  scene->setPosition(-30, 12);
  director.runWithScene(scene);
  // Two crashes close together: each shake takes off only its own offset.
  scene->runAction(CCShake::actionWithDuration(0.5f, {16, 16}));
  director.tick();
  director.tick();
  // Starts while the first shake may hold the scene off its place, so the position found here is
  // no resting place to return to.
  scene->runAction(CCShake::actionWithDuration(0.5f, {16, 16}));
  bool moved = false;
  for (int i = 0; i < 40; ++i) {
    director.tick();
    // Latched, because a later tick may find the scene back at -30.
    moved = moved || scene->getPosition().x != -30;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(scene->numberOfRunningActions(), 0);
  EXPECT_NEAR(scene->getPosition().x, -30, 1e-4);
  EXPECT_NEAR(scene->getPosition().y, 12, 1e-4);
}

TEST(RunStatistics, CountersGoToTheCurrentRecordOnly) {
  RunStatistics stats;
  // A layer's first run has no record: its counters go nowhere.
  stats.setEattedSpeedCoinCount(1);
  stats.setScore(40);
  EXPECT_EQ(stats.objIsland(), nullptr);
  EXPECT_TRUE(stats.islandInfoArray().empty());

  stats.StartNewIsland(1);
  stats.setEattedSpeedCoinCount(1);
  stats.setUsedRocketCount(2);
  stats.setScore(300);
  // The array holds its records through pointers, so this one stays valid when the array grows
  // below.
  Island* first = stats.objIsland();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->islandIndex(), 1);
  EXPECT_EQ(first->eattedSpeedCoinCount(), 1);
  EXPECT_EQ(first->usedRocketCount(), 2);
  EXPECT_EQ(first->score(), 300);

  // The same index again still opens a new record, and the counters move over to it.
  stats.StartNewIsland(1);
  stats.setFlyCloudCount(3);
  ASSERT_EQ(stats.islandInfoArray().size(), 2u);
  EXPECT_EQ(stats.islandInfoArray()[0].get(), first);
  EXPECT_EQ(first->flyCloudCount(), 0);
  EXPECT_EQ(stats.objIsland()->flyCloudCount(), 3);
  EXPECT_EQ(stats.objIsland()->score(), 0);
}

}  // namespace
