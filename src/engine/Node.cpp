/*
 * Keeps the scene tree: a parent owns its children through shared pointers, they point back with
 * plain ones, and the list is ordered by z, then by arrival. Entering and leaving the running tree
 * passes from parent to child and resumes or pauses each node's scheduled calls and actions.
 * Setters only mark the transform stale; it is rebuilt when next asked for. visit draws children
 * of negative z, the node itself, then the rest. lastScreenCover walks in that same order to find
 * the last node filling the screen, and between beginCoveredFrame and endCoveredFrame visit holds
 * back what would be drawn before it.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/RenderDevice.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"
#include "platform/Log.h"

namespace engine {
namespace {
// Breaks ties of equal z: the order in which children arrived.
uint64_t nextOrderOfArrival() {
  static uint64_t counter = 0;
  return ++counter;
}

// Arrival counts only within one z: z 0 with arrival 5 goes before z 0 with arrival 9, and both go
// before z 1 with arrival 2.
bool drawsBefore(const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b, uint64_t ao, uint64_t bo) {
  return a->getZOrder() < b->getZOrder() || (a->getZOrder() == b->getZOrder() && ao < bo);
}
}  // namespace

Node::Node() = default;

namespace {
// The frame's cover: drawing is held back until its own draw.
struct CoveredFrame {
  Node* cover = nullptr;
  // The framebuffer bound when the frame began; drawing into another one is not held back.
  FramebufferHandle target = 0;
  // True until visit reaches the cover's own draw; the cover itself stays set until
  // endCoveredFrame.
  bool hiding = false;
};
CoveredFrame g_covered;
}  // namespace

Node::~Node() {
  // Drawing changes no tree; should a draw drop the cover all the same, the frame stops hiding.
  if (g_covered.cover == this) endCoveredFrame();
  // A child held elsewhere outlives this node, and its plain parent pointer would dangle.
  for (auto& c : children_) c->parent_ = nullptr;
  // A node dropped without clean-up must not leave calls behind.
  if (Director* d = Director::currentOrNull()) {
    // scheduleUpdate registers a callback that captures this node's address, so an entry left
    // behind would call into a destroyed object.
    d->getScheduler().unscheduleAllForTarget(this);
    d->getActionManager().forgetTarget(this);
  }
}

void Node::report(nlohmann::json& out) const {
  out["class"] = className();
  out["tag"] = tag_;
  out["position"] = {position_.x, position_.y};
  out["visible"] = visible_;
  out["children"] = children_.size();
}

// --- tree ---

void Node::addChild(std::shared_ptr<Node> child, int zOrder, int tag) {
  if (!child) {
    platform::logError("Node::addChild: no child given");
    return;
  }
  // A child is refused, not moved: the caller has to take it from its old parent first.
  if (child->parent_) {
    platform::logError("Node::addChild: the " + child->className() + " already has a parent");
    return;
  }
  if (child.get() == this) {
    platform::logError("Node::addChild: a node cannot be its own child");
    return;
  }
  child->zOrder_ = zOrder;
  child->tag_ = tag;
  child->parent_ = this;
  child->orderOfArrival_ = nextOrderOfArrival();
  // The binary search below needs a sorted list. With z values 0, 0, 1, a new child of z 0 has the
  // highest arrival number and lands at index 2, after its equals.
  sortChildrenIfNeeded();
  auto it = std::upper_bound(children_.begin(), children_.end(), child, [](const NodePtr& a, const NodePtr& b) {
    return drawsBefore(a, b, a->orderOfArrival_, b->orderOfArrival_);
  });
  Node* raw = child.get();
  children_.insert(it, std::move(child));
  // A child joining a running parent enters at once. The second call follows only if the parent
  // has already had its own; otherwise the parent's onEnterTransitionDidFinish passes it on later.
  if (running_) {
    raw->onEnter();
    if (transitionFinished_ && raw->running_ && raw->parent_ == this) raw->onEnterTransitionDidFinish();
  }
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find_if(children_.begin(), children_.end(), [child](const NodePtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  NodePtr keep = *it;  // alive until the removal is through, even if nothing else holds it
  // Exit and clean-up come before the erase, so the child can still reach its parent while they
  // run.
  if (keep->running_) keep->onExit();
  if (cleanup) keep->cleanup();
  // onExit may already have moved it (a node that removes itself on exit).
  it = std::find(children_.begin(), children_.end(), keep);
  if (it != children_.end()) children_.erase(it);
  // An exit handler may have handed the child to another parent, whose link must be kept.
  if (keep->parent_ == this) keep->parent_ = nullptr;
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (tag == kNodeTagInvalid) {
    platform::logWarning("Node::removeChildByTag: invalid tag");
    return;
  }
  // With duplicate tags only the first match in drawing order goes.
  if (auto c = getChildByTag(tag)) removeChild(c.get(), cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // The exits below may change children_, so the walk uses a copy, which also keeps the children
  // alive to the end.
  const auto children = children_;
  for (auto& c : children) {
    // The exit of an earlier sibling may already have detached this one.
    if (c->parent_ != this) continue;
    if (c->running_) c->onExit();
    if (cleanup) c->cleanup();
  }
  // Children added by the exits above stay.
  std::erase_if(children_, [&children](const NodePtr& c) {
    return std::find(children.begin(), children.end(), c) != children.end();
  });
  for (auto& c : children)
    if (c->parent_ == this) c->parent_ = nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  // If the parent held the last reference, this node is destroyed by the time removeChild returns,
  // so nothing here may use a member after the call.
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const NodePtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  (*it)->zOrder_ = zOrder;
  (*it)->orderOfArrival_ = nextOrderOfArrival();  // last among its new z
  childrenDirty_ = true;
  sortChildrenIfNeeded();
}

void Node::sortChildrenIfNeeded() {
  // addChild inserts in place and leaves the flag alone; reorderChild sets it because a changed z
  // breaks the order.
  if (!childrenDirty_) return;
  childrenDirty_ = false;
  std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
    return drawsBefore(a, b, a->orderOfArrival_, b->orderOfArrival_);
  });
}

std::shared_ptr<Node> Node::getChildByTag(int tag) const {
  if (tag == kNodeTagInvalid) return nullptr;
  for (auto& c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

// --- geometry ---

void Node::setPosition(Vec2 p) {
  // Only this node's own transform goes stale. Children store theirs relative to the parent, so
  // nothing needs passing down.
  position_ = p;
  markTransformDirty();
}

void Node::setAnchorPoint(Vec2 p) {
  anchorPoint_ = p;
  // The anchor is a fraction of the content size: (0.5, 0.5) of 200 by 100 is the point (100, 50).
  // setContentSize repeats the product, as either factor can change.
  anchorPointInPoints_ = {contentSize_.width * p.x, contentSize_.height * p.y};
  markTransformDirty();
}

void Node::setContentSize(Size s) {
  contentSize_ = s;
  anchorPointInPoints_ = {s.width * anchorPoint_.x, s.height * anchorPoint_.y};
  markTransformDirty();
}

void Node::setIsRelativeAnchorPoint(bool v) {
  relativeAnchorPoint_ = v;
  markTransformDirty();
}

void Node::setScale(float s) {
  scaleX_ = scaleY_ = s;
  markTransformDirty();
}

void Node::setScaleX(float s) {
  scaleX_ = s;
  markTransformDirty();
}

void Node::setScaleY(float s) {
  scaleY_ = s;
  markTransformDirty();
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  markTransformDirty();
}

Rect Node::boundingBox() const {
  // The four corners through the transform, then their enclosing rectangle.
  AffineTransform t = nodeToParentTransform();
  Vec2 pts[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}), t.apply({0, contentSize_.height}),
                 t.apply({contentSize_.width, contentSize_.height})};
  // Starting from a real corner, not zero, keeps a box away from the origin from being stretched
  // to it. A 100 by 50 node turned by 90 degrees gives about 50 by 100.
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (auto& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform Node::nodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  // Position, then (for nodes that ignore the anchor) the anchor offset,
  // rotation (clockwise), scale, and the anchor back to the origin.
  AffineTransform t;
  Vec2 offset = position_;
  // Adding the anchor here cancels its subtraction below when there is no scale or rotation. At
  // position (10, 20), size 200 by 100 and anchor (0.5, 0.5), the node's origin lands on (10, 20);
  // with a relative anchor it lands on (-90, -30).
  if (!relativeAnchorPoint_) offset += anchorPointInPoints_;
  float c = 1, s = 0;
  if (rotation_ != 0) {
    float r = degreesToRadians(rotation_);
    c = std::cos(r);
    s = std::sin(r);
  }
  t.a = c * scaleX_;
  // The minus sign makes positive angles clockwise with y pointing up: at 90 degrees the point (1,
  // 0) goes to (0, -1).
  t.b = -s * scaleX_;
  t.c = s * scaleY_;
  t.d = c * scaleY_;
  // The translation is chosen so that the anchor point lands exactly on offset, whatever the scale
  // and rotation.
  t.tx = offset.x - (t.a * anchorPointInPoints_.x + t.c * anchorPointInPoints_.y);
  t.ty = offset.y - (t.b * anchorPointInPoints_.x + t.d * anchorPointInPoints_.y);
  transform_ = t;
  transformDirty_ = false;
  return t;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverse(); }

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // The parent goes on the left, so the node's own transform is applied first and the root's last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
  return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

// Measured from the anchor: a world point lying on it gives (0, 0).
Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const { return convertToNodeSpace(worldPoint) - anchorPointInPoints_; }

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(const Touch& touch) const { return convertToNodeSpaceAR(touch.getLocation()); }

// --- life cycle ---

void Node::onEnter() {
  if (running_) return;
  // Running first: a child that adds a sibling on entry enters it through addChild.
  running_ = true;
  resumeSchedulerAndActions();
  const auto children = children_;
  for (auto& c : children)
    if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
  // Passed on once per stay in the running tree; onExit clears the flag for the next entry.
  if (!running_ || transitionFinished_) return;
  transitionFinished_ = true;
  const auto children = children_;
  for (auto& c : children)
    if (c->parent_ == this && c->running_) c->onEnterTransitionDidFinish();
}

void Node::onExit() {
  if (!running_) return;
  pauseSchedulerAndActions();
  // Cleared before the children exit, so that addChild does not enter a child added meanwhile into
  // a tree that is leaving.
  running_ = false;
  transitionFinished_ = false;
  const auto children = children_;
  for (auto& c : children)
    if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
  // onExit only pauses these entries, while this drops them for the whole subtree. A node removed
  // without clean-up can therefore be added again and carry on.
  stopAllActions();
  unscheduleAllSelectors();
  const auto children = children_;
  for (auto& c : children)
    if (c->parent_ == this) c->cleanup();
}

// --- drawing ---

void Node::transform(RenderDevice& device) const {
  float m[16];
  nodeToParentTransform().toGL(m);
  device.multMatrix(m);
}

void Node::visit(RenderDevice& device) {
  if (!visible_ || hiddenByCover(device)) return;
  device.pushMatrix();
  transform(device);
  sortChildrenIfNeeded();
  size_t i = 0;
  // Drawing changes no tree, but a copy keeps a draw that does from breaking the walk.
  const auto children = children_;
  // Relies on the sort above: the index stops at the first child of z 0 or more, and the second
  // loop goes on from there after the node's own draw.
  for (; i < children.size() && children[i]->zOrder_ < 0; ++i) children[i]->visit(device);
  // Its children below it are hidden by it as well.
  if (this == g_covered.cover && device.boundFramebuffer() == g_covered.target) g_covered.hiding = false;
  // The cover's ancestors are still visited, for their matrices and to reach the cover, but their
  // own drawing is held back here.
  if (!g_covered.hiding || device.boundFramebuffer() != g_covered.target) draw(device);
  for (; i < children.size(); ++i) children[i]->visit(device);
  device.popMatrix();
}

bool Node::boxCovers(Vec2 a, Vec2 b, const Rect& screen) {
  // Lets rounding pass: a box from 0.005 to 479.995 still covers a screen from 0 to 480. The min
  // and max below allow for corners swapped by a negative scale.
  constexpr float kSlack = 0.01f;
  return std::min(a.x, b.x) <= screen.minX() + kSlack && std::max(a.x, b.x) >= screen.maxX() - kSlack &&
         std::min(a.y, b.y) <= screen.minY() + kSlack && std::max(a.y, b.y) >= screen.maxY() - kSlack;
}

bool Node::hiddenByCover(const RenderDevice& device) const {
  // A picture painted into a texture meanwhile is not on the covered screen.
  return g_covered.hiding && !onCoverPath_ && device.boundFramebuffer() == g_covered.target;
}

// Can start at any node, as the transforms above it are gathered first. `found` is an earlier
// candidate, returned unchanged when nothing here covers the screen.
Node* Node::lastScreenCover(const Rect& screen, Node* found) {
  const AffineTransform parentToWorld = parent_ ? parent_->nodeToWorldTransform() : AffineTransform::identity();
  return lastScreenCoverUnder(parentToWorld, screen, found);
}

// The world transform is carried down the walk, which runs every frame over
// the whole tree, rather than climbed back up from each node.
Node* Node::lastScreenCoverUnder(const AffineTransform& parentToWorld, const Rect& screen, Node* found) {
  if (!visible_) return found;
  if (!drawsPlainly()) return found;
  // The walk must match visit's order, or a node drawn before the cover could be taken for one
  // drawn after it.
  sortChildrenIfNeeded();
  const AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
  size_t i = 0;
  for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
    found = children_[i]->lastScreenCoverUnder(toWorld, screen, found);
  // Placed between the two loops as the draw is in visit: this node overrides a cover among its
  // negative children, and a later child overrides this node.
  if (coversScreen(toWorld, screen)) found = this;
  for (; i < children_.size(); ++i) found = children_[i]->lastScreenCoverUnder(toWorld, screen, found);
  return found;
}

void Node::beginCoveredFrame(Node* cover, const RenderDevice& device) {
  // Takes the marks off an earlier path, whose nodes would otherwise still count as leading to the
  // cover.
  endCoveredFrame();
  if (!cover) return;
  g_covered.cover = cover;
  g_covered.target = device.boundFramebuffer();
  g_covered.hiding = true;
  for (Node* n = cover; n; n = n->parent_) n->onCoverPath_ = true;
}

void Node::endCoveredFrame() {
  // Climbs the parent links that beginCoveredFrame marked, so the chain above the cover has to
  // stay the same between the two calls.
  for (Node* n = g_covered.cover; n; n = n->parent_) n->onCoverPath_ = false;
  g_covered = {};
}

// --- scheduling ---

void Node::scheduleUpdate(int priority) {
  // Registered as paused while the node is not running; onEnter resumes it.
  Scheduler::sharedScheduler().scheduleUpdate(
      this, priority, !running_, [this](float dt) { update(dt); }, this);
}

void Node::unscheduleUpdate() { Scheduler::sharedScheduler().unscheduleUpdate(this); }

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval) {
  Scheduler::sharedScheduler().schedule(this, key, std::move(fn), interval, !running_, kRepeatForever, 0, this);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay) {
  // Interval 0 and no repeats, so the delay alone sets when the single call comes. The key works
  // with unschedule and isScheduled as for a repeating call.
  Scheduler::sharedScheduler().schedule(this, key, std::move(fn), 0, !running_, 0, delay, this);
}

void Node::unschedule(const std::string& key) { Scheduler::sharedScheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return Scheduler::sharedScheduler().isScheduled(this, key); }

void Node::unscheduleAllSelectors() { Scheduler::sharedScheduler().unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
  Scheduler::sharedScheduler().pauseTarget(this);
  ActionManager::sharedManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  Scheduler::sharedScheduler().resumeTarget(this);
  ActionManager::sharedManager().resumeTarget(this);
}

// --- actions ---

std::shared_ptr<Action> Node::runAction(std::shared_ptr<Action> action) {
  // As with scheduled calls, an action given to a node that is not running waits for onEnter.
  ActionManager::sharedManager().addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() { ActionManager::sharedManager().removeAllActionsFromTarget(this); }

void Node::stopAction(const std::shared_ptr<Action>& action) {
  // The manager is given the action alone, not this node.
  ActionManager::sharedManager().removeAction(action.get());
}

void Node::stopActionByTag(int tag) { ActionManager::sharedManager().removeActionByTag(tag, this); }

std::shared_ptr<Action> Node::getActionByTag(int tag) const {
  return ActionManager::sharedManager().getActionByTag(tag, const_cast<Node*>(this));
}

int Node::numberOfRunningActions() const {
  return ActionManager::sharedManager().numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

}  // namespace engine
