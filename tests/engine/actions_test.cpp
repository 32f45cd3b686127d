/*
 * Runs engine actions on nodes of a live scene and checks where each one stands after an exact
 * number of director ticks. Time is fixed at 60 ticks a second, so a duration converts directly:
 * 0.5 s is 30 ticks and 0.1 s is 6. A table covers the end or midway state of single actions, and
 * the separate tests cover timing inside sequences, stopping, removal and nodes outside the tree.
 * Most checks sit exactly on the tick where a step ends, so an action that finishes one tick late
 * fails them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Action.h"
#include "engine/ActionColor.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/Scene.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

// Every test gets a running scene with one plain node in it. The node has to hang in the scene
// because actions do not advance on a node outside the tree.
class ActionsTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = Scene::create();
    director().runWithScene(scene);
    node = Node::create();
    scene->addChild(node);
  }
  NodePtr scene;
  NodePtr node;
};

// The move takes ticks 1 to 60 and the delay ticks 61 to 90, and the callback fires on the tick
// that ends the delay, not on the one after. The expected 90 also relies on the director's count
// standing at 0 when the test begins.
TEST_F(ActionsTest, SequenceLandsOnTick60AndCallsBackOnTick90) {
  int calledAt = 0;
  node->runAction(Sequence::create({MoveTo::create(1.0f, {300, 200}), DelayTime::create(0.5f), CallFunc::create([&] {
                                      calledAt = static_cast<int>(director().getTickCount());
                                    })}));
  ticks(59);
  // One tick short of the end the node has covered 59/60 of the way, so x is about 295: past 290
  // but not yet 300.
  EXPECT_NE(node->getPosition(), (Vec2{300, 200}));
  EXPECT_GT(node->getPosition().x, 290);
  ticks(1);
  EXPECT_EQ(node->getPosition(), (Vec2{300, 200}));
  ticks(29);
  EXPECT_EQ(calledAt, 0);
  ticks(1);
  EXPECT_EQ(calledAt, 90);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

// One row of the table: `make` builds a new action for the row, `ticks` is how long it runs, and
// `check` looks at the node straight afterwards. A row may stop before the action ends in order to
// test a midway value.
struct EndCase {
  const char* name;
  std::function<ActionPtr()> make;
  int ticks;
  std::function<void(Node&)> check;
};

TEST_F(ActionsTest, IntervalActionsReachTheirEndStateOnTime) {
  const EndCase cases[] = {
      {"move by",
       [] {
         return MoveBy::create(0.5f, {10, -20});
       },
       30,
       [](Node& n) {
         EXPECT_EQ(n.getPosition(), (Vec2{110, 80}));
       }},
      {"jump by lands",
       [] {
         return JumpBy::create(0.5f, {30, 0}, 50, 2);
       },
       30,
       [](Node& n) {
         EXPECT_NEAR(n.getPosition().y, 100, 1e-3);
         EXPECT_NEAR(n.getPosition().x, 130, 1e-3);
       }},
      {"jump by is up at a quarter",
       [] {
         // Two jumps in 60 ticks give each one 30, so tick 15 is the top of the first: 100 + 50 =
         // 150.
         return JumpBy::create(1.0f, {0, 0}, 50, 2);
       },
       15, [](Node& n) { EXPECT_NEAR(n.getPosition().y, 150, 1e-2); }},
      {"scale to", [] { return ScaleTo::create(0.25f, 2.0f, 3.0f); }, 15,
       [](Node& n) {
         EXPECT_FLOAT_EQ(n.getScaleX(), 2.0f);
         EXPECT_FLOAT_EQ(n.getScaleY(), 3.0f);
       }},
      {"scale by", [] { return ScaleBy::create(0.25f, 3.0f); }, 15,
       [](Node& n) { EXPECT_FLOAT_EQ(n.getScaleX(), 3.0f); }},
      {"rotate to takes the short way", [] { return RotateTo::create(0.5f, 10); }, 15,
       [](Node& n) { EXPECT_NEAR(n.getRotation(), 360, 1e-3); }},  // from 350, halfway to 370
      {"rotate by", [] { return RotateBy::create(0.5f, -90); }, 30,
       [](Node& n) { EXPECT_NEAR(n.getRotation(), 260, 1e-3); }},
      {"tint to", [] { return TintTo::create(0.5f, 255, 0, 100); }, 30,
       [](Node& n) {
         EXPECT_EQ(n.getColor(), (Color3B{255, 0, 100}));
       }},
      {"tint by halfway", [] { return TintBy::create(1.0f, -100, 0, 0); }, 30,
       [](Node& n) { EXPECT_EQ(n.getColor().r, 200); }},
      {"fade out", [] { return FadeOut::create(0.5f); }, 30, [](Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
      {"fade to halfway", [] { return FadeTo::create(1.0f, 55); }, 30, [](Node& n) { EXPECT_EQ(n.getOpacity(), 155); }},
      {"blink gives visibility back", [] { return Blink::create(0.5f, 3); }, 30,
       [](Node& n) { EXPECT_TRUE(n.getVisible()); }},
      {"repeat",
       [] {
         // Three rounds of 15 ticks each make 45, and every round moves on from where the last one
         // ended: 100 + 3 x 10 = 130.
         return Repeat::create(MoveBy::create(0.25f, {10, 0}), 3);
       },
       45, [](Node& n) { EXPECT_NEAR(n.getPosition().x, 130, 1e-3); }},
      {"spawn",
       [] {
         // The fade is done after 15 ticks and must hold opacity 0 while the longer move runs on
         // to tick 30.
         return Spawn::create({MoveBy::create(0.5f, {0, 10}), FadeTo::create(0.25f, 0)});
       },
       30,
       [](Node& n) {
         EXPECT_EQ(n.getOpacity(), 0);
         EXPECT_NEAR(n.getPosition().y, 110, 1e-3);
       }},
      {"speed doubles",
       [] {
         // At double speed the one-second move is complete after 30 ticks, so the full 60 points
         // are covered: 100 + 60 = 160.
         return Speed::create(MoveBy::create(1.0f, {60, 0}), 2.0f);
       },
       30, [](Node& n) { EXPECT_NEAR(n.getPosition().x, 160, 1e-3); }},
      {"back-out ease ends exactly", [] { return EaseBackOut::create(ScaleTo::create(0.1f, 1.2f)); }, 6,
       [](Node& n) { EXPECT_FLOAT_EQ(n.getScale(), 1.2f); }},
      {"back-in-out ease ends exactly",
       [] {
         // The eased curve leaves the straight path between start and target on its way, so the
         // exact comparison shows that the last tick sets the target itself.
         return EaseBackInOut::create(MoveTo::create(1.0f, {0, 170}));
       },
       60,
       [](Node& n) {
         EXPECT_EQ(n.getPosition(), (Vec2{0, 170}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new node for each row keeps one action's result from becoming the next one's starting
    // state.
    auto n = Node::create();
    // The expected values in the table are worked out from these starting values: rotation 350
    // makes the short way to 10 cross 360, and a red of 250 leaves 200 halfway through a change of
    // -100.
    n->setPosition(100, 100);
    n->setRotation(350);
    n->setColor({250, 10, 10});
    n->setOpacity(255);
    scene->addChild(n);
    n->runAction(c.make());
    ticks(c.ticks);
    c.check(*n);
    n->removeFromParentAndCleanup(true);
  }
}

// Watches every tick, since the overshoot appears only midway: the scale must rise above 2.05 and
// still finish on exactly 2.
TEST_F(ActionsTest, BackOutOvershootsBeforeSettling) {
  node->runAction(EaseBackOut::create(ScaleTo::create(1.0f, 2.0f)));
  float highest = 0;
  for (int i = 0; i < 60; ++i) {
    director().tick();
    highest = std::max(highest, node->getScale());
  }
  EXPECT_GT(highest, 2.05f);
  EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
}

TEST_F(ActionsTest, GrowSequenceOfThreeEasedStepsTakesEighteenTicks) {
  node->runAction(Sequence::create({EaseBackOut::create(ScaleTo::create(0.1f, 1.2f)),
                                    EaseBackOut::create(ScaleTo::create(0.1f, 1.15f)),
                                    EaseBackOut::create(ScaleTo::create(0.1f, 1.2f))}));
  // Each step lasts 6 ticks, so tick 12 ends the second one at 1.15. The sequence must still be
  // running at tick 17 and be gone at tick 18.
  ticks(12);
  EXPECT_FLOAT_EQ(node->getScale(), 1.15f);
  ticks(5);
  EXPECT_EQ(node->numberOfRunningActions(), 1);
  ticks(1);
  EXPECT_FLOAT_EQ(node->getScale(), 1.2f);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RepeatForeverCarriesTheLeftoverIntoTheNextRound) {
  int rounds = 0;
  node->runAction(
      RepeatForever::create(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] { ++rounds; })})));
  ticks(30);  // 0.5 s: ten rounds of 0.05 s
  // A round is 3 ticks long. If rounding cost each round a fourth tick, only seven would fit into
  // the 30.
  EXPECT_EQ(rounds, 10);
  EXPECT_EQ(node->numberOfRunningActions(), 1);
}

TEST_F(ActionsTest, TagsFindAndStopActions) {
  auto move = MoveBy::create(1.0f, {60, 0});
  move->setTag(7);
  node->runAction(move);
  auto fade = FadeOut::create(1.0f);
  node->runAction(fade);
  EXPECT_EQ(node->getActionByTag(7), move);
  EXPECT_EQ(node->getActionByTag(8), nullptr);
  ticks(30);
  // Only the tagged move stops, halfway at x = 30. The untagged fade runs its full 60 ticks down
  // to opacity 0.
  node->stopActionByTag(7);
  ticks(30);
  EXPECT_NEAR(node->getPosition().x, 30, 1e-3);
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, StoppedBlinkGivesVisibilityBack) {
  node->runAction(Blink::create(1.0f, 2));
  bool sawHidden = false;
  for (int i = 0; i < 20; ++i) {
    director().tick();
    // Records that the node was hidden at least once; otherwise the visibility check after the
    // stop would also pass for a blink that did nothing.
    sawHidden |= !node->getVisible();
  }
  node->stopAllActions();
  EXPECT_TRUE(sawHidden);
  EXPECT_TRUE(node->getVisible());
}

TEST_F(ActionsTest, RemovingTheTargetStopsItsActions) {
  int calls = 0;
  node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}));
  // The node goes before its 6-tick delay is over, and 20 more ticks would be ample for the
  // callback if the sequence were still alive.
  node->removeFromParentAndCleanup(true);
  ticks(20);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, ActionsWaitWhileTheNodeIsOffTheTree) {
  auto n = Node::create();
  n->runAction(MoveBy::create(0.5f, {30, 0}));
  // These 10 ticks must not count towards the move: it still needs its full 30 once the node is in
  // the scene.
  ticks(10);
  EXPECT_EQ(n->getPosition().x, 0);
  scene->addChild(n);
  ticks(30);
  EXPECT_NEAR(n->getPosition().x, 30, 1e-3);
}

TEST_F(ActionsTest, NodeRemovingItselfFromItsOwnSequenceIsSafeAndStopsTheRest) {
  int after = 0;
  std::weak_ptr<Node> weak;
  {
    // The inner scope drops the test's own pointer, so only the scene's side keeps the node alive.
    // The action then removes its own target while it is being stepped, and the weak pointer shows
    // that nothing holds on to the node afterwards.
    auto n = Node::create();
    weak = n;
    scene->addChild(n);
    n->runAction(
        Sequence::create({DelayTime::create(0.05f), RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
  }
  ticks(3);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(after, 0);                            // removal with clean-up stopped the sequence
  EXPECT_TRUE(scene->getChildren().size() == 1);  // only the fixture's node
}

TEST_F(ActionsTest, InstantsInASequenceActOnTheTickTheStepBeforeThemEnds) {
  node->runAction(Sequence::create({Hide::create(), DelayTime::create(0.1f), Place::create({5, 6}), Show::create()}));
  ticks(1);
  EXPECT_FALSE(node->getVisible());
  // Tick 6 ends the 0.1 s delay, and both Place and Show act within that same tick instead of
  // taking one each.
  ticks(5);
  EXPECT_EQ(node->getPosition(), (Vec2{5, 6}));
  EXPECT_TRUE(node->getVisible());
}

TEST_F(ActionsTest, StartingTheSameActionTwiceIsRefused) {
  auto move = MoveBy::create(1.0f, {60, 0});
  node->runAction(move);
  node->runAction(move);
  EXPECT_EQ(node->numberOfRunningActions(), 1);
  ticks(60);
  // The move ends at 60, not 120: the second start neither added a second run nor disturbed the
  // first.
  EXPECT_NEAR(node->getPosition().x, 60, 1e-3);
}

}  // namespace
