/*
 * Runs the application object through its life without a real window or real time: window events,
 * frame pacing, timers, signals, clock jumps, and mouse and finger input. A test launches with a
 * recording delegate, feeds events or advances the manual clock, and calls stepForTest to run one
 * pass of the loop. Results are read back from the delegate's calls, a counting frame driver or a
 * recording touch sink. Work that is deferred to the loop shows up only after a step, so several
 * tests check both before and after it.
 */
#include <csignal>

#include "app_test_support.h"
#include "platform/Device.h"
#include "platform/Timer.h"

using platform::ApplicationState;
using testsupport::AppFixture;
using testsupport::RecordingDelegate;

namespace {

// Stands in for the engine: ticks and draws are counted separately because several ticks may share
// one draw. Clearing animating makes the driver report that it has stopped.
struct CountingDriver : platform::FrameDriver {
  int ticks = 0, draws = 0;
  bool animating = true;
  void tick() override { ++ticks; }
  void draw() override { ++draws; }
  bool isAnimating() const override { return animating; }
};

// Records what the pointers did, as the platform hands it to the engine.
struct RecordingTouches : platform::TouchSink {
  std::vector<std::string> events;
  // Casting to int cuts off the fraction, so 100.9 would read as 100; the expected strings hold
  // whole points only.
  static std::string at(float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
  static const char* name(platform::TouchPhase p) {
    switch (p) {
      case platform::TouchPhase::Began: return "began";
      case platform::TouchPhase::Moved: return "moved";
      case platform::TouchPhase::Ended: return "ended";
      case platform::TouchPhase::Cancelled: return "cancelled";
    }
    return "?";
  }
  // A double click at 100,700 is written as "mouse began 100,700 x2".
  void mouse(platform::TouchPhase p, float x, float y, int clicks) override {
    events.push_back(std::string("mouse ") + name(p) + " " + at(x, y) + " x" + std::to_string(clicks));
  }
  void mouseLifted() override { events.push_back("mouse lifted"); }
  void finger(platform::TouchPhase p, int64_t id, float x, float y) override {
    events.push_back("finger " + std::to_string(id) + " " + name(p) + " " + at(x, y));
  }
  void cancelAll() override { events.push_back("cancel all"); }
};

class ApplicationTest : public AppFixture {};

// A window event is only a uint8 tag here; 0 stands for the quit event.
constexpr uint8_t kQuit = 0;

// One row of the life-cycle table: the events to send, the callbacks they must cause in order, and
// the state left at the end.
struct LifeCycleCase {
  const char* name;
  std::vector<uint8_t> events;
  std::vector<std::string> calls;  // after launch's "launch", "active"
  ApplicationState state;
};

TEST_F(ApplicationTest, WindowEventsMapOntoTheLifeCycle) {
  const std::vector<LifeCycleCase> cases = {
      {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, {"resign"}, ApplicationState::Inactive},
      {"focus lost and back",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
       {"resign", "active"},
       ApplicationState::Active},
      {"focus gained while active", {SDL_WINDOWEVENT_FOCUS_GAINED}, {}, ApplicationState::Active},
      {"minimise", {SDL_WINDOWEVENT_MINIMIZED}, {"resign", "background"}, ApplicationState::Background},
      {"minimise reported twice (minimised + hidden)",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN},
       {"resign", "background"},
       ApplicationState::Background},
      {"focus lost, then minimise",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED},
       {"resign", "background"},
       ApplicationState::Background},
      {"minimise then restore",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED},
       {"resign", "background", "foreground", "active"},
       ApplicationState::Active},
      {"focus gained while in the background",
       {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_FOCUS_GAINED},
       {"resign", "background"},
       ApplicationState::Background},
      {"restored while active (un-maximise)", {SDL_WINDOWEVENT_RESTORED}, {}, ApplicationState::Active},
      {"quit from active", {kQuit}, {"resign", "background", "terminate"}, ApplicationState::Background},
      {"window closed",
       {SDL_WINDOWEVENT_CLOSE, kQuit},
       {"resign", "background", "terminate"},
       ApplicationState::Background},
      {"quit from background",
       {SDL_WINDOWEVENT_MINIMIZED, kQuit, SDL_WINDOWEVENT_RESTORED},
       {"resign", "background", "terminate"},
       ApplicationState::Background},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases share one application object, so it is reset before each; otherwise a case that ended
    // in a quit would leak into the next.
    app().resetForTest();
    RecordingDelegate d;
    app().launchForTest(d);
    ASSERT_EQ(d.calls, (std::vector<std::string>{"launch", "active"}));
    // Launch's own two calls were just checked; dropping them lets each row list only what its
    // events caused.
    d.calls.clear();
    for (uint8_t e : c.events) {
      if (e == kQuit) app().simulateQuit();
      else app().simulateWindowEvent(e);
    }
    EXPECT_EQ(d.calls, c.calls);
    EXPECT_EQ(app().applicationState(), c.state);
    // Whether the application should have ended is derived from the row itself: exactly the rows
    // that expect "terminate" must also report the end.
    bool quit = std::find(c.calls.begin(), c.calls.end(), "terminate") != c.calls.end();
    EXPECT_EQ(app().hasEnded(), quit);
  }
}

