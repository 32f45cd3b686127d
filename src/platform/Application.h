#pragma once
// The application loop: SDL events mapped onto the phone's life cycle, the
// fixed 1/60 s frame ticks, touches and keys, timers, the main queue, local
// notifications, memory warnings (SIGUSR1) and wall-clock jumps.
//
// Life cycle: focus lost -> resign active; focus gained -> become active;
// minimised/hidden -> (resign) enter background; restored/shown -> enter
// foreground, become active; quit -> resign, enter background, terminate.
// In the background the timers and the frame driver are held.
//
// Tests drive it without SDL: launchForTest(), handleEvent() with made-up
// SDL events (or the simulate helpers) and stepForTest().
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ApplicationDelegate.h"
#include "platform/FrameDriver.h"
#include "platform/FramePacer.h"
#include "platform/KeySink.h"
#include "platform/LaunchOptions.h"
#include "platform/Script.h"
#include "platform/ScriptCursor.h"
#include "platform/TouchSink.h"

namespace platform {

struct CommandLineOptions;
class ManualClock;

// Posted on the default notification centre after the delegate was told.
inline constexpr const char* kWillResignActiveNotification = "UIApplicationWillResignActiveNotification";

enum class ApplicationState { NotRunning, Active, Inactive, Background };

struct RunOptions {
  bool offscreen = false;     // SDL's offscreen video driver: no visible window
  int frames = -1;            // loop iterations to run, then quit (-1: until quit)
  bool fixedStep = false;     // one tick and one draw per iteration (replays); else paced by elapsed time
  bool steppedClock = false;  // with fixedStep: both clocks move exactly one tick per iteration
  int maxTicksPerFrame = 5;
  std::shared_ptr<const Script> script;
  std::string finalScreenshot;  // taken after the last frame's draw

  // Offscreen, --frames or a script make a replayable run: fixed steps on a
  // stepped clock, so the same seed and script give the same run.
  static RunOptions fromCommandLine(const CommandLineOptions& options, std::shared_ptr<const Script> script);
};

class Application {
 public:
  using ScreenshotHandler = std::function<void(const std::string& path)>;

  static Application& shared();

  // Runs until quit or the frame count; answers the process exit code.
  int run(ApplicationDelegate& delegate, const LaunchOptions& launch, const RunOptions& options);

  // Installed by the game (not owned); nullptr removes.
  void setFrameDriver(FrameDriver* driver) { frameDriver_ = driver; }
  void setTouchSink(TouchSink* sink) { touchSink_ = sink; }
  void setKeySink(KeySink* sink) { keySink_ = sink; }
  void setScreenshotHandler(ScreenshotHandler handler) { screenshotHandler_ = std::move(handler); }
  FrameDriver* frameDriver() const { return frameDriver_; }

  ApplicationDelegate* delegate() const { return delegate_; }
  ApplicationState applicationState() const { return state_; }
  bool isInBackground() const { return state_ == ApplicationState::Background; }
  bool hasEnded() const { return ended_; }
  int frameCount() const { return frameCount_; }

  // Asks for the quit sequence at the end of this frame.
  void requestQuit() { quitRequested_ = true; }

  // An output the run was asked for (a screenshot, the report) could not be
  // written: said on stderr, and run() answers a non-zero exit status.
  void outputFailed(const std::string& what);
  bool hasOutputFailed() const { return outputFailed_; }

  // Runs `fn` on the main thread once the first frame is on screen, so what
  // can wait a frame does not hold the first one back; at the next drain
  // when frames are already shown or none are drawn (tests). Any thread.
  void postAfterFirstFrame(std::function<void()> fn);
  // On the main thread: runs `fn` now, or just after the first frame while
  // a running loop has yet to draw it.
  void runAfterFirstFrame(std::function<void()> fn);
  // Launched in a running loop that has yet to draw its first frame.
  bool isAwaitingFirstFrame() const { return sdlActive_ && !firstFrameShown_ && !ended_; }

  // There is no push service on the desktop: the answer is a failure, given
  // to the delegate on the main loop.
  void registerForRemoteNotificationTypes(int types);

  // One SDL event (the live loop's and the tests' way in).
  void handleEvent(const SDL_Event& event);

  // --- Headless driving for tests ---
  // Launches as run() does (didFinishLaunching, URL, become active) without SDL.
  void launchForTest(ApplicationDelegate& delegate, const LaunchOptions& launch = {}, const RunOptions& options = {});
  // One loop iteration without SDL.
  void stepForTest();
  void simulateWindowEvent(uint8_t windowEvent);  // SDL_WINDOWEVENT_*
  void simulateQuit();
  void simulateMemoryWarning();  // what SIGUSR1 does
  // Window size in screen coordinates and its drawable size in pixels,
  // used to map mouse and finger positions when no SDL window is there.
  void setWindowSizeForTest(int width, int height, int drawableWidth, int drawableHeight);
  // Back to a fresh, not running application.
  void resetForTest();

 private:
  Application() = default;

  void begin(ApplicationDelegate& delegate, const LaunchOptions& launch, const RunOptions& options);
  void iterate(bool live);
  void pollEvents();
  void waitForWork();
  void runFrame(bool live);
  void checkClocks();
  void deliverNotifications();
  void playScript(std::vector<std::string>& screenshots);

  // Life cycle.
  void resignActive();
  void becomeActive();
  void enterBackground();
  void enterForeground();
  void quitSequence();

  // Input.
  void refreshWindowSize(uint32_t windowID);
  bool toPoints(float windowX, float windowY, bool drawablePixels, float& px, float& py) const;
  void mouseButton(const SDL_MouseButtonEvent& e);
  void mouseMotion(const SDL_MouseMotionEvent& e);
  void finger(const SDL_TouchFingerEvent& e);
  void keyDown(const SDL_KeyboardEvent& e);

  ApplicationDelegate* delegate_ = nullptr;
  FrameDriver* frameDriver_ = nullptr;
  TouchSink* touchSink_ = nullptr;
  KeySink* keySink_ = nullptr;
  ScreenshotHandler screenshotHandler_;

  RunOptions options_;
  ApplicationState state_ = ApplicationState::NotRunning;
  bool ended_ = false;
  bool outputFailed_ = false;
  bool quitRequested_ = false;
  bool sdlActive_ = false;
  int frameCount_ = 0;
  bool firstFrameShown_ = false;
  std::vector<std::function<void()>> afterFirstFrame_;

  FramePacer pacer_;
  std::chrono::steady_clock::time_point lastFrame_{};
  bool paceFromNow_ = true;  // after a hold: measure from now, no catch-up
  std::chrono::system_clock::time_point lastWall_{};
  std::chrono::steady_clock::time_point lastMono_{};
  bool timeChangePending_ = false;

  std::unique_ptr<ScriptCursor> scriptCursor_;
  std::shared_ptr<ManualClock> steppedClock_;              // fixed-step runs
  std::chrono::steady_clock::time_point realNextFrame_{};  // pacing a fixed-step window
  uint32_t wakeEventType_ = 0;

  // Window geometry for input mapping.
  int windowWidth_ = 0, windowHeight_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
};

}  // namespace platform
