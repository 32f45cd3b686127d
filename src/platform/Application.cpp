/*
 * Runs the program's main loop and turns SDL events, script commands, signals and clock changes
 * into calls on the delegate, the frame driver and the input sinks. run() starts SDL, begin()
 * resets the run and launches the delegate, and then iterate() and waitForWork() alternate until
 * ended_ is set. Real events go through handleEvent() and scripted ones through playScript(), but
 * both end in the same life-cycle methods and sinks. Those life-cycle methods check state_ before
 * acting, so a repeated event does not tell the delegate twice. Each pass of runFrame() keeps a
 * fixed order: pending work first, then script input, ticks, one draw, screenshots and the quit
 * check.
 */
#include "platform/Application.h"

#include <cstdio>

#include <cmath>
#include <csignal>
#include <thread>

#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/Device.h"
#include "platform/LocalNotifications.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"

namespace platform {
namespace {

// The signal handler does nothing but set this flag, because logging or calling the delegate
// inside a handler could interrupt code halfway. runFrame() does the real work later, so several
// signals before one frame give a single warning.
volatile std::sig_atomic_t g_memoryWarning = 0;

extern "C" void onMemoryWarningSignal(int) { g_memoryWarning = 1; }

void installMemoryWarningHandler() {
  struct sigaction sa {};
  sa.sa_handler = onMemoryWarningSignal;
  sigemptyset(&sa.sa_mask);
  // With SA_RESTART, many system calls that the signal interrupts carry on instead of failing with
  // EINTR in unrelated code.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &sa, nullptr);
}

// Compared with the difference between the two clocks' progress from one check to the next, not
// with the time passed.
constexpr double kSignificantJumpSeconds = 2.0;
constexpr int kIdleWaitMs = 50;  // nothing to draw: still look at timers and events this often

const std::chrono::duration<double> kTick(FramePacer::kTickSeconds);

template <class T>
T clampTo(T v, T lo, T hi) {
  // Both bounds are allowed results; lo must not be greater than hi.
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

RunOptions RunOptions::fromCommandLine(const CommandLineOptions& o, std::shared_ptr<const Script> script) {
  RunOptions r;
  r.offscreen = o.offscreen;
  r.frames = o.frames;
  r.finalScreenshot = o.screenshot;
  // A frame count of 0 also counts as a fixed run, since only negative means no limit. The script
  // pointer has to be tested here, before the move below empties it.
  r.fixedStep = o.offscreen || o.frames >= 0 || script != nullptr;
  r.steppedClock = r.fixedStep;
  r.script = std::move(script);
  return r;
}

Application& Application::shared() {
  static Application app;
  return app;
}

int Application::run(ApplicationDelegate& delegate, const LaunchOptions& launch, const RunOptions& options) {
  // Has to come before SDL_Init, which picks the video driver. Override priority makes it win over
  // an environment variable of the same name.
  if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    logError(std::string("cannot start SDL: ") + SDL_GetError());
    return 1;
  }
  // From here until SDL_Quit, refreshWindowSize() may ask SDL for windows and runAfterFirstFrame()
  // may hold work back.
  sdlActive_ = true;
  wakeEventType_ = SDL_RegisterEvents(1);
  // SDL answers -1 when it has no event numbers left. No wake handler is set then, and queued work
  // is found once the current wait runs out.
  if (wakeEventType_ != static_cast<uint32_t>(-1)) {
    uint32_t type = wakeEventType_;
    // The pushed event carries nothing. Its arrival ends SDL_WaitEventTimeout in waitForWork()
    // early, and handleEvent() drops it in its default case. The type is captured by value, so the
    // handler reads no member.
    MainQueue::setWakeHandler([type] {
      SDL_Event e{};
      e.type = type;
      SDL_PushEvent(&e);
    });
  }
  if (options.fixedStep && options.steppedClock) {
    // Whole-second start, so wall-second arithmetic replays the same.
    steppedClock_ = std::make_shared<ManualClock>();
    steppedClock_->setWall(std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()));
    // Must be in place before begin() takes lastWall_ and lastMono_ from the shared clock; a
    // change of clock after that could look like a time jump to checkClocks().
    Clock::setShared(steppedClock_);
  }
  // Taken from the real steady clock, since a stepped clock moves by iterations and cannot pace a
  // visible window.
  realNextFrame_ = std::chrono::steady_clock::now();