TEST_F(ApplicationTest, LaunchWithUrlOffersItBeforeBecomingActive) {
  RecordingDelegate d;
  platform::LaunchOptions launch;
  launch.url = "quimble://tournament";
  app().launchForTest(d, launch);
  // The default newer URL entry falls back to the older one.
  EXPECT_EQ(d.calls, (std::vector<std::string>{"launch", "handleOpenURL quimble://tournament", "active"}));

  app().resetForTest();
  // A delegate that answers false at launch is not offered the URL, yet the application still
  // becomes active.
  RecordingDelegate refusing;
  refusing.launchAnswer = false;
  app().launchForTest(refusing, launch);
  EXPECT_EQ(refusing.calls, (std::vector<std::string>{"launch", "active"}));
}

TEST_F(ApplicationTest, LivePacingRunsTicksForElapsedTimeAndCapsAStall) {
  RecordingDelegate d;
  CountingDriver driver;
  app().setFrameDriver(&driver);
  app().launchForTest(d);  // paced by the clock
  // Without this step the first measured interval would have no starting point, and the first row
  // would not give its one tick.
  app().stepForTest();     // the first frame only starts the measure
  struct Step {
    double elapsed;
    int ticks;
  };
  // A tick is worth 1/60 s, about 0.0167. So 0.05 gives 3 ticks; 0.008 gives none but is kept, and
  // adding 0.009 makes 0.017, enough for one. Two seconds would be 120 ticks, but a frame runs at
  // most 5. The 1/60 row after it yields just 1, which shows that the excess was not saved up.
  const std::vector<Step> steps = {
      {1.0 / 60, 1}, {0.05, 3}, {0.008, 0}, {0.009, 1},  // remainder carried over
      {2.0, 5},                                          // a stall: capped, the rest dropped
      {1.0 / 60, 1}, {0.0, 0},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    int ticksBefore = driver.ticks, drawsBefore = driver.draws;
    clock->advance(std::chrono::duration<double>(steps[i].elapsed));
    app().stepForTest();
    EXPECT_EQ(driver.ticks - ticksBefore, steps[i].ticks);
    // However many ticks a frame runs, it draws once, and a frame without ticks does not draw.
    EXPECT_EQ(driver.draws - drawsBefore, steps[i].ticks > 0 ? 1 : 0);
  }
}

TEST_F(ApplicationTest, BackgroundHoldsTheFrameDriverWithoutCatchUp) {
  RecordingDelegate d;
  CountingDriver driver;
  app().setFrameDriver(&driver);
  app().launchForTest(d);
  app().stepForTest();
  app().simulateWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // Ten seconds pass while minimised, stepping each second, so both a driver that keeps running
  // and one that saves up time would be noticed.
  for (int i = 0; i < 10; ++i) {
    clock->advance(std::chrono::seconds(1));
    app().stepForTest();
  }
  EXPECT_EQ(driver.ticks, 0);
  app().simulateWindowEvent(SDL_WINDOWEVENT_RESTORED);
  // The first step after the return only restarts the measure, as the first step after launch
  // does.
  app().stepForTest();
  EXPECT_EQ(driver.ticks, 0);  // measured from the return, not from before
  clock->advance(std::chrono::duration<double>(1.0 / 60));
  app().stepForTest();
  EXPECT_EQ(driver.ticks, 1);

  driver.animating = false;  // the director's animation stopped
  clock->advance(std::chrono::seconds(1));
  app().stepForTest();
  EXPECT_EQ(driver.ticks, 1);
}

