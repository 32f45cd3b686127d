/*
 * Steps the director tick by tick and checks which scheduled callbacks run, in what order and on
 * which tick. The fixture runs a scene first, and node targets are added to it so that their calls
 * are live. Callbacks write into locals of the test through captured references, and those records
 * are compared once the ticks are done. The last test goes to the scheduler directly, with a
 * target that is no node.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

class SchedulerTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = Scene::create();
    director().runWithScene(scene);
  }
  // A running node (its calls are not paused).
  NodePtr runningNode() {
    auto n = Node::create();
    scene->addChild(n);
    return n;
  }
  NodePtr scene;
};

// Appends its name to a list owned by the test, so the list has to outlive the last update.
// Several nodes share one list, which is what makes their relative order visible.
class Updater : public Node {
 public:
  Updater(std::string name, std::vector<std::string>* order) : name_(std::move(name)), order_(order) {}
  void update(float) override { order_->push_back(name_); }

 private:
  std::string name_;
  std::vector<std::string>* order_;
};

TEST_F(SchedulerTest, UpdatesByPriorityThenNamedCallsInArrivalOrder) {
  std::vector<std::string> order;
  auto add = [&](const std::string& name, int priority) {
    auto n = std::make_shared<Updater>(name, &order);
    scene->addChild(n);
    n->scheduleUpdate(priority);
    return n;
  };
  auto p0a = add("p0a", 0);
  auto p5 = add("p5", 5);
  auto pm1 = add("pm1", -1);
  auto p0b = add("p0b", 0);
  auto timerNode = runningNode();
  timerNode->schedule("t", [&order](float) { order.push_back("timer"); });
  ticks(1);
  // Lower priorities run first: pm1 was added third yet leads, and p0a stays ahead of p0b because
  // equal priorities keep their arrival order.
  EXPECT_EQ(order, (std::vector<std::string>{"pm1", "p0a", "p0b", "p5", "timer"}));
}

TEST_F(SchedulerTest, IntervalsFireWhenTheAccumulatedTimeReachesThem) {
  struct Case {
    float interval;
    std::vector<int> ticks;  // the ticks (from 1) it fires on within 12
  };
  // With 60 ticks a second, 0.04 s is 2.4 ticks. The calls fall due at 2.4, 4.8, 7.2, 9.6 and 12,
  // and each fires on the first whole tick that reaches it: 3, 5, 8, 10, 12. Half a second needs
  // 30 ticks, so it stays silent within 12.
  const Case cases[] = {
      {0.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {0.05f, {3, 6, 9, 12}},
      {0.04f, {3, 5, 8, 10, 12}},  // the remainder carries over
      {0.1f, {6, 12}},
      {0.5f, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    auto n = runningNode();
    std::vector<int> fired;
    int tick = 0;
    n->schedule(
        "k", [&](float) { fired.push_back(tick); }, c.interval);
    for (tick = 1; tick <= 12; ++tick) director().tick();
    EXPECT_EQ(fired, c.ticks);
    // The callback refers to fired and tick, which end with this pass, so the node has to go
    // before the next case ticks.
    n->removeFromParentAndCleanup(true);
  }
}

TEST_F(SchedulerTest, OnceFiresOnceAfterItsDelayAndRescheduleChangesTheInterval) {
  auto n = runningNode();
  std::vector<uint64_t> once;
  n->scheduleOnce(
      "later", [&](float) { once.push_back(director().getTickCount()); }, 0.5f);
  int count = 0;
  n->schedule(
      "every", [&](float) { ++count; }, 0.1f);
  ticks(12);  // fired at 6 and 12
  n->schedule(
      "every", [&](float) { ++count; }, 0.0f);
  ticks(3);
  ticks(60);
  // Half a second is 30 ticks. The test runs 75 in all, so a call that wrongly repeated would show
  // up again at 60.
  EXPECT_EQ(once, (std::vector<uint64_t>{30}));
  EXPECT_FALSE(n->isScheduled("later"));
  // Two calls at the 0.1 s interval, then one on each of the 3 + 60 ticks after the same key was
  // given interval 0.
  EXPECT_EQ(count, 2 + 63);
}

TEST_F(SchedulerTest, UnschedulingFromInsideACallIsSafe) {
  auto a = runningNode();
  auto b = runningNode();
  int aCalls = 0, bCalls = 0;
  // Scheduled before b's call, so it runs first in the tick and b is removed before its turn
  // comes.
  a->schedule("a", [&](float) {
    ++aCalls;
    a->unschedule("a");           // itself
    b->unscheduleAllSelectors();  // another target, later in this very tick
  });
  b->schedule("b", [&](float) { ++bCalls; });
  ticks(3);
  EXPECT_EQ(aCalls, 1);
  EXPECT_EQ(bCalls, 0);
}

TEST_F(SchedulerTest, CallScheduledDuringATickStartsCountingNextTick) {
  auto n = runningNode();
  std::vector<uint64_t> fired;
  n->scheduleOnce(
      "first", [&](float) { n->schedule("second", [&](float) { fired.push_back(director().getTickCount()); }); }, 0.0f);
  ticks(3);
  // "first" fires on tick 1 and adds "second" during that tick, so the new call is first heard on
  // tick 2.
  EXPECT_EQ(fired, (std::vector<uint64_t>{2, 3}));
}

TEST_F(SchedulerTest, PausedTargetsSkipTicks) {
  auto n = runningNode();
  int calls = 0;
  n->schedule("k", [&](float) { ++calls; });
  n->pauseSchedulerAndActions();
  ticks(3);
  EXPECT_EQ(calls, 0);
  n->resumeSchedulerAndActions();
  ticks(2);
  // Resuming needs no new schedule call, and the three ticks missed while paused are not made up.
  EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, ObjectsOtherThanNodesCanBeTargets) {
  Scheduler& s = Scheduler::sharedScheduler();
  int target = 0;
  std::vector<float> steps;
  s.scheduleUpdate(&target, 0, false, [&](float dt) { steps.push_back(dt); });
  director().setNextDeltaTimeZero(true);
  ticks(2);
  s.unscheduleAllForTarget(&target);
  ticks(1);
  // The zero step applies to one tick only, and the third tick adds nothing because the target is
  // gone by then.
  EXPECT_EQ(steps, (std::vector<float>{0.0f, kTickSeconds}));
}

}  // namespace
