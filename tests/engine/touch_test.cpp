/*
 * Feeds the shared touch dispatcher hand-made batches of touches and checks which delegates hear
 * of them, and in what order. Most tests register Probe delegates that write into one journal, so
 * a single comparison shows both who was called and the order between them. Targeted delegates are
 * asked about each touch in turn and may claim or swallow it; standard delegates get what is left
 * as one batch. The later tests cover lifetime: delegates that are added, removed or destroyed
 * around a dispatch, layers that come and go with the scene tree, and touches whose end never
 * arrives.
 */
#include <gtest/gtest.h>

#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

// Records every call as "<name>:<event>"; claims began touches when told to.
class Probe : public TouchDelegate {
 public:
  Probe(std::string name, std::vector<std::string>* journal, bool claims = true)
      : name_(std::move(name)), journal_(journal), claims_(claims) {}
  bool touchBegan(Touch&) override {
    journal_->push_back(name_ + ":began");
    if (onBegan) onBegan();
    return claims_;
  }
  void touchMoved(Touch&) override { journal_->push_back(name_ + ":moved"); }
  void touchEnded(Touch&) override { journal_->push_back(name_ + ":ended"); }
  void touchCancelled(Touch&) override { journal_->push_back(name_ + ":cancelled"); }
  void touchesBegan(const std::vector<Touch*>& t) override {
    journal_->push_back(name_ + ":all-began:" + std::to_string(t.size()));
  }
  void touchesEnded(const std::vector<Touch*>& t) override {
    journal_->push_back(name_ + ":all-ended:" + std::to_string(t.size()));
  }
  // Runs after the began entry is written and before the claim is returned, so a test can change
  // the dispatcher's lists in the middle of a dispatch. It may stay empty, and touchBegan checks
  // for that because calling an empty std::function throws.
  std::function<void()> onBegan;

 private:
  std::string name_;
  // Not owned, and must outlive the probe. Probes that share one journal make the order between
  // delegates visible.
  std::vector<std::string>* journal_;
  bool claims_;
};

class TouchTest : public enginetest::EngineTest {
 protected:
  TouchDispatcher& dispatcher() { return TouchDispatcher::sharedDispatcher(); }
  // Two separate dispatches with the same id, which is what ties the end to its beginning. The
  // last field of a touch is its tap count.
  void tap(int id, float x, float y) {
    dispatcher().handleTouches(engine::TouchPhase::Began, {{id, x, y, 1}});
    dispatcher().handleTouches(engine::TouchPhase::Ended, {{id, x, y, 1}});
  }
};

TEST_F(TouchTest, ClaimingSwallowingDelegateHidesTheTouchFromTheRest) {
  Probe menu("menu", &journal, true), layer("layer", &journal, true), open("open", &journal, false),
      standard("std", &journal);
  // The delegates are registered out of priority order, so the journal proves that priority
  // decides: -200 comes before the menu's priority, and that before 0.
  dispatcher().addTargetedDelegate(&layer, 0, true);
  dispatcher().addStandardDelegate(&standard, 0);
  dispatcher().addTargetedDelegate(&menu, kMenuHandlerPriority, true);
  dispatcher().addTargetedDelegate(&open, -200, false);

  dispatcher().handleTouches(engine::TouchPhase::Began, {{1, 10, 10, 1}});
  dispatcher().handleTouches(engine::TouchPhase::Moved, {{1, 12, 10, 1}});
  dispatcher().handleTouches(engine::TouchPhase::Ended, {{1, 12, 10, 1}});
  // The non-claiming delegate first (lowest priority), then the menu, which
  // swallows: the layer and the standard delegate see nothing.
  EXPECT_EQ(journal, (std::vector<std::string>{"open:began", "menu:began", "menu:moved", "menu:ended"}));
}

TEST_F(TouchTest, UnclaimedTouchGoesOnToStandardDelegates) {
  Probe a("a", &journal, false), b("b", &journal, true), standard("std", &journal);
  dispatcher().addTargetedDelegate(&a, 0, true);
  dispatcher().addTargetedDelegate(&b, 1, false);  // claims, does not swallow
  dispatcher().addStandardDelegate(&standard, 0);
  // Targeted delegates are asked touch by touch, so a and b each appear twice. The standard
  // delegate then gets a single call with both touches, because b claims without swallowing.
  dispatcher().handleTouches(engine::TouchPhase::Began, {{1, 0, 0, 1}, {2, 5, 5, 1}});
  // Only finger 1 lifts, so the batch holds one touch. The delegate a did not claim it and hears
  // nothing of its end.
  dispatcher().handleTouches(engine::TouchPhase::Ended, {{1, 0, 0, 1}});
  EXPECT_EQ(journal, (std::vector<std::string>{"a:began", "b:began", "a:began", "b:began", "std:all-began:2", "b:ended",
                                               "std:all-ended:1"}));
}