TEST_F(ApplicationTest, FixedStepRunsOneTickPerFrameThenQuits) {
  RecordingDelegate d;
  CountingDriver driver;
  std::vector<std::string> shots;
  app().setFrameDriver(&driver);
  // The draw count is added to the path to show when the shot was taken: "last.png@3" means after
  // the third draw.
  app().setScreenshotHandler([&](const std::string& p) { shots.push_back(p + "@" + std::to_string(driver.draws)); });
  platform::RunOptions o;
  o.fixedStep = true;
  o.frames = 3;
  o.finalScreenshot = "last.png";
  app().launchForTest(d, {}, o);
  // Three steps should be enough; the limit of 5 keeps the test from looping forever if the run
  // does not end.
  for (int i = 0; i < 5 && !app().hasEnded(); ++i) app().stepForTest();  // no clock movement at all
  EXPECT_TRUE(app().hasEnded());
  EXPECT_EQ(driver.ticks, 3);
  EXPECT_EQ(driver.draws, 3);
  EXPECT_EQ(shots, (std::vector<std::string>{"last.png@3"}));
  EXPECT_EQ(d.calls, (std::vector<std::string>{"launch", "active", "resign", "background", "terminate"}));
}

TEST_F(ApplicationTest, TimersAreHeldInTheBackground) {
  RecordingDelegate d;
  app().launchForTest(d);
  int fired = 0;
  auto t = platform::Timer::scheduledTimer(1.0, true, [&](platform::Timer&) { ++fired; });
  // Uses up half of the one-second interval, leaving 0.5 s to run when the window is hidden. The
  // 100 seconds spent hidden must not count towards it.
  clock->advance(std::chrono::duration<double>(0.5));
  app().stepForTest();
  app().simulateWindowEvent(SDL_WINDOWEVENT_HIDDEN);
  clock->advance(std::chrono::seconds(100));
  app().stepForTest();
  EXPECT_EQ(fired, 0);
  app().simulateWindowEvent(SDL_WINDOWEVENT_SHOWN);
  app().stepForTest();
  EXPECT_EQ(fired, 0);  // half a second was left before the hold
  clock->advance(std::chrono::duration<double>(0.5));
  app().stepForTest();
  EXPECT_EQ(fired, 1);
  // The callback refers to the local counter, so the repeating timer is stopped before that
  // counter goes out of scope.
  t->invalidate();
}

TEST_F(ApplicationTest, MemoryWarningSignalAndClockJumpReachTheDelegateOnTheLoop) {
  RecordingDelegate d;
  app().launchForTest(d);
  d.calls.clear();
  // raise returns only after the handler has run, so the empty list checked next proves that the
  // handler merely left a note for the loop to pick up.
  std::raise(SIGUSR1);
  EXPECT_TRUE(d.calls.empty());  // nothing from inside the handler
  app().stepForTest();
  EXPECT_EQ(d.calls, (std::vector<std::string>{"memory"}));

  d.calls.clear();
  clock->advance(std::chrono::seconds(30));  // both clocks: no jump
  app().stepForTest();
  // Moves only the wall clock. A time change is detected by the wall clock drifting from the
  // steady one: 1.5 s is tolerated, while an hour backwards is reported.
  clock->jumpWall(std::chrono::duration<double>(1.5));  // within slack
  app().stepForTest();
  EXPECT_TRUE(d.calls.empty());
  clock->jumpWall(std::chrono::hours(-1));
  app().stepForTest();
  EXPECT_EQ(d.calls, (std::vector<std::string>{"timechange"}));

  // A jump while suspended is told on return.
  d.calls.clear();
  app().simulateWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  clock->jumpWall(std::chrono::hours(2));
  app().stepForTest();
  // Returning brings "foreground" and "active" first; the two-hour jump is reported after them,
  // and only once.
  app().simulateWindowEvent(SDL_WINDOWEVENT_RESTORED);
  app().stepForTest();
  EXPECT_EQ(d.calls, (std::vector<std::string>{"resign", "background", "foreground", "active", "timechange"}));
}

TEST_F(ApplicationTest, RemoteNotificationRegistrationFailsOnTheMainLoop) {
  RecordingDelegate d;
  app().launchForTest(d);
  app().registerForRemoteNotificationTypes(7);
  // The failure must not be delivered from inside the register call, so the last entry is still
  // the one from launch until the loop runs.
  EXPECT_EQ(d.calls.back(), "active");
  app().stepForTest();
  EXPECT_EQ(d.calls.back(), "remoteFailed");
}

