#pragma once
// The node tree: every scene, layer, sprite and label is a Node. A parent owns
// its children (shared_ptr); a child knows its parent by a plain pointer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Types.h"

namespace engine {

class Action;
class RenderDevice;
class Touch;

inline constexpr int kNodeTagInvalid = -1;

class Node : public std::enable_shared_from_this<Node> {
 public:
  static std::shared_ptr<Node> create() { return std::make_shared<Node>(); }
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // The class name a report gives for this node ("TitleLayer", "GameLayer").
  virtual std::string className() const { return "Node"; }
  // What a node adds about itself to the program's --report.
  virtual void report(nlohmann::json& out) const;

  // --- tree ---
  // Adding to a running parent enters the child at once (onEnter).
  virtual void addChild(std::shared_ptr<Node> child, int zOrder, int tag);
  // The tag (and z) is read before the pointer is handed on: argument order is unspecified.
  void addChild(std::shared_ptr<Node> child, int zOrder) {
    const int tag = child ? child->tag_ : kNodeTagInvalid;
    addChild(std::move(child), zOrder, tag);
  }
  void addChild(std::shared_ptr<Node> child) {
    const int z = child ? child->zOrder_ : 0;
    addChild(std::move(child), z);
  }
  // Removal from inside the node's own callback (a touch, an action, a
  // scheduled call) is safe: the node stays alive until the callback returns.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildrenWithCleanup(bool cleanup = true);
  void removeFromParentAndCleanup(bool cleanup = true);
  void reorderChild(Node* child, int zOrder);
  std::shared_ptr<Node> getChildByTag(int tag) const;
  const std::vector<std::shared_ptr<Node>>& getChildren() const { return children_; }
  Node* getParent() const { return parent_; }
  std::shared_ptr<Node> sharedFromThis() { return shared_from_this(); }

  // --- geometry ---
  Vec2 getPosition() const { return position_; }
  virtual void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  Vec2 getAnchorPoint() const { return anchorPoint_; }
  virtual void setAnchorPoint(Vec2 p);
  Vec2 getAnchorPointInPoints() const { return anchorPointInPoints_; }
  Size getContentSize() const { return contentSize_; }
  virtual void setContentSize(Size s);
  // When set (the default for nodes, off for scenes and layers) the anchor is
  // also the point that `position` places.
  bool isRelativeAnchorPoint() const { return relativeAnchorPoint_; }
  void setIsRelativeAnchorPoint(bool v);
  float getScale() const { return scaleX_; }  // scaleX when the two differ
  virtual void setScale(float s);
  float getScaleX() const { return scaleX_; }
  virtual void setScaleX(float s);
  float getScaleY() const { return scaleY_; }
  virtual void setScaleY(float s);
  float getRotation() const { return rotation_; }  // degrees, clockwise
  virtual void setRotation(float degrees);
  int getZOrder() const { return zOrder_; }
  int getTag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  bool getVisible() const { return visible_; }
  virtual void setVisible(bool v) { visible_ = v; }
  bool isRunning() const { return running_; }
  // Entered and past its scene's entry transition.
  bool isTransitionFinished() const { return transitionFinished_; }

  // Colour and opacity: every node carries them; sprites, labels and colour
  // layers draw with them, other nodes ignore them.
  virtual Color3B getColor() const { return color_; }
  virtual void setColor(Color3B c) { color_ = c; }
  virtual uint8_t getOpacity() const { return opacity_; }
  virtual void setOpacity(uint8_t o) { opacity_ = o; }

  // Bounding box in the parent's space.
  Rect boundingBox() const;
  AffineTransform nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const;
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const;
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;  // relative to the anchor
  Vec2 convertTouchToNodeSpace(const Touch& touch) const;
  Vec2 convertTouchToNodeSpaceAR(const Touch& touch) const;

  // --- life cycle: each exactly once per entry into a running tree ---
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExit();
  // Stops actions and scheduled calls of this node and its children.
  virtual void cleanup();

  // --- drawing ---
  virtual void visit(RenderDevice& device);
  virtual void draw(RenderDevice& device) {}
  void transform(RenderDevice& device) const;  // applies nodeToParentTransform

  // What this node's own draw hides: true when, drawn with `toWorld`, it
  // fills every pixel of `screen` (world points) with opaque pixels.
  virtual bool coversScreen(const AffineTransform& toWorld, const Rect& screen) const { return false; }
  // False for a node whose visit draws otherwise than its draw and its
  // children's visits (clipping, render targets, transitions): nothing in
  // it is taken to cover the screen.
  virtual bool drawsPlainly() const { return true; }
  // The last node drawn in this tree (this one included) that covers
  // `screen`, or `found` when none does; only shown nodes count.
  Node* lastScreenCover(const Rect& screen, Node* found);
  // Between these two, visits draw nothing that `cover` hides: what comes
  // before it in drawing order on the framebuffer `target`, except its
  // ancestors' visits on the way to it; `device`'s framebuffer now is the
  // one covered. Nothing else changes (ticks, actions); a null cover hides
  // nothing.
  static void beginCoveredFrame(Node* cover, const RenderDevice& device);
  static void endCoveredFrame();

  // --- scheduling (engine::Scheduler) ---
  // update(dt) every tick.
  void scheduleUpdate(int priority = 0);
  void unscheduleUpdate();
  virtual void update(float dt) {}
  // A named repeating call; interval 0 = every tick. Scheduling a name again
  // changes its interval.
  void schedule(const std::string& key, std::function<void(float)> fn, float interval = 0);
  // A named call that runs once after `delay` seconds.
  void scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllSelectors();
  // Pauses/resumes this node's scheduled calls and actions (onExit/onEnter do it too).
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  // --- actions (engine::ActionManager) ---
  std::shared_ptr<Action> runAction(std::shared_ptr<Action> action);
  void stopAllActions();
  void stopAction(const std::shared_ptr<Action>& action);
  void stopActionByTag(int tag);
  std::shared_ptr<Action> getActionByTag(int tag) const;
  int numberOfRunningActions() const;

  // Free-form user data slot (the phone engine's userData).
  void* getUserData() const { return userData_; }
  void setUserData(void* d) { userData_ = d; }

 protected:
  // Whether the box with corners `a` and `b` (world points) holds `screen`;
  // a hundredth of a point short still covers every pixel's centre.
  static bool boxCovers(Vec2 a, Vec2 b, const Rect& screen);
  // A visit returns at once when this answers true: the node is under the
  // frame's cover.
  bool hiddenByCover(const RenderDevice& device) const;
  void sortChildrenIfNeeded();
  void markTransformDirty() { transformDirty_ = true; }
  Node* lastScreenCoverUnder(const AffineTransform& parentToWorld, const Rect& screen, Node* found);

  std::vector<std::shared_ptr<Node>> children_;
  Node* parent_ = nullptr;
  Vec2 position_;
  Vec2 anchorPoint_;
  Vec2 anchorPointInPoints_;
  Size contentSize_;
  bool relativeAnchorPoint_ = true;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  int zOrder_ = 0;
  int tag_ = kNodeTagInvalid;
  bool visible_ = true;
  bool running_ = false;
  bool transitionFinished_ = false;
  bool childrenDirty_ = false;
  bool onCoverPath_ = false;  // the frame's cover or one of its ancestors
  mutable bool transformDirty_ = true;
  mutable AffineTransform transform_;
  uint64_t orderOfArrival_ = 0;
  Color3B color_;
  uint8_t opacity_ = 255;
  void* userData_ = nullptr;
};

using NodePtr = std::shared_ptr<Node>;

}  // namespace engine