  begin(delegate, launch, options);
  while (!ended_) {
    iterate(true);
    if (!ended_) waitForWork();
  }

  // Removed before SDL_Quit, because the handler pushes SDL events.
  MainQueue::setWakeHandler(nullptr);
  if (steppedClock_) {
    Clock::setShared(nullptr);
    steppedClock_.reset();
  }
  SDL_Quit();
  sdlActive_ = false;
  return outputFailed_ ? 1 : 0;
}

void Application::postAfterFirstFrame(std::function<void()> fn) {
  // Goes through the main queue so that afterFirstFrame_ is touched on the main thread alone and
  // needs no lock. The lambda is mutable so that fn can be moved out of it.
  MainQueue::post([this, fn = std::move(fn)]() mutable { runAfterFirstFrame(std::move(fn)); });
}

void Application::runAfterFirstFrame(std::function<void()> fn) {
  // Only a running loop draws frames.
  if (isAwaitingFirstFrame()) afterFirstFrame_.push_back(std::move(fn));
  else fn();
}

void Application::outputFailed(const std::string& what) {
  outputFailed_ = true;
  logError(what);
  // Said even when the log is kept quiet: the caller asked for this output.
  if (isLogQuiet()) std::fprintf(stderr, "quimble error: %s\n", what.c_str());
}

// Shared by run() and launchForTest(). The delegate is kept as a plain pointer and must outlive
// the run. The sinks, frame driver and screenshot handler are left alone, so they may be installed
// before the launch or during it.
void Application::begin(ApplicationDelegate& delegate, const LaunchOptions& launch, const RunOptions& options) {
  delegate_ = &delegate;
  options_ = options;
  ended_ = false;
  outputFailed_ = false;
  // Cleared before the delegate is called, so a requestQuit() made while launching survives and
  // takes effect in the first frame.
  quitRequested_ = false;
  frameCount_ = 0;
  firstFrameShown_ = false;
  afterFirstFrame_.clear();
  pacer_ = FramePacer(options.maxTicksPerFrame);
  paceFromNow_ = true;
  timeChangePending_ = false;
  // The cursor gets a bare pointer; the shared pointer copied into options_ above keeps the script
  // alive for it.
  scriptCursor_ = options.script ? std::make_unique<ScriptCursor>(options.script.get()) : nullptr;
  installMemoryWarningHandler();
  // A size set earlier, as by setWindowSizeForTest(), is kept. Otherwise window and drawable both
  // take the device's frame size, so the scale between them is 1.
  if (windowWidth_ <= 0 || windowHeight_ <= 0) {
    const Device& d = Device::current();
    windowWidth_ = drawableWidth_ = d.framePixelWidth();
    windowHeight_ = drawableHeight_ = d.framePixelHeight();
  }
  // Gives checkClocks() its starting point; without it the first check would measure from the
  // clocks' epochs and report a huge jump.
  lastWall_ = Clock::shared().now();
  lastMono_ = Clock::shared().monotonicNow();
  // What came due while the program was not running was shown by the phone.
  LocalNotifications::shared().presentDue(lastWall_);

  // becomeActive() acts only from Inactive, so this state has to be set before the end of the
  // launch.
  state_ = ApplicationState::Inactive;
  bool launched = delegate.didFinishLaunchingWithOptions(launch);
  // Done after launching so that a window made current by the delegate is measured; id 0 selects
  // the current GL window.
  refreshWindowSize(0);
  if (!launch.url.empty()) {
    // A false answer from launching only withholds the URL; the application still becomes active
    // below.
    if (launched) delegate.openURL(launch.url, launch.sourceApplication);
    else logInfo("launching refused the URL it was started with");
  }
  becomeActive();
}

void Application::iterate(bool live) {
  if (live) pollEvents();
  // An event just polled may have run the quit sequence, and no frame may follow that.
  if (ended_) return;
  runFrame(live);
}

void Application::pollEvents() {
  SDL_Event e;
  while (!ended_ && SDL_PollEvent(&e)) handleEvent(e);
}

// Sleeps until the next tick, timer or event, whichever is first. Fixed-step windows are paced by
// realNextFrame_ instead, and offscreen runs do not sleep.
void Application::waitForWork() {
  using namespace std::chrono;
  int waitMs = 0;
  if (options_.fixedStep) {
    if (options_.offscreen) return;  // as fast as it goes
    // A window shows a replay at its real pace.
    realNextFrame_ += duration_cast<steady_clock::duration>(kTick);
    auto now = steady_clock::now();
    // A small delay is made up by the next frames waiting less, but after more than 100 ms the
    // schedule restarts. After a 300 ms stall one frame runs at once, instead of a burst of about
    // 18.
    if (now > realNextFrame_ + milliseconds(100)) realNextFrame_ = now;
    if (realNextFrame_ > now) waitMs = static_cast<int>(duration_cast<milliseconds>(realNextFrame_ - now).count());
  } else {
    bool running = !isInBackground() && frameDriver_ && frameDriver_->isAnimating();
    double waitS = running ? pacer_.untilNextTick() : kIdleWaitMs / 1000.0;
    if (auto next = RunLoop::shared().nextFireDate()) {
      double untilTimer = duration<double>(*next - Clock::shared().monotonicNow()).count();
      // An overdue timer gives a negative time, which is raised to 0 so that the loop does not
      // sleep at all.
      waitS = std::min(waitS, std::max(0.0, untilTimer));
    }
    // Rounds down, so the loop wakes slightly early rather than late: 0.0166 s becomes 16 ms.
    waitMs = static_cast<int>(waitS * 1000.0);
  }
  if (waitMs < 1) return;
  SDL_Event e;
  // This call takes the event off the queue, so it must be handled here or it is lost. Events
  // behind it are polled by the next iterate().
  if (SDL_WaitEventTimeout(&e, waitMs)) handleEvent(e);
}

void Application::runFrame(bool live) {
  // Catches a frame count of 0, which quits before anything is ticked or drawn. Larger counts are
  // caught at the end of their last frame.
  if (options_.frames >= 0 && frameCount_ >= options_.frames) {
    quitSequence();
    return;
  }
  if (g_memoryWarning) {
    // Cleared before the delegate is told, so a signal that arrives during the call is kept for
    // the next frame.
    g_memoryWarning = 0;
    logInfo("memory warning");
    if (delegate_) delegate_->applicationDidReceiveMemoryWarning();
  }
  checkClocks();
  // Runs in the background too, unlike the timers below.
  MainQueue::drain();
  if (isInBackground()) {
    LocalNotifications::shared().presentDue(Clock::shared().now());
  } else {
    RunLoop::shared().runDue();
    deliverNotifications();
  }

  // Paths are only collected while the script plays and are used after the draw, so a picture
  // shows the frame with that script input applied.
  std::vector<std::string> screenshots;
  playScript(screenshots);

  // Worked out after the script has played, since its commands can move the application into or
  // out of the background.
  bool running = !isInBackground() && frameDriver_ && frameDriver_->isAnimating();
  int ticks = 0;
  if (!running) {
    paceFromNow_ = true;
  } else if (options_.fixedStep) {
    ticks = 1;
  } else {
    // The first pass after a hold only records lastFrame_ and leaves ticks at 0, so ticking starts
    // again one pass later.
    auto now = Clock::shared().monotonicNow();
    if (paceFromNow_) {
      // Back from a hold: count from now, never catch the held time up.
      pacer_.reset();
      paceFromNow_ = false;
    } else {
      ticks = pacer_.ticksFor(std::chrono::duration<double>(now - lastFrame_).count());
    }
    lastFrame_ = now;
  }
  int ran = 0;
  for (int i = 0; i < ticks; ++i) {
    // Tested before each tick because a tick can call back into this object, for instance to
    // remove the driver.
    if (!frameDriver_ || isInBackground()) break;
    frameDriver_->tick();
    ++ran;
  }
  // However many ticks ran, there is one draw: 3 ticks to catch up still draw once, and a pass
  // without ticks draws nothing.
  if (ran > 0 && frameDriver_) {
    frameDriver_->draw();
    // The mark of start-up's end, for whoever measures it.
    if (!firstFrameShown_) logInfo("first frame drawn");
    firstFrameShown_ = true;
  }

  for (const auto& path : screenshots) {
    if (screenshotHandler_) screenshotHandler_(path);
    else logError("screenshot " + path + " asked for, but nothing takes screenshots");
  }
  if (firstFrameShown_ && !afterFirstFrame_.empty()) {
    // After the frame's screenshots too, which draw the frame again.
    auto due = std::move(afterFirstFrame_);
    // The list is taken over and emptied before the calls, so each function runs once even if one
    // of them re-enters the loop.
    afterFirstFrame_.clear();
    for (auto& fn : due) fn();
  }

  // Counts passes, not draws: one spent in the background or without a driver also uses up the
  // frame limit.
  ++frameCount_;
  // Moved only at the end, so the steps of one pass all read the same time.
  if (steppedClock_) steppedClock_->advance(kTick);
  if (options_.frames >= 0 && frameCount_ >= options_.frames) quitRequested_ = true;
  if (quitRequested_) quitSequence();
  (void)live;
}

// Compares how far each clock has moved since the last check. If the monotonic clock gained 0.02 s
// and the wall clock 3600.02 s, the difference of 3600 s is a jump. The starting points move on at
// each check, so slow drift does not add up to one.
void Application::checkClocks() {
  auto wall = Clock::shared().now();
  auto mono = Clock::shared().monotonicNow();
  double dWall = std::chrono::duration<double>(wall - lastWall_).count();
  double dMono = std::chrono::duration<double>(mono - lastMono_).count();
  lastWall_ = wall;
  lastMono_ = mono;
  if (std::fabs(dWall - dMono) > kSignificantJumpSeconds) {
    logInfo("the wall clock moved by " + std::to_string(static_cast<long long>(dWall - dMono)) + " s");
    // A flag and not a count: several jumps while in the background lead to one call on return.
    timeChangePending_ = true;
  }
  // A suspended phone hears of the change when it comes back.
  if (timeChangePending_ && !isInBackground()) {
    timeChangePending_ = false;
    if (delegate_) delegate_->applicationSignificantTimeChange();
  }
}

void Application::deliverNotifications() {
  // The due list is held in a local, so the delegate can schedule more notifications while the
  // loop runs.
  auto due = LocalNotifications::shared().takeDue(Clock::shared().now());
  for (const auto& n : due)
    if (delegate_) delegate_->didReceiveLocalNotification(n);
}

void Application::playScript(std::vector<std::string>& screenshots) {
  if (!scriptCursor_) return;
  for (const ScriptCommand& c : scriptCursor_->nextFrame()) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
      // A script's touch is the mouse's.
      case K::Down:
        if (touchSink_) touchSink_->mouse(TouchPhase::Began, c.x, c.y, 1);
        break;
      case K::Move:
        if (touchSink_) touchSink_->mouse(TouchPhase::Moved, c.x, c.y, 1);
        break;
      case K::Up:
        if (touchSink_) touchSink_->mouseLifted();
        break;
      case K::Key:
        if (keySink_) keySink_->keyPressed(c.text);
        break;
      case K::Text:
        if (keySink_) keySink_->textInput(c.text);
        break;
      case K::Screenshot: screenshots.push_back(c.text); break;
      case K::Background: enterBackground(); break;
      case K::Foreground: enterForeground(); break;
      // Only asks for the end: the frame's remaining commands, ticks, draw and screenshots still
      // happen first.
      case K::Quit: quitRequested_ = true; break;
      case K::Wait: break;
    }
  }
}

