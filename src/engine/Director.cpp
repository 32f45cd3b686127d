/*
 * Turns wall time into fixed ticks and at most one draw per frame, and moves the game from scene
 * to scene. Scene requests collect in pending_ and are worked off one by one at the start and the
 * end of a tick, so a scene is not swapped while the scheduler is walking its callbacks. A running
 * transition sits in running_ like any scene until it is finished, when its incoming scene takes
 * that place. Overlays and the notification node live beside the scene and get their enter and
 * exit calls here. end() takes all of this down, after which ticks do nothing until runWithScene
 * starts again.
 */
#include "engine/Director.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/GLView.h"
#include "engine/LabelTTF.h"
#include "engine/RenderDevice.h"
#include "engine/TransitionScene.h"
#include "platform/Device.h"
#include "platform/Log.h"

namespace engine {
namespace {
Director* g_current = nullptr;

// Owns the shared director; on the way out of the process it is let go of
// before it is destroyed, so the destructors of its nodes find no director.
struct Holder {
  std::unique_ptr<Director> director;
  ~Holder() {
    auto d = std::move(director);
    g_current = nullptr;
    d.reset();
  }
};

Holder& holder() {
  static Holder h;
  return h;
}

// A cap on scene changes applied in one go (a scene that replaces itself on
// entry would otherwise loop).
constexpr int kMaxSceneChangesAtOnce = 16;
}  // namespace

Director& Director::sharedDirector() {
  if (!g_current) {
    holder().director = std::make_unique<Director>();
    g_current = holder().director.get();
  }
  return *g_current;
}

Director* Director::currentOrNull() { return g_current; }

void Director::resetSharedDirector() {
  auto old = std::move(holder().director);
  if (old) {
    g_current = old.get();  // its scene exits through it
    old->end();
  }
  holder().director = std::make_unique<Director>();
  g_current = holder().director.get();
  old.reset();  // what is left of the old tree finds the new director, which knows none of it
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()) {
  // Actions advance as one more scheduler client, so they get the same dt as other updates and
  // stand still while the director is paused. The lambda keeps the raw address, so actionManager_
  // must stay the same object as long as this scheduler runs.
  ActionManager* am = actionManager_.get();
  scheduler_->scheduleUpdate(am, kSchedulerPrioritySystem, false, [am](float dt) { am->update(dt); });
}

Director::~Director() = default;

// --- scenes ---

void Director::runWithScene(NodePtr scene) {
  if (!scene) {
    platform::logError("Director::runWithScene: no scene");
    return;
  }
  // A queued request counts as well as a running scene; both cases go through the queue and keep
  // their order.
  if (running_ || !pending_.empty()) {
    platform::logWarning("Director::runWithScene: a scene already runs; replacing it");
    replaceScene(std::move(scene));
    return;
  }
  ended_ = false;
  animating_ = true;
  // Bypasses the queue, so the scene has been entered when this returns, unless applySceneChange
  // turned it down.
  applySceneChange({std::move(scene)});
}

void Director::replaceScene(NodePtr scene) {
  if (!scene) {
    platform::logError("Director::replaceScene: no scene");
    return;
  }
  if (ended_) {
    platform::logWarning("Director::replaceScene: the director has ended");
    return;
  }
  // Requests are not merged: with A and then B asked for in one tick, A is entered and exited
  // before B is entered.
  pending_.push_back({std::move(scene)});
}

// Only queued, because the transition is still running its own code when it calls this. The raw
// pointer serves only for comparison with running_, so a request that outlives its transition is
// dropped without being followed.
void Director::transitionDidFinish(TransitionScene* transition) { pending_.push_back({nullptr, transition}); }

std::string Director::runningSceneClassName() const {
  if (!running_) return "";
  if (auto* t = dynamic_cast<TransitionScene*>(running_.get()); t && t->getInScene())
    return t->getInScene()->className();
  return running_->className();
}

void Director::applyPendingSceneChanges() {
  // An onEnter or onExit that calls back into here returns at once; the outer loop picks up
  // whatever it queued.
  if (applying_) return;
  applying_ = true;
  int applied = 0;
  while (!pending_.empty() && applied < kMaxSceneChangesAtOnce) {
    // Taken out of the queue before it is applied, since applying it can push to pending_ and move
    // its elements. With 20 changes waiting, this call applies 16 and leaves 4 for the next call.
    SceneChange change = pending_.front();
    pending_.erase(pending_.begin());
    applySceneChange(change);
    ++applied;
  }
  if (!pending_.empty()) platform::logWarning("Director: scene changes keep coming; the rest waits a tick");
  applying_ = false;
}

void Director::finishTransitionNow() {
  auto* t = dynamic_cast<TransitionScene*>(running_.get());
  if (!t) return;
  // Assigning running_ below drops the director's hold on the transition; this reference keeps `t`
  // alive through onExit and cleanup.
  NodePtr keep = running_;
  t->finishNow();
  // The incoming scene simply takes the place of the transition; no onEnter is sent to it from
  // here.
  running_ = t->getInScene();
  t->onExit();
  t->cleanup();
}

void Director::applySceneChange(const SceneChange& change) {
  if (change.finished) {
    if (running_.get() == change.finished) finishTransitionNow();
    return;  // else a stale request of a transition already finished
  }
  NodePtr next = change.scene;
  if (next == running_) return;
  if (next->getParent()) {
    platform::logError("Director: a " + next->className() + " that has a parent cannot be the scene");
    return;
  }
  // A transition still under way is cut short first, so the code below deals with a plain scene as
  // the old one.
  if (dynamic_cast<TransitionScene*>(running_.get())) finishTransitionNow();
  // Checked again because ending the transition may just have made `next` the running scene;
  // entering it here would be a second entry.
  if (next == running_) return;

  if (auto* t = dynamic_cast<TransitionScene*>(next.get())) {
    if (!t->getInScene() || t->getInScene() == running_ || t->getInScene()->getParent()) {
      platform::logError("Director: a transition needs a free scene to go to");
      return;
    }
    // The old scene gets no exit call here. running_ may be null at this point, when the first
    // scene comes in by a transition.
    t->setOutScene(running_);  // it exits the old scene when it ends
    running_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    return;
  }
  NodePtr old = running_;
  // Set before the old scene exits, so code in its onExit that asks for the running scene already
  // gets the new one.
  running_ = next;
  if (old) exitScene(old);
  next->onEnter();
  next->onEnterTransitionDidFinish();
}

void Director::exitScene(const NodePtr& scene) {
  // A node that is not running skips onExit but is still cleaned up.
  if (scene->isRunning()) scene->onExit();
  scene->cleanup();
}

// --- the loop ---

void Director::tick() {
  if (ended_) return;
  inTick_ = true;
  applyPendingSceneChanges();
  // Counts paused ticks too, unlike the scheduler's time.
  ++ticks_;
  if (!paused_) {
    float dt = nextDeltaZero_ ? 0.0f : kTickSeconds;
    // Cleared before the update, so a callback can ask for a zero step again for the next tick. A
    // paused tick leaves the flag alone, and it takes effect on the first tick after resume().
    nextDeltaZero_ = false;
    lastDelta_ = dt;
    scheduler_->update(dt);
  } else {
    lastDelta_ = 0;
  }
  applyPendingSceneChanges();
  inTick_ = false;
}

int Director::mainLoop(double elapsedSeconds, RenderDevice* device) {
  if (!isAnimating()) return 0;
  // A clock that went backwards counts as no time.
  accumulator_ += std::max(0.0, elapsedSeconds);
  int n = 0;
  // The small allowance is for rounding: the float tick is slightly longer than 1/60, so 0.05 s
  // falls just short of three ticks and would otherwise run two.
  while (accumulator_ + 1e-6 >= kTickSeconds && n < kMaxTicksPerFrame) {
    tick();
    accumulator_ -= kTickSeconds;
    ++n;
    // A tick may have stopped the animation or ended the director; the remaining ticks and the
    // draw are then skipped.
    if (!isAnimating()) break;
  }
  // After 0.2 s, five ticks use about 0.083 and the other 0.117 is dropped. After 0.09 s the
  // remaining 0.007 is less than a tick and is kept.
  if (accumulator_ >= kTickSeconds) accumulator_ = 0;  // a stall: drop what is left over
  if (device && isAnimating()) {
    if (displayFPS_) updateFPSDisplay(elapsedSeconds);
    drawScene(*device);
  }
  return n;
}

void Director::drawScene(RenderDevice& device) {
  ++frames_;
  // Copies: a draw must not change the tree, but if one does the walk holds.
  NodePtr scene = running_;
  const auto overlays = overlays_;
  NodePtr notification = notificationNode_;
  // What the last opaque full-screen picture hides is not drawn at all.
  // The screen is what the view projects, the device's screen without one.
  Size shown = getWinSize();
  if (const GLView* view = GLView::current()) shown = {view->pointsWidth(), view->pointsHeight()};
  const Rect screen(0, 0, shown.width, shown.height);
  // The search goes in the same order as the visits below, each call receiving the cover found so
  // far, so a later layer can take over from an earlier one. The two orders must stay the same.
  Node* cover = scene ? scene->lastScreenCover(screen, nullptr) : nullptr;
  for (auto& o : overlays) cover = o->lastScreenCover(screen, cover);
  if (notification) cover = notification->lastScreenCover(screen, cover);
  Node::beginCoveredFrame(cover, device);
  if (scene) scene->visit(device);
  for (auto& o : overlays) o->visit(device);
  if (notification) notification->visit(device);
  Node::endCoveredFrame();
  // The label comes after the covered frame has ended, so it lies on top and is not part of the
  // cover search.
  if (displayFPS_) {
    if (!fpsLabel_) {
      auto label = LabelTTF::create(fpsText_, "Arial", 16);
      label->setAnchorPoint({0, 0});
      label->setPosition(4, 4);
      fpsLabel_ = label;
    }
    auto& label = static_cast<LabelTTF&>(*fpsLabel_);
    if (label.getString() != fpsText_) label.setString(fpsText_);  // a new text is drawn anew
    fpsLabel_->visit(device);
  }
}

void Director::updateFPSDisplay(double dt) {
  ++fpsFrames_;
  fpsAccum_ += dt;
  // The rate is an average over the collected frames: four frames of 0.03 s make 0.12 s and show
  // 33.3. It also limits how often the memory figure is read.
  if (fpsAccum_ <= 0.1) return;
  double rate = fpsFrames_ / fpsAccum_;
  fpsFrames_ = 0;
  fpsAccum_ = 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f   %.1f", rate, getAvailableMegaBytes());
  fpsText_ = text;
}

// --- overlays ---

void Director::addOverlay(NodePtr node) {
  if (!node || node->getParent()) {
    platform::logError("Director::addOverlay: needs a node without a parent");
    return;
  }
  if (std::find(overlays_.begin(), overlays_.end(), node) != overlays_.end()) return;
  // By z, then by arrival: an alert (high z) stays above banner placeholders.
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), node->getZOrder(),
                             [](int z, const NodePtr& o) { return z < o->getZOrder(); });
  overlays_.insert(at, node);
  node->onEnter();
  node->onEnterTransitionDidFinish();
}

