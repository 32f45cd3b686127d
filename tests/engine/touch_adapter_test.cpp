#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/TouchAdapter.h"
#include "engine/TouchDispatcher.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

// A standard handler that writes "<phase> <id> <x>,<y> x<taps>" for every touch.
class Journal : public TouchDelegate {
 public:
  std::vector<std::string> lines;
  void touchesBegan(const std::vector<Touch*>& t) override { add("began", t); }
  void touchesMoved(const std::vector<Touch*>& t) override { add("moved", t); }
  void touchesEnded(const std::vector<Touch*>& t) override { add("ended", t); }
  void touchesCancelled(const std::vector<Touch*>& t) override { add("cancelled", t); }

 private:
  void add(const char* phase, const std::vector<Touch*>& touches) {
    for (Touch* t : touches)
      lines.push_back(std::string(phase) + " " + std::to_string(t->getID()) + " " +
                      std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)) + " x" +
                      std::to_string(t->getTapCount()));
  }
};

class TouchAdapterTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TouchDispatcher::sharedDispatcher().addStandardDelegate(&seen, 0);
  }
  void TearDown() override {
    TouchDispatcher::sharedDispatcher().removeDelegate(&seen);
    EngineTest::TearDown();
  }
  Journal seen;
  TouchAdapter adapter;
};

TEST_F(TouchAdapterTest, MouseIsTouchOneAndKeepsItsClicksUntilLifted) {
  adapter.mouse(TouchPhase::Moved, 5, 5, 1);  // not down: nothing
  adapter.mouse(TouchPhase::Ended, 5, 5, 1);
  adapter.mouse(TouchPhase::Began, 10, 20, 2);
  adapter.mouse(TouchPhase::Moved, 30, 20, 1);
  adapter.mouseLifted();  // where it last was
  adapter.mouseLifted();  // nothing left to lift
  // A second touch-down without an up: the old touch is cancelled first.
  adapter.mouse(TouchPhase::Began, 1, 1, 1);
  adapter.mouse(TouchPhase::Began, 2, 2, 1);
  adapter.mouse(TouchPhase::Ended, 3, 3, 1);
  EXPECT_EQ(seen.lines,
            (std::vector<std::string>{"began 1 10,20 x2", "moved 1 30,20 x2", "ended 1 30,20 x2", "began 1 1,1 x1",
                                      "cancelled 1 1,1 x1", "began 1 2,2 x1", "ended 1 3,3 x1"}));
  EXPECT_EQ(adapter.activeTouchCount(), 0u);
  EXPECT_EQ(TouchDispatcher::sharedDispatcher().activeTouchCount(), 0u);
}

// Finger ids from the screen are any 64-bit value: two that agree in their
// low 32 bits are still two fingers, each its own touch from 2 on.
TEST_F(TouchAdapterTest, FingersGetTheirOwnTouchesWhateverTheWidthOfTheirIds) {
  const int64_t low = 5, high = (int64_t{1} << 32) + 5, huge = INT64_MAX;
  adapter.finger(TouchPhase::Began, high, 100, 100);
  adapter.finger(TouchPhase::Began, low, 200, 200);
  adapter.finger(TouchPhase::Began, low, 250, 250);  // a repeated down of a finger held: ignored
  adapter.finger(TouchPhase::Began, huge, 300, 300);
  adapter.mouse(TouchPhase::Began, 400, 400, 1);
  adapter.finger(TouchPhase::Moved, low, 210, 200);
  adapter.finger(TouchPhase::Ended, high, 110, 100);
  adapter.finger(TouchPhase::Moved, high, 120, 100);  // lifted already: nothing
  adapter.finger(TouchPhase::Ended, 99, 0, 0);        // never down: nothing
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"began 2 100,100 x1", "began 3 200,200 x1", "began 4 300,300 x1",
                                                  "began 1 400,400 x1", "moved 3 210,200 x1", "ended 2 110,100 x1"}));
  EXPECT_EQ(adapter.activeTouchCount(), 3u);

  // Losing the focus cancels every touch still down, fingers and mouse together.
  seen.lines.clear();
  adapter.cancelAll();
  adapter.finger(TouchPhase::Ended, low, 0, 0);
  adapter.mouse(TouchPhase::Ended, 0, 0, 1);
  EXPECT_EQ(seen.lines,
            (std::vector<std::string>{"cancelled 1 400,400 x1", "cancelled 3 210,200 x1", "cancelled 4 300,300 x1"}));
  EXPECT_EQ(TouchDispatcher::sharedDispatcher().activeTouchCount(), 0u);

  // The same finger down again is a new touch with a new id.
  seen.lines.clear();
  adapter.finger(TouchPhase::Began, low, 7, 7);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"began 5 7,7 x1"}));
}

TEST_F(TouchAdapterTest, CaptureTakesTouchesBeforeTheDispatcherWhileItAnswersTrue) {
  bool capturing = true;
  std::vector<std::string> captured;
  adapter.setCapture([&](TouchPhase phase, const std::vector<TouchPoint>& touches) {
    if (capturing) captured.push_back(std::to_string(int(phase)) + ":" + std::to_string(touches.at(0).id));
    return capturing;
  });
  adapter.mouse(TouchPhase::Began, 1, 1, 1);
  adapter.mouseLifted();
  capturing = false;
  adapter.finger(TouchPhase::Began, 8, 2, 2);
  EXPECT_EQ(captured, (std::vector<std::string>{"0:1", "2:1"}));
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"began 2 2,2 x1"}));
}

// A handler that hands touches in itself is a bug: the dispatcher is mid-way
// through its lists. Debug builds stop there; release builds drop the touches.
TEST_F(TouchAdapterTest, TouchHandedInFromInsideAHandlerAssertsInDebugBuilds) {
  struct Reentrant : TouchDelegate {
    void touchesBegan(const std::vector<Touch*>&) override {
      TouchDispatcher::sharedDispatcher().handleTouches(TouchPhase::Began, {{9, 0, 0, 1}});
    }
  } reentrant;
  TouchDispatcher::sharedDispatcher().addStandardDelegate(&reentrant, 1);
#ifndef NDEBUG
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(adapter.mouse(TouchPhase::Began, 1, 1, 1), "from inside a touch handler");
#else
  adapter.mouse(TouchPhase::Began, 1, 1, 1);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"began 1 1,1 x1"}));  // touch 9 never arrived
  EXPECT_EQ(TouchDispatcher::sharedDispatcher().activeTouchCount(), 1u);
#endif
  TouchDispatcher::sharedDispatcher().removeDelegate(&reentrant);
}

}  // namespace