// --- Life cycle ---

void Application::resignActive() {
  if (state_ != ApplicationState::Active) return;
  // Open touches are cancelled before the delegate hears of the change, so no finger stays down in
  // the game while it is inactive.
  if (touchSink_) touchSink_->cancelAll();
  if (delegate_) delegate_->applicationWillResignActive();
  NotificationCenter::defaultCenter().postNotification(kWillResignActiveNotification);
  // Set last, so the delegate and the observers still read Active during their calls.
  // becomeActive() sets its state first, so there too the delegate reads Active.
  state_ = ApplicationState::Inactive;
}

void Application::becomeActive() {
  // Gaining focus while in the background does nothing here; enterForeground() has to move the
  // state to Inactive first.
  if (state_ != ApplicationState::Inactive) return;
  state_ = ApplicationState::Active;
  if (delegate_) delegate_->applicationDidBecomeActive();
}

void Application::enterBackground() {
  if (state_ == ApplicationState::Background || state_ == ApplicationState::NotRunning) return;
  // Does nothing when already inactive, so the delegate hears of resigning once, whether or not
  // focus was lost before the window was minimised.
  resignActive();
  state_ = ApplicationState::Background;
  if (delegate_) delegate_->applicationDidEnterBackground();
  RunLoop::shared().hold();
}