TEST_F(TouchTest, NewestOfEqualPriorityComesFirst) {
  // Both claim and swallow, so whichever is asked first is the only one in the journal.
  Probe first("first", &journal), second("second", &journal);
  dispatcher().addTargetedDelegate(&first, kMenuHandlerPriority, true);
  dispatcher().addTargetedDelegate(&second, kMenuHandlerPriority, true);
  tap(1, 0, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"second:began", "second:ended"}));
}

TEST_F(TouchTest, ChangesDuringDispatchWaitUntilItEnds) {
  Probe a("a", &journal, false), later("later", &journal, false), added("added", &journal, false);
  // Runs while the dispatcher is still handling a's touch. The delegate later, at priority 10,
  // would be next, but its removal already keeps this touch from it, and adding it back counts
  // only from the next one.
  a.onBegan = [&] {
    dispatcher().removeDelegate(&later);
    dispatcher().addTargetedDelegate(&added, -1000, false);
    dispatcher().addTargetedDelegate(&later, 10, false);  // removed and added back: stays, from the next touch
  };
  dispatcher().addTargetedDelegate(&a, 0, false);
  dispatcher().addTargetedDelegate(&later, 10, false);
  dispatcher().handleTouches(engine::TouchPhase::Began, {{1, 0, 0, 1}});
  EXPECT_EQ(journal, (std::vector<std::string>{"a:began"}));
  // Without this the second touch would make the same changes again and add a delegate that is
  // already registered.
  a.onBegan = nullptr;
  journal.clear();
  dispatcher().handleTouches(engine::TouchPhase::Began, {{2, 0, 0, 1}});
  EXPECT_EQ(journal, (std::vector<std::string>{"added:began", "a:began", "later:began"}));
}

TEST_F(TouchTest, TouchKnowsWhereItIsInBothSpaces) {
  struct Where : TouchDelegate {
    std::vector<Vec2> seen;
    int taps = 0;
    bool touchBegan(Touch&) override { return true; }
    void touchMoved(Touch& t) override {
      // Copied out by value inside the handler, so the checks below do not depend on how long the
      // Touch lives.
      seen = {t.getLocation(), t.getPreviousLocation(), t.getLocationInView(), t.getDelta()};
      taps = t.getTapCount();
    }
  } where;
  dispatcher().addTargetedDelegate(&where, 0, true);
  dispatcher().handleTouches(engine::TouchPhase::Began, {{3, 100, 700, 2}});
  dispatcher().handleTouches(engine::TouchPhase::Moved, {{3, 110, 690, 2}});
  ASSERT_EQ(where.seen.size(), 4u);
  EXPECT_EQ(where.seen[0], (Vec2{110, 690}));
  EXPECT_EQ(where.seen[1], (Vec2{100, 700}));
  // The view counts y down from the top and the scene counts it up from the bottom: 768 - 690 =
  // 78.
  EXPECT_EQ(where.seen[2], (Vec2{110, 768 - 690}));
  EXPECT_EQ(where.seen[2], director().convertToUI(where.seen[0]));
  // Current minus previous: 110 - 100 = 10 and 690 - 700 = -10.
  EXPECT_EQ(where.seen[3], (Vec2{10, -10}));
  EXPECT_EQ(where.taps, 2);
}

// A targeted layer that removes itself from its parent when the touch ends
// and then reads its own state.
class ClosingLayer : public Layer {
 public:
  ClosingLayer() { setIsTouchEnabled(true); }
  // Registers as a targeted delegate in place of the layer's default, which delivers batches as
  // Counting below receives them. Only a targeted delegate can claim a touch and get its end
  // alone.
  void registerWithTouchDispatcher() override {
    TouchDispatcher::sharedDispatcher().addTargetedDelegate(this, 0, true);
  }
  bool touchBegan(Touch&) override { return true; }
  void touchEnded(Touch&) override {
    // Drops the scene's reference, which is the last one once the test has let go of its own. Only
    // the dispatcher can keep the layer alive for the next line.
    removeFromParentAndCleanup(true);
    closedSeen = isRunning() ? 2 : 1;  // a freed layer would be a use after free (ASan)
  }
  int closedSeen = 0;
};

TEST_F(TouchTest, HandlerThatRemovesItselfStaysAliveUntilItReturns) {
  auto scene = Scene::create();
  director().runWithScene(scene);
  std::weak_ptr<ClosingLayer> weak;
  {
    // The block ends this local reference, so from there on the scene alone owns the layer and
    // weak merely watches it.
    auto l = std::make_shared<ClosingLayer>();
    weak = l;
    scene->addChild(l);
  }
  EXPECT_TRUE(dispatcher().hasDelegate(weak.lock().get()));
  tap(1, 5, 5);
  // The layer must live through its handler but no longer: a dispatcher that kept a strong
  // reference would fail here.
  EXPECT_TRUE(weak.expired());
  tap(2, 5, 5);  // nothing left to call
}