void Director::removeOverlay(Node* node) {
  auto it = std::find_if(overlays_.begin(), overlays_.end(), [node](const NodePtr& o) { return o.get() == node; });
  if (it == overlays_.end()) return;
  // Holds the node while it exits, since the list may have had the last reference. It leaves the
  // list first, so a second removal from its onExit finds nothing.
  NodePtr keep = *it;
  overlays_.erase(it);
  exitScene(keep);
}

void Director::setNotificationNode(NodePtr node) {
  if (node == notificationNode_) return;
  if (node && node->getParent()) {
    platform::logError("Director::setNotificationNode: the node has a parent");
    return;
  }
  NodePtr old = std::move(notificationNode_);
  // The new node is in place before the old one exits; null just clears the slot.
  notificationNode_ = node;
  if (old) exitScene(old);
  if (node) {
    node->onEnter();
    node->onEnterTransitionDidFinish();
  }
}

// --- state ---

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
  if (!animating_) accumulator_ = 0;  // no catch-up for the time it was stopped
  animating_ = true;
}

void Director::end() {
  if (ended_) return;
  pending_.clear();
  // Leaves the incoming scene in running_, so the next line exits it like any other scene.
  if (dynamic_cast<TransitionScene*>(running_.get())) finishTransitionNow();
  if (NodePtr scene = std::move(running_)) exitScene(scene);
  // Moved out so that an onExit that removes an overlay cannot disturb this loop.
  auto overlays = std::move(overlays_);
  overlays_.clear();
  for (auto& o : overlays) exitScene(o);
  if (NodePtr n = std::move(notificationNode_)) exitScene(n);
  touchDispatcher_->removeAllDelegates();
  purgeCachedData();
  animating_ = false;
  ended_ = true;
}