void Application::enterForeground() {
  if (state_ != ApplicationState::Background) return;
  // Reverses enterBackground(): timers resume before the delegate is told, and it still reads
  // Background during that call.
  RunLoop::shared().resume();
  paceFromNow_ = true;
  if (delegate_) delegate_->applicationWillEnterForeground();
  state_ = ApplicationState::Inactive;
  becomeActive();
}

void Application::quitSequence() {
  if (ended_ || state_ == ApplicationState::NotRunning) return;
  if (!options_.finalScreenshot.empty()) {
    std::string path = options_.finalScreenshot;
    // Cleared before the handler runs, so the picture is not taken again if the handler leads back
    // here.
    options_.finalScreenshot.clear();
    if (screenshotHandler_) screenshotHandler_(path);
    else logError("screenshot " + path + " asked for, but nothing takes screenshots");
  }
  enterBackground();
  if (delegate_) delegate_->applicationWillTerminate();
  // Set only after the delegate has heard of the end. state_ stays Background and the run loop
  // stays held.
  ended_ = true;
}

void Application::registerForRemoteNotificationTypes(int types) {
  logInfo("remote notifications asked for (types " + std::to_string(types) + ")");
  // Posted rather than called, so the caller has returned before the answer comes. The delegate is
  // looked up at that time, as it may have been removed.
  MainQueue::post([this] {
    if (delegate_)
      delegate_->didFailToRegisterForRemoteNotificationsWithError(
          "remote notifications are not available on this system");
  });
}