TEST_F(TouchTest, LayerTakesTouchesOnlyWhileOnTheRunningTreeAndEnabled) {
  struct Counting : Layer {
    int began = 0;
    void touchesBegan(const std::vector<Touch*>&) override { ++began; }
  };
  auto scene = Scene::create();
  director().runWithScene(scene);
  auto l = std::make_shared<Counting>();
  // Enabled but not yet under the running scene, so touch 1 must not reach it.
  l->setIsTouchEnabled(true);
  dispatcher().handleTouches(engine::TouchPhase::Began, {{1, 0, 0, 1}});
  EXPECT_EQ(l->began, 0);
  scene->addChild(l);
  dispatcher().handleTouches(engine::TouchPhase::Began, {{2, 0, 0, 1}});
  EXPECT_EQ(l->began, 1);
  l->setIsTouchEnabled(false);
  dispatcher().handleTouches(engine::TouchPhase::Began, {{3, 0, 0, 1}});
  l->setIsTouchEnabled(true);
  dispatcher().handleTouches(engine::TouchPhase::Began, {{4, 0, 0, 1}});
  // The count is 2 and not 3, because touch 3 began while touches were switched off.
  EXPECT_EQ(l->began, 2);
  l->removeFromParentAndCleanup(true);
  EXPECT_FALSE(dispatcher().hasDelegate(l.get()));
}

TEST_F(TouchTest, WhileEventsAreOffClaimedTouchesEndAsCancelled) {
  Probe p("p", &journal);
  dispatcher().addTargetedDelegate(&p, 0, true);
  dispatcher().handleTouches(engine::TouchPhase::Began, {{1, 0, 0, 1}});
  // Touch 1 is already claimed at this point and touch 2 begins afterwards. The claimed one gets
  // exactly one cancelled in place of its moved and ended; the other is never announced.
  dispatcher().setDispatchEvents(false);
  dispatcher().handleTouches(engine::TouchPhase::Began, {{2, 0, 0, 1}});
  dispatcher().handleTouches(engine::TouchPhase::Moved, {{1, 3, 0, 1}});
  dispatcher().handleTouches(engine::TouchPhase::Ended, {{1, 3, 0, 1}, {2, 0, 0, 1}});
  EXPECT_EQ(journal, (std::vector<std::string>{"p:began", "p:cancelled"}));
  EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}

TEST_F(TouchTest, DestroyedDelegateIsForgottenAndRepeatedFingerIdCancelsTheOldTouch) {
  auto p = std::make_unique<Probe>("gone", &journal);
  dispatcher().addTargetedDelegate(p.get(), 0, true);
  // Destroyed while still registered, with no removeDelegate, so the tap that follows must not
  // reach freed memory.
  p.reset();
  tap(1, 0, 0);
  EXPECT_TRUE(journal.empty());

  Probe q("q", &journal);
  dispatcher().addTargetedDelegate(&q, 0, true);
  dispatcher().handleTouches(engine::TouchPhase::Began, {{5, 0, 0, 1}});
  dispatcher().handleTouches(engine::TouchPhase::Began, {{5, 1, 1, 1}});  // its end never came
  EXPECT_EQ(journal, (std::vector<std::string>{"q:began", "q:cancelled", "q:began"}));
  // One and not two: the second began with id 5 takes the place of the old touch after cancelling
  // it.
  EXPECT_EQ(dispatcher().activeTouchCount(), 1u);
}

// Ids are 64 bits all the way: two that agree in their low 32 bits are two touches.
TEST_F(TouchTest, TouchIdsKeepTheirFullWidth) {
  Probe p("p", &journal);
  dispatcher().addTargetedDelegate(&p, 0, true);
  // high is 4294967296 + 5 = 4294967301. Cut to 32 bits it would be 5 as well, and its began would
  // cancel the first touch.
  const int64_t low = 5, high = (int64_t{1} << 32) + 5;
  dispatcher().handleTouches(TouchPhase::Began, {{low, 0, 0, 1}, {high, 9, 9, 1}});
  EXPECT_EQ(dispatcher().activeTouchCount(), 2u);
  dispatcher().handleTouches(TouchPhase::Ended, {{high, 9, 9, 1}});
  EXPECT_EQ(dispatcher().activeTouchCount(), 1u);
  EXPECT_EQ(journal, (std::vector<std::string>{"p:began", "p:began", "p:ended"}));
}

// Adding a handler that is already there is a bug of the caller (its
// registration ran twice): debug builds stop; release builds keep it once.
TEST_F(TouchTest, AddingAHandlerTwiceAssertsInDebugBuilds) {
  Probe p("p", &journal);
  dispatcher().addTargetedDelegate(&p, 0, true);
#ifndef NDEBUG
  // This style runs the test binary afresh for each death check, so it does not rely on the
  // process having a single thread. The abort happens in the child, and the registration made here
  // stays as it was.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(dispatcher().addTargetedDelegate(&p, 0, true), "added twice");
  EXPECT_DEATH(dispatcher().addStandardDelegate(&p, 0), "added twice");
#else
  // Neither call may add a second entry, not even the one that asks for the other kind of
  // delegate. The tap below would show it as a doubled began or an extra batch call.
  dispatcher().addTargetedDelegate(&p, 0, true);
  dispatcher().addStandardDelegate(&p, 0);
#endif
  tap(1, 0, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"p:began", "p:ended"}));
}

}  // namespace