int Director::addPurgeHook(std::function<void()> hook) {
  if (!hook) return 0;
  // Ids start at 1, which leaves 0 to mean that no hook was added.
  purgeHooks_.emplace_back(nextHookId_, std::move(hook));
  return nextHookId_++;
}

void Director::removePurgeHook(int id) {
  std::erase_if(purgeHooks_, [id](const auto& h) { return h.first == id; });
}

void Director::purgeCachedData() {
  // A copy, so a hook may add or remove hooks while the loop runs.
  const auto hooks = purgeHooks_;
  for (auto& h : hooks) h.second();
}

// --- screen ---

bool Director::enableRetinaDisplay(bool on) {
  if (!on) {
    retina_ = false;
    return true;
  }
  if (platform::Device::current().screenScale() <= 1.0f) {
    retina_ = false;
    return false;
  }
  retina_ = true;
  return true;
}

float Director::getContentScaleFactor() const {
  // A positive override wins over the retina setting; zero or less means there is none.
  if (contentScaleOverride_ > 0) return contentScaleOverride_;
  return retina_ ? platform::Device::current().screenScale() : 1.0f;
}

Size Director::getWinSize() const {
  const auto& d = platform::Device::current();
  return {d.screenWidthPoints(), d.screenHeightPoints()};
}