// --- Events ---

void Application::handleEvent(const SDL_Event& e) {
  if (ended_ || state_ == ApplicationState::NotRunning) return;  // terminated: nothing more is told
  switch (e.type) {
    case SDL_QUIT: quitSequence(); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: resignActive(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: becomeActive(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: enterBackground(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: enterForeground(); break;
        case SDL_WINDOWEVENT_CLOSE: quitSequence(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The size is asked of the window again, because the event does not give the drawable's
        // pixels.
        case SDL_WINDOWEVENT_RESIZED: refreshWindowSize(e.window.windowID); break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouseButton(e.button); break;
    case SDL_MOUSEMOTION: mouseMotion(e.motion); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: finger(e.tfinger); break;
    case SDL_KEYDOWN: keyDown(e.key); break;
    case SDL_TEXTINPUT:
      if (keySink_ && !isInBackground()) keySink_->textInput(e.text.text);
      break;
    default: break;
  }
}

void Application::simulateWindowEvent(uint8_t windowEvent) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = windowEvent;
  handleEvent(e);
}

void Application::simulateQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  handleEvent(e);
}

void Application::simulateMemoryWarning() { g_memoryWarning = 1; }

// Whenever no window or no positive size is found, the last known size stays, so input can still
// be mapped. Without SDL the sizes set by a test are kept.
void Application::refreshWindowSize(uint32_t windowID) {
  if (!sdlActive_) return;
  SDL_Window* w = windowID ? SDL_GetWindowFromID(windowID) : nullptr;
  if (!w) w = SDL_GL_GetCurrentWindow();
  if (!w) return;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  if (ww <= 0 || wh <= 0) return;
  windowWidth_ = ww;
  windowHeight_ = wh;
  drawableWidth_ = dw > 0 ? dw : ww;
  drawableHeight_ = dh > 0 ? dh : wh;
}

void Application::setWindowSizeForTest(int width, int height, int drawableWidth, int drawableHeight) {
  windowWidth_ = width;
  windowHeight_ = height;
  drawableWidth_ = drawableWidth;
  drawableHeight_ = drawableHeight;
}

// Scales window positions up to drawable pixels, then maps them through the letterboxed viewport
// to screen points. With a window 400 wide and a drawable 800 wide, mouse x 100 becomes pixel 200.
// The result is clamped to the screen even when the answer is false, so a drag can follow the
// edge. Without a known size px and py stay untouched.
bool Application::toPoints(float x, float y, bool drawablePixels, float& px, float& py) const {
  if (windowWidth_ <= 0 || windowHeight_ <= 0 || drawableWidth_ <= 0 || drawableHeight_ <= 0) return false;
  if (!drawablePixels) {
    // Mouse positions are in window coordinates; a HiDPI drawable is larger.
    x *= static_cast<float>(drawableWidth_) / windowWidth_;
    y *= static_cast<float>(drawableHeight_) / windowHeight_;
  }
  const Device& d = Device::current();
  Viewport vp = letterbox(drawableWidth_, drawableHeight_, d.framePixelWidth(), d.framePixelHeight());
  bool inside = windowToPoints(vp, drawableHeight_, x, y, d.screenWidthPoints(), d.screenHeightPoints(), px, py);
  px = clampTo(px, 0.f, d.screenWidthPoints());
  py = clampTo(py, 0.f, d.screenHeightPoints());
  return inside;
}

void Application::mouseButton(const SDL_MouseButtonEvent& e) {
  // Touch-screen fingers arrive as fingers too; their mouse copies would
  // make every touch twice.
  if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT || isInBackground()) return;
  refreshWindowSize(e.windowID);
  float px = 0, py = 0;
  bool inside = toPoints(static_cast<float>(e.x), static_cast<float>(e.y), false, px, py);
  if (!touchSink_) return;
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    // A press outside the picture is ignored, but the release below is always passed on, so a
    // touch that began inside gets its end.
    if (inside) touchSink_->mouse(TouchPhase::Began, px, py, e.clicks > 0 ? e.clicks : 1);
  } else {
    touchSink_->mouse(TouchPhase::Ended, px, py, 1);
  }
}

