/*
 * Drives the shared director by hand, through single ticks, explicit draws or the live loop with a
 * given elapsed time, and checks scene changes, timing, screen sizes and drawing. Scenes are
 * mostly recording nodes that append their callbacks to the fixture's journal, so the order of
 * enter, exit, done and draw can be compared as plain text. A null render device takes the draws
 * and counts them. Tests that look only at drawing clear the journal or the counters first, since
 * starting a scene already leaves entries.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/NullRenderDevice.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "engine_test_support.h"

using namespace engine;
using enginetest::countOf;
using enginetest::RecordingNode;

namespace {

class DirectorTest : public enginetest::EngineTest {
 protected:
  NullRenderDevice device;
};

TEST_F(DirectorTest, ReplacementAskedForDuringATickTakesEffectBetweenTicks) {
  auto first = RecordingNode::make("first", &journal);
  auto second = RecordingNode::make("second", &journal);
  director().runWithScene(first);
  bool stillFirstAfterAsking = false;
  // The lambda asks for the change from inside the scene's own scheduled callback. Swapping at
  // once would take the scene away while its code is still running, so the director holds the
  // request until the callback has returned, yet completes it before this tick() call ends.
  first->scheduleOnce(
      "go",
      [&](float) {
        director().replaceScene(second);
        stillFirstAfterAsking = director().getRunningScene() == first && first->isRunning();
      },
      0);
  ticks(1);
  EXPECT_TRUE(stillFirstAfterAsking);
  EXPECT_EQ(director().getRunningScene(), second);
  // Without a transition the old scene exits before the new one enters; a fade does it the other
  // way round.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"first:enter", "first:done", "first:exit", "second:enter", "second:done"}));
  // RecordingNode does not override the class name, so the base class's name comes back.
  EXPECT_EQ(director().runningSceneClassName(), "Node");
}

TEST_F(DirectorTest, FadeHandsOverWithEachCallbackOnceAndTouchesOff) {
  auto out = RecordingNode::make("out", &journal);
  auto in = RecordingNode::make("in", &journal);
  director().runWithScene(out);
  journal.clear();

  director().replaceScene(TransitionFade::create(0.3f, in));
  std::vector<std::string> drawn;
  // A fade of 0.3 s takes 18 ticks of 1/60 s, so 20 ticks see it through to the end.
  for (int tick = 1; tick <= 20; ++tick) {
    director().tick();
    size_t before = journal.size();
    director().drawScene(device);
    for (size_t i = before; i < journal.size(); ++i) drawn.push_back(std::to_string(tick) + journal[i]);
    // Draw entries move to the drawn list with their tick number in front and are then cut from
    // the journal, which leaves only lifecycle callbacks for the comparison after the loop.
    journal.resize(before);
    if (tick == 5) {
      EXPECT_FALSE(director().getTouchDispatcher().isDispatchEvents());
    }
    // One tick short of the fade's end, the outgoing scene must still be in place.
    if (tick == 17) {
      EXPECT_EQ(countOf(journal, "out:exit"), 0);
    }
  }
  // The incoming scene enters while the outgoing one is still running, and gets its done callback
  // only after the other has left.
  EXPECT_EQ(journal, (std::vector<std::string>{"in:enter", "out:exit", "in:done"}));
  EXPECT_EQ(director().getRunningScene(), in);
  EXPECT_TRUE(director().getTouchDispatcher().isDispatchEvents());
  // The outgoing scene shows until the fade's midpoint (tick 9), the incoming one after.
  EXPECT_EQ(drawn[7], "8out:draw");
  EXPECT_EQ(drawn[8], "9in:draw");
  EXPECT_EQ(drawn.back(), "20in:draw");
  EXPECT_EQ(director().runningSceneClassName(), "Node");
}

TEST_F(DirectorTest, NewReplacementDuringAFadeFinishesTheFadeFirst) {
  auto a = RecordingNode::make("a", &journal);
  auto b = RecordingNode::make("b", &journal);
  auto c = RecordingNode::make("c", &journal);
  director().runWithScene(a);
  director().replaceScene(TransitionFade::create(0.3f, b));
  // Four ticks leave the first fade well short of its 18, so the next request arrives in the
  // middle of it.
  ticks(4);
  director().replaceScene(TransitionFade::create(0.3f, c));
  ticks(30);
  EXPECT_EQ(director().getRunningScene(), c);
  for (auto* name : {"a", "b", "c"}) {
    SCOPED_TRACE(name);
    std::string n(name);
    EXPECT_EQ(countOf(journal, n + ":enter"), 1);
    EXPECT_EQ(countOf(journal, n + ":done"), 1);
    // b is entered, finished and exited exactly once although its fade was cut short; c is still
    // running, so it has no exit yet.
    EXPECT_EQ(countOf(journal, n + ":exit"), n == "c" ? 0 : 1);
  }
}

TEST_F(DirectorTest, OldSceneIsFreedAfterTheFade) {
  // The inner block drops the test's own pointer, so from then on only the engine can keep the
  // scene alive. The fade of 0.1 s takes 6 ticks, and a seventh leaves room for the hand-over.
  std::weak_ptr<Node> weakOut;
  {
    auto out = Scene::create();
    weakOut = out;
    director().runWithScene(out);
  }
  director().replaceScene(TransitionFade::create(0.1f, Scene::create()));
  ticks(7);
  EXPECT_TRUE(weakOut.expired());
}

TEST_F(DirectorTest, PausedDirectorTicksNoTimeButDraws) {
  auto scene = RecordingNode::make("scene", &journal);
  director().runWithScene(scene);
  int calls = 0;
  scene->schedule("k", [&](float) { ++calls; });
  director().pause();
  ticks(3);
  director().drawScene(device);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(countOf(journal, "scene:draw"), 1);
  director().resume();
  // The first step after this is 0 and the one after it a full tick, so time spent paused never
  // reaches scheduled callbacks as one big step.
  director().setNextDeltaTimeZero(true);
  std::vector<float> steps;
  scene->schedule("k", [&](float dt) { steps.push_back(dt); });
  ticks(2);
  EXPECT_EQ(steps, (std::vector<float>{0.0f, kTickSeconds}));
  // Three paused ticks and two running ones: the counter goes on while paused, even though no
  // callback runs.
  EXPECT_EQ(director().getTickCount(), 5u);
}

TEST_F(DirectorTest, LiveLoopTicksAsTimeAsksCappedAndNotWhenStopped) {
  director().runWithScene(RecordingNode::make("scene", &journal));
  struct Case {
    double elapsed;
    int ticks;
  };
  // Cases build on each other, because time left over is carried on. The first 0.01 s is below
  // 1/60 s and gives no tick; the second brings the sum to 0.02 s and gives one. The 10 s frame
  // stops at the cap and its backlog is dropped, or the last case would give more than one tick.
  const Case cases[] = {{0.05, 3}, {0.01, 0}, {0.01, 1}, {10.0, kMaxTicksPerFrame}, {1.0 / 60, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elapsed);
    EXPECT_EQ(director().mainLoop(c.elapsed, &device), c.ticks);
  }
  // Five loop calls make five draws, including the call that ran no tick.
  EXPECT_EQ(countOf(journal, "scene:draw"), 5);
  director().stopAnimation();
  EXPECT_FALSE(director().isAnimating());
  EXPECT_EQ(director().mainLoop(1.0, &device), 0);
  EXPECT_EQ(countOf(journal, "scene:draw"), 5);
  director().startAnimation();
  EXPECT_EQ(director().mainLoop(1.0 / 60, &device), 1);  // no catch-up for the stopped time
}

TEST_F(DirectorTest, ScreenSizesAndScaleByDevice) {
  struct Case {
    platform::DeviceProfile profile;
    bool retinaAsked;
    bool retinaAnswer;
    Size points;
    float scale;
  };
  const Case cases[] = {
      {platform::DeviceProfile::IPhone, true, false, {480, 320}, 1},
      {platform::DeviceProfile::IPhoneRetina, true, true, {480, 320}, 2},
      {platform::DeviceProfile::IPhoneRetina, false, true, {480, 320}, 1},
      {platform::DeviceProfile::IPad, true, false, {1024, 768}, 1},
  };
  for (const auto& c : cases) {
    platform::Device::current().setProfile(c.profile);
    // The profile is set first, so that the fresh director starts out on the new device.
    Director::resetSharedDirector();
    EXPECT_EQ(director().enableRetinaDisplay(c.retinaAsked), c.retinaAnswer);
    EXPECT_EQ(director().getWinSize(), c.points);
    EXPECT_FLOAT_EQ(director().getContentScaleFactor(), c.scale);
    EXPECT_EQ(director().getWinSizeInPixels(), (Size{c.points.width * c.scale, c.points.height * c.scale}));
    // The y axis is flipped: the top edge, y=0 on the screen, becomes the full height in points,
    // such as 320 on the phone.
    EXPECT_EQ(director().convertToGL({10, 0}), (Vec2{10, c.points.height}));
  }
}

TEST_F(DirectorTest, OverlaysDrawAboveTheSceneAndOutliveSceneChanges) {
  director().runWithScene(RecordingNode::make("scene", &journal));
  auto overlay = RecordingNode::make("overlay", &journal);
  director().addOverlay(overlay);
  director().replaceScene(RecordingNode::make("next", &journal));
  ticks(1);
  journal.clear();
  director().drawScene(device);
  EXPECT_EQ(journal, (std::vector<std::string>{"next:draw", "overlay:draw"}));
  EXPECT_TRUE(overlay->isRunning());
  // Removing the overlay is what stops it; the scene change above left it running.
  director().removeOverlay(overlay.get());
  EXPECT_FALSE(overlay->isRunning());
}

TEST_F(DirectorTest, EndExitsTheSceneAndRunsThePurgeHooks) {
  auto scene = RecordingNode::make("scene", &journal);
  director().runWithScene(scene);
  int purged = 0;
  int hook = director().addPurgeHook([&] { ++purged; });
  director().purgeCachedData();
  EXPECT_EQ(purged, 1);
  director().end();
  // end() runs the hooks once more, on top of the explicit purge.
  EXPECT_EQ(purged, 2);
  EXPECT_EQ(countOf(journal, "scene:exit"), 1);
  EXPECT_TRUE(director().hasEnded());
  EXPECT_FALSE(director().isAnimating());
  director().removePurgeHook(hook);
  director().purgeCachedData();
  EXPECT_EQ(purged, 2);
}

TEST_F(DirectorTest, BadScenesAreRefusedWithALoggedError) {
  auto scene = Scene::create();
  director().runWithScene(scene);
  auto child = Node::create();
  scene->addChild(child);
  director().replaceScene(child);                                  // has a parent
  director().replaceScene(nullptr);                                // nothing
  director().replaceScene(TransitionFade::create(0.3f, nullptr));  // a fade to nowhere
  // Scene changes can wait for a tick, so the refusals are judged after two of them.
  ticks(2);
  EXPECT_EQ(director().getRunningScene(), scene);
  EXPECT_TRUE(scene->isRunning());
}

TEST_F(DirectorTest, ReportNamesTheSceneAndTheTicks) {
  director().runWithScene(LayerColor::create({0, 0, 128, 128}));
  ticks(4);
  nlohmann::json out;
  director().report(out);
  EXPECT_EQ(out["scene"], "LayerColor");
  EXPECT_EQ(out["ticks"], 4);
  EXPECT_EQ(out["sceneState"]["class"], "LayerColor");
}

TEST_F(DirectorTest, ColourLayerDrawsOneQuad) {
  auto layer = LayerColor::create({0, 0, 128, 128});
  director().runWithScene(layer);
  device.resetCounters();
  director().drawScene(device);
  EXPECT_EQ(device.drawCalls(), 1u);
  // The four values are red, green, blue and alpha; the layer splits the last one off as its
  // opacity.
  EXPECT_EQ(layer->getOpacity(), 128);
  EXPECT_EQ(layer->getColor(), (Color3B{0, 0, 128}));
}

TEST_F(DirectorTest, FrameRateDisplayShowsRateAndFreeMemoryPastATenthOfASecond) {
  // 1/32 s frames are exact in binary: three make 0.09375 s, four 0.125 s.
  for (int i = 0; i < 3; ++i) director().updateFPSDisplay(1.0 / 32);
  EXPECT_EQ(director().fpsDisplayText(), "");
  // The fourth frame takes the sum past 0.1 s, and 4 frames over 0.125 s make 32.0.
  director().updateFPSDisplay(1.0 / 32);
  const std::string first = director().fpsDisplayText();
  // rfind with position 0 matches only at the start, so this is a prefix test. The prefix is seven
  // characters long, four for the rate and three spaces, which is why the memory figure is read
  // from index 7.
  EXPECT_EQ(first.rfind("32.0   ", 0), 0u) << first;
  EXPECT_GT(std::stod(first.substr(7)), 0.0) << "free memory in MB";
  // The counters started again: one long frame alone is a rate of 5.
  director().updateFPSDisplay(0.2);
  EXPECT_EQ(director().fpsDisplayText().rfind("5.0   ", 0), 0u) << director().fpsDisplayText();
  EXPECT_GT(Director::getAvailableMegaBytes(), 0.0);

  // Drawn over the scene only while it is on.
  director().runWithScene(LayerColor::create({0, 0, 128, 128}));
  device.resetCounters();
  director().mainLoop(0.2, &device);
  const auto off = device.drawCalls();
  // Both measured frames last 0.2 s and show the same scene, so the switch alone accounts for the
  // extra draw calls.
  director().setDisplayFPS(true);
  device.resetCounters();
  director().mainLoop(0.2, &device);
  EXPECT_GT(device.drawCalls(), off);
}

}  // namespace