Size Director::getWinSizeInPixels() const {
  Size s = getWinSize();
  float f = getContentScaleFactor();
  // 480x320 points at a factor of 2 give 960x640 pixels.
  return {s.width * f, s.height * f};
}

// The flip is its own inverse, hence the same formula in both directions: on a screen 320 points
// high, y 20 becomes 300 and 300 becomes 20.
Vec2 Director::convertToGL(Vec2 p) const { return {p.x, getWinSize().height - p.y}; }

Vec2 Director::convertToUI(Vec2 p) const { return {p.x, getWinSize().height - p.y}; }

double Director::getAvailableBytes() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemAvailable:", 0) != 0) continue;
    // 13 is the length of "MemAvailable:"; the number after it is in units of 1024 bytes.
    std::istringstream fields(line.substr(13));
    double kb = 0;
    fields >> kb;
    return kb * 1024.0;
  }
  return 2147483647.0;
}

double Director::getAvailableKiloBytes() { return getAvailableBytes() / 1024.0; }

double Director::getAvailableMegaBytes() { return getAvailableKiloBytes() / 1024.0; }

void Director::report(nlohmann::json& out) const {
  out["scene"] = runningSceneClassName();
  out["ticks"] = ticks_;
  out["frames"] = frames_;
  out["paused"] = paused_;
  out["animating"] = isAnimating();
  out["inTransition"] = dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
  out["overlays"] = overlays_.size();
  // Follows the same choice as runningSceneClassName, so "scene" and "sceneState" describe the
  // same node. Without a scene, "sceneState" is not written.
  NodePtr shown = running_;
  if (auto* t = dynamic_cast<TransitionScene*>(running_.get()); t && t->getInScene()) shown = t->getInScene();
  if (shown) shown->report(out["sceneState"]);
}

}  // namespace engine