void Application::mouseMotion(const SDL_MouseMotionEvent& e) {
  // Movement without the left button held is dropped, since a touch screen knows no hovering.
  if (e.which == SDL_TOUCH_MOUSEID || !(e.state & SDL_BUTTON_LMASK) || !touchSink_) return;
  float px = 0, py = 0;
  toPoints(static_cast<float>(e.x), static_cast<float>(e.y), false, px, py);
  touchSink_->mouse(TouchPhase::Moved, px, py, 1);
}

void Application::finger(const SDL_TouchFingerEvent& e) {
  if (isInBackground() || !touchSink_) return;
  float px = 0, py = 0;
  // SDL gives finger positions as fractions of the window, so 0.5 on a drawable 800 wide is pixel
  // 400. They are drawable pixels already, and true skips the mouse scaling.
  bool inside = toPoints(e.x * drawableWidth_, e.y * drawableHeight_, true, px, py);
  if (e.type == SDL_FINGERDOWN) {
    if (inside) touchSink_->finger(TouchPhase::Began, e.fingerId, px, py);
  } else {
    touchSink_->finger(e.type == SDL_FINGERMOTION ? TouchPhase::Moved : TouchPhase::Ended, e.fingerId, px, py);
  }
}

void Application::keyDown(const SDL_KeyboardEvent& e) {
  if (!keySink_ || isInBackground()) return;
  const char* name = nullptr;
  bool repeatable = false;
  switch (e.keysym.sym) {
    case SDLK_ESCAPE: name = "escape"; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: name = "return"; break;
    case SDLK_BACKSPACE:
      name = "backspace";
      repeatable = true;
      break;
    case SDLK_TAB: name = "tab"; break;
    case SDLK_LEFT:
      name = "left";
      repeatable = true;
      break;
    case SDLK_RIGHT:
      name = "right";
      repeatable = true;
      break;
    case SDLK_UP:
      name = "up";
      repeatable = true;
      break;
    case SDLK_DOWN:
      name = "down";
      repeatable = true;
      break;
    default: return;  // printable keys arrive as text input
  }
  // A held key repeats only for deleting and moving the cursor; holding escape or return counts
  // once.
  if (e.repeat && !repeatable) return;
  keySink_->keyPressed(name);
}

// --- Tests ---

void Application::launchForTest(ApplicationDelegate& delegate, const LaunchOptions& launch, const RunOptions& options) {
  begin(delegate, launch, options);
}

void Application::stepForTest() {
  if (!ended_ && state_ != ApplicationState::NotRunning) runFrame(false);
}

void Application::resetForTest() {
  // The quit sequence leaves the run loop held, which would otherwise stop the timers of the next
  // test.
  if (RunLoop::shared().isHeld()) RunLoop::shared().resume();
  delegate_ = nullptr;
  frameDriver_ = nullptr;
  touchSink_ = nullptr;
  keySink_ = nullptr;
  screenshotHandler_ = nullptr;
  options_ = RunOptions{};
  state_ = ApplicationState::NotRunning;
  ended_ = false;
  quitRequested_ = false;
  frameCount_ = 0;
  firstFrameShown_ = false;
  pacer_ = FramePacer();
  paceFromNow_ = true;
  timeChangePending_ = false;
  scriptCursor_.reset();
  // Zero sizes make the next begin() take the device's frame size again.
  windowWidth_ = windowHeight_ = drawableWidth_ = drawableHeight_ = 0;
  g_memoryWarning = 0;
}

}  // namespace platform
