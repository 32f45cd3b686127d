#pragma once
// The engine director: owns the running scene, the scheduler, the action
// manager and the touch dispatcher, and runs the game in fixed ticks of
// exactly 1/60 s. Scene changes asked for during a tick or a touch take
// effect between ticks. Any node can be the scene (the game hands a layer
// itself over).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/ActionManager.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"
#include "engine/Types.h"

namespace engine {

class RenderDevice;
class TransitionScene;

// Recorded only: the desktop view is always landscape and 2D.
enum class DeviceOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };
enum class Projection { TwoD, ThreeD, Custom };
// The phone's frame drivers; the desktop loop stands in for all of them.
enum class DirectorType { NSTimer, MainLoop, ThreadMainLoop, DisplayLink };

inline constexpr float kTickSeconds = 1.0f / 60.0f;
// The live loop never runs more ticks than this for one frame (a stall
// does not turn into a giant catch-up).
inline constexpr int kMaxTicksPerFrame = 5;

class Director {
 public:
  static Director& sharedDirector();
  // Tests: ends the current director (its scene exits) and starts a fresh one
  // with a fresh scheduler, action manager and touch dispatcher.
  static void resetSharedDirector();
  // The director if one exists (destructors use it; never makes one).
  static Director* currentOrNull();

  Director();
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  Scheduler& getScheduler() { return *scheduler_; }
  ActionManager& getActionManager() { return *actionManager_; }
  TouchDispatcher& getTouchDispatcher() { return *touchDispatcher_; }

  // --- scenes ---
  // The first scene, entered at once when nothing runs yet.
  void runWithScene(NodePtr scene);
  // The next scene: entered between ticks, the old one exits and is cleaned
  // up; with a transition the transition does both in its time.
  void replaceScene(NodePtr scene);
  const NodePtr& getRunningScene() const { return running_; }
  // The scene a report names: the transition's incoming scene while one runs.
  std::string runningSceneClassName() const;
  bool isSendCleanupToScene() const { return true; }
  // Applies scene changes asked for so far (tick() does it itself).
  void applyPendingSceneChanges();

  // --- the loop ---
  // One tick: scene changes, then 1/60 s of scheduler time (0 once after
  // setNextDeltaTimeZero), then scene changes asked for during it.
  void tick();
  void setNextDeltaTimeZero(bool zero) { nextDeltaZero_ = zero; }
  bool isNextDeltaTimeZero() const { return nextDeltaZero_; }
  uint64_t getTickCount() const { return ticks_; }
  uint64_t getFrameCount() const { return frames_; }
  // The step of the last tick.
  float getDeltaTime() const { return lastDelta_; }
  // The live loop: `elapsedSeconds` of wall time since the last call; runs
  // the ticks it asks for (at most kMaxTicksPerFrame) and draws once into
  // `device` when given. Does nothing while the animation is stopped or the
  // director has ended. Returns the number of ticks run.
  int mainLoop(double elapsedSeconds, RenderDevice* device);
  // Draws the running scene (or transition), then the overlays, then the
  // notification node.
  void drawScene(RenderDevice& device);

  // --- overlays: nodes over every scene (alerts, banner placeholders),
  // drawn in order of their z order, then of arrival ---
  void addOverlay(NodePtr node);
  void removeOverlay(Node* node);
  const std::vector<NodePtr>& getOverlays() const { return overlays_; }
  void setNotificationNode(NodePtr node);
  const NodePtr& getNotificationNode() const { return notificationNode_; }

  // --- state ---
  // Paused: ticks run no scheduler time (no updates, no actions); drawing goes on.
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  // Stopped: the live loop neither ticks nor draws.
  void stopAnimation();
  void startAnimation();
  bool isAnimating() const { return animating_ && !ended_; }
  // The running scene exits and is cleaned up; touches and calls stop.
  void end();
  bool hasEnded() const { return ended_; }
  // Drops cached data through the hooks the caches register.
  int addPurgeHook(std::function<void()> hook);
  void removePurgeHook(int id);
  void purgeCachedData();

  // --- screen ---
  // On: the content scale factor becomes the device's screen scale. Returns
  // whether the screen has more than one pixel per point.
  bool enableRetinaDisplay(bool on);
  bool isRetinaDisplay() const { return retina_; }
  float getContentScaleFactor() const;
  void setContentScaleFactor(float f) { contentScaleOverride_ = f; }
  // In points, from the device profile (480x320 phones, 1024x768 pad).
  Size getWinSize() const;
  Size getWinSizeInPixels() const;
  // View point (origin top-left) to engine point (origin bottom-left), and back.
  Vec2 convertToGL(Vec2 viewPoint) const;
  Vec2 convertToUI(Vec2 glPoint) const;

  // Recorded settings of the phone's director.
  // Always accepted: the platform's loop drives the ticks whatever the type.
  bool setDirectorType(DirectorType t) {
    directorType_ = t;
    return true;
  }
  DirectorType getDirectorType() const { return directorType_; }
  void setDeviceOrientation(DeviceOrientation o) { orientation_ = o; }
  DeviceOrientation getDeviceOrientation() const { return orientation_; }
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }
  void setDisplayFPS(bool on) { displayFPS_ = on; }
  bool isDisplayFPS() const { return displayFPS_; }
  void setDepthTest(bool on) { depthTest_ = on; }
  bool isDepthTest() const { return depthTest_; }
  void setProjection(Projection p) { projection_ = p; }
  Projection getProjection() const { return projection_; }

  // Free memory of the machine (MemAvailable), for the frame-rate display;
  // 2147483647 when it cannot be read.
  static double getAvailableBytes();
  static double getAvailableKiloBytes();
  static double getAvailableMegaBytes();

  // The frame-rate display (drawn only while it is on): counts one frame of
  // `dt` seconds; past 0.1 s the text becomes "<fps>   <free MB>".
  void updateFPSDisplay(double dt);
  const std::string& fpsDisplayText() const { return fpsText_; }

  // The director's part of the program's report.
  void report(nlohmann::json& out) const;

 private:
  struct SceneChange {
    NodePtr scene;
    TransitionScene* finished = nullptr;  // set: a transition ends
  };
  friend class TransitionScene;
  // Called by a transition when its time is up.
  void transitionDidFinish(TransitionScene* transition);
  void applySceneChange(const SceneChange& change);
  void finishTransitionNow();
  void exitScene(const NodePtr& scene);

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actionManager_;
  std::unique_ptr<TouchDispatcher> touchDispatcher_;

  NodePtr running_;
  std::vector<SceneChange> pending_;
  std::vector<NodePtr> overlays_;
  NodePtr notificationNode_;
  bool applying_ = false;

  bool nextDeltaZero_ = false;
  bool paused_ = false;
  bool animating_ = true;
  bool ended_ = false;
  bool inTick_ = false;
  uint64_t ticks_ = 0;
  uint64_t frames_ = 0;
  float lastDelta_ = 0;
  double accumulator_ = 0;

  std::vector<std::pair<int, std::function<void()>>> purgeHooks_;
  int nextHookId_ = 1;

  bool retina_ = false;
  float contentScaleOverride_ = 0;
  DirectorType directorType_ = DirectorType::DisplayLink;
  DeviceOrientation orientation_ = DeviceOrientation::Portrait;
  double animationInterval_ = 1.0 / 60;
  bool displayFPS_ = false;
  int fpsFrames_ = 0;
  double fpsAccum_ = 0;
  std::string fpsText_;
  NodePtr fpsLabel_;
  bool depthTest_ = true;
  Projection projection_ = Projection::ThreeD;
};

}  // namespace engine