// Motion and button events live in different members of the SDL union, so only the one matching
// the type is filled. Motion carries no click count, so the clicks argument is ignored there; the
// left button is marked as held to make it a drag.
SDL_Event mouseEvent(uint32_t type, int x, int y, int clicks = 1, uint32_t which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.which = which;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = static_cast<uint8_t>(clicks);
    e.button.which = which;
  }
  return e;
}

// Unlike mouse positions, x and y are fractions of the window from 0 to 1, as SDL reports them.
SDL_Event fingerEvent(uint32_t type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST_F(ApplicationTest, PointerInputBecomesTouchesInEnginePoints) {
  platform::Device::current().setProfile(platform::DeviceProfile::IPad);  // 1024x768 points
  RecordingDelegate d;
  RecordingTouches sink;
  app().setTouchSink(&sink);
  app().launchForTest(d);

  // A window twice as wide as the frame: bars of 512 px left and right.
  app().setWindowSizeForTest(2048, 768, 2048, 768);
  app().handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, 100, 100));  // on the bar: no touch-down
  // Engine points start at the bottom left of the frame: x is 612 - 512 = 100 and y is 768 - 68 =
  // 700.
  app().handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, 512 + 100, 68, 2));
  // x = 10 lies left of the frame, which starts at 512, so it is clamped to 0 instead of becoming
  // -502. The release at the same spot is clamped too, so the touch still gets its end.
  app().handleEvent(mouseEvent(SDL_MOUSEMOTION, 10, 68));  // dragged onto the bar: held at the edge
  app().handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, 10, 68));
  // The mouse copy of a touch-screen finger is not a second touch.
  app().handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, 1024, 384, 1, SDL_TOUCH_MOUSEID));
  app().handleEvent(mouseEvent(SDL_MOUSEMOTION, 1024, 384, 1, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(sink.events,
            (std::vector<std::string>{"mouse began 100,700 x2", "mouse moved 0,700 x1", "mouse ended 0,700 x1"}));

  // HiDPI: window coordinates are half the drawable's pixels.
  sink.events.clear();
  app().setWindowSizeForTest(1024, 768, 2048, 1536);
  // 256,192 in the window is pixel 512,384 of the drawable. With two pixels to a point that is 256
  // across and 768 - 192 = 576 up.
  app().handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, 256, 192));
  app().handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, 256, 192));
  // Fingers are normalised over the window and keep the screen's own ids, all 64 bits.
  const SDL_FingerID wide = (SDL_FingerID{1} << 40) + 77;
  // Half of 1024 by half of 768 gives 512,384.
  app().handleEvent(fingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  // The low 32 bits of this id are also 77, so cutting ids to 32 bits would merge the two fingers.
  // Its position is 0.25 * 1024 = 256 and 768 - 0.75 * 768 = 192.
  app().handleEvent(fingerEvent(SDL_FINGERDOWN, wide, 0.25f, 0.75f));
  app().handleEvent(fingerEvent(SDL_FINGERMOTION, 77, 0.5f, 0.25f));
  app().handleEvent(fingerEvent(SDL_FINGERUP, 77, 0.5f, 0.25f));
  app().handleEvent(fingerEvent(SDL_FINGERUP, wide, 0.25f, 0.75f));
  const std::string w = std::to_string(wide);
  EXPECT_EQ(sink.events,
            (std::vector<std::string>{"mouse began 256,576 x1", "mouse ended 256,576 x1", "finger 77 began 512,384",
                                      "finger " + w + " began 256,192", "finger 77 moved 512,576",
                                      "finger 77 ended 512,576", "finger " + w + " ended 256,192"}));
}

TEST_F(ApplicationTest, LosingFocusCancelsHeldTouches) {
  RecordingDelegate d;
  RecordingTouches sink;
  app().setTouchSink(&sink);
  app().launchForTest(d);
  app().setWindowSizeForTest(1024, 768, 1024, 768);
  // No release follows, so the button is still held when focus goes; 768 - 758 gives the y of 10.
  app().handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, 10, 758));
  app().simulateWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"mouse began 10,10 x1", "cancel all"}));
}

}  // namespace
