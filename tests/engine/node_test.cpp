/*
 * Exercises scene graph nodes: draw order, entry and exit, transforms, scheduled calls and refusal
 * of bad children. Recording nodes append their events to a shared journal, so order is checked by
 * comparing the whole list and repetition by counting one entry. The lifecycle and scheduling
 * tests first give the director a running scene, since entry and scheduled calls depend on being
 * attached to it. The transform tests need no scene and compare mapped points with worked numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Layer.h"
#include "engine/NullRenderDevice.h"
#include "engine/Scene.h"
#include "engine_test_support.h"
#include "testsupport/LogCapture.h"

using namespace engine;
using enginetest::RecordingNode;

namespace {

class NodeTest : public enginetest::EngineTest {};

// Children are added out of z order, so plain insertion order would fail. Equal z values fall back
// to arrival, and reordering counts as a new arrival.
TEST_F(NodeTest, ChildrenDrawByZThenArrivalWithNegativeZBeforeTheParent) {
  auto parent = RecordingNode::make("parent", &journal);
  parent->addChild(RecordingNode::make("a1", &journal), 1);
  parent->addChild(RecordingNode::make("m", &journal), -1);
  parent->addChild(RecordingNode::make("z0", &journal), 0);
  parent->addChild(RecordingNode::make("a2", &journal), 1);
  auto late = RecordingNode::make("late", &journal);
  parent->addChild(late, 5);
  parent->reorderChild(late.get(), 1);  // moved back: last among z 1

  NullRenderDevice device;
  parent->visit(device);
  EXPECT_EQ(journal, (std::vector<std::string>{"m:draw", "parent:draw", "z0:draw", "a1:draw", "a2:draw", "late:draw"}));
  // Each matrix pushed during the visit must be popped, or this transform would carry over to
  // later drawing.
  EXPECT_EQ(device.matrixDepth(), 0);

  journal.clear();
  late->setVisible(false);
  parent->visit(device);
  EXPECT_EQ(enginetest::countOf(journal, "late:draw"), 0);
}

TEST_F(NodeTest, AddChildWithZKeepsTheChildsOwnTag) {
  auto parent = Node::create();
  auto child = Node::create();
  child->setTag(42);
  parent->addChild(child, 3);
  EXPECT_EQ(parent->getChildByTag(42), child);
  EXPECT_EQ(child->getZOrder(), 3);
}

TEST_F(NodeTest, EnterAndExitExactlyOncePerEntry) {
  auto scene = RecordingNode::make("scene", &journal);
  auto child = RecordingNode::make("child", &journal);
  scene->addChild(child);
  director().runWithScene(scene);
  // Entry runs parent first, and the done pass starts only after the child has entered too, so the
  // two passes must not be interleaved per node.
  EXPECT_EQ(journal, (std::vector<std::string>{"scene:enter", "child:enter", "scene:done", "child:done"}));

  // Added to a running parent: enters at once.
  journal.clear();
  auto late = RecordingNode::make("late", &journal);
  child->addChild(late);
  EXPECT_TRUE(late->isRunning());
  EXPECT_EQ(journal, (std::vector<std::string>{"late:enter", "late:done"}));

  journal.clear();
  // late stays attached to child through the removal, so the exit reaches both, and adding child
  // back makes both enter again.
  child->removeFromParentAndCleanup(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"child:exit", "late:exit"}));
  EXPECT_FALSE(late->isRunning());
  scene->addChild(child);
  EXPECT_EQ(enginetest::countOf(journal, "child:enter"), 1);
  EXPECT_EQ(enginetest::countOf(journal, "late:enter"), 1);
}

// A child that adds a sibling while entering: the sibling enters once.
class AddsSiblingOnEnter : public Node {
 public:
  explicit AddsSiblingOnEnter(std::shared_ptr<Node> sibling) : sibling_(std::move(sibling)) {}
  void onEnter() override {
    Node::onEnter();
    // The parent is still entering its children here, so its list grows during that walk. Both
    // addChild and the walk could enter the sibling, hence the counts of one below. This node
    // needs a parent before it enters.
    if (sibling_) getParent()->addChild(std::move(sibling_));
  }

 private:
  std::shared_ptr<Node> sibling_;
};

TEST_F(NodeTest, SiblingAddedDuringEntryEntersOnce) {
  auto sibling = RecordingNode::make("sibling", &journal);
  auto scene = Scene::create();
  scene->addChild(std::make_shared<AddsSiblingOnEnter>(sibling));
  director().runWithScene(scene);
  EXPECT_EQ(enginetest::countOf(journal, "sibling:enter"), 1);
  EXPECT_EQ(enginetest::countOf(journal, "sibling:done"), 1);
}

struct TransformCase {
  const char* name;
  Vec2 position, anchor;
  Size size;
  float scaleX, scaleY, rotation;
  // False places the node by its bottom-left corner, while scaling still works about the anchor.
  bool relative;
  Vec2 local, expectedParent;
};

TEST_F(NodeTest, NodeToParentTransformCases) {
  // Scale about the anchor: local (10, 10) is (5, 5) from the anchor, scales to (10, 15) and lands
  // at (60, 65) from position (50, 50). Layer about its centre: (0, 0) is (-50, -50) from the
  // centre, doubles to (-100, -100), and with the centre at (50, 50) gives (-50, -50).
  const TransformCase cases[] = {
      {"plain offset", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, true, {1, 2}, {11, 22}},
      {"anchor centre places the centre", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, true, {20, 10}, {100, 100}},
      {"layer ignores the anchor", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {0, 0}, {100, 100}},
      {"scale about the anchor", {50, 50}, {0.5f, 0.5f}, {10, 10}, 2, 3, 0, true, {10, 10}, {60, 65}},
      {"rotation is clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, true, {1, 0}, {0, -1}},
      {"layer scales about its centre", {0, 0}, {0.5f, 0.5f}, {100, 100}, 2, 2, 0, false, {0, 0}, {-50, -50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto n = Node::create();
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->setRotation(c.rotation);
    n->setIsRelativeAnchorPoint(c.relative);
    Vec2 p = n->nodeToParentTransform().apply(c.local);
    EXPECT_NEAR(p.x, c.expectedParent.x, 1e-4);
    EXPECT_NEAR(p.y, c.expectedParent.y, 1e-4);
    Vec2 back = n->parentToNodeTransform().apply(p);
    EXPECT_NEAR(back.x, c.local.x, 1e-4);
    EXPECT_NEAR(back.y, c.local.y, 1e-4);
  }
}

TEST_F(NodeTest, WorldConversionThroughNestedParents) {
  auto root = Node::create();
  root->setPosition(100, 0);
  root->setScale(2);
  auto child = Node::create();
  child->setPosition(10, 10);
  child->setRotation(180);
  child->setContentSize({20, 20});
  child->setAnchorPoint({0.5f, 0.5f});
  root->addChild(child);

  // The point is (10, 0) from the child's anchor. The half turn makes that (-10, 0), position (10,
  // 10) gives (0, 10) in root, and root doubles it and adds 100 to x: (100, 20).
  Vec2 w = child->convertToWorldSpace({20, 10});  // right edge middle, turned half round
  EXPECT_NEAR(w.x, 100 + 2 * (10 - 10), 1e-4);
  EXPECT_NEAR(w.y, 2 * 10, 1e-4);
  Vec2 back = child->convertToNodeSpace(w);
  EXPECT_NEAR(back.x, 20, 1e-4);
  EXPECT_NEAR(back.y, 10, 1e-4);
  Vec2 ar = child->convertToNodeSpaceAR(w);
  EXPECT_NEAR(ar.x, 10, 1e-4);
  EXPECT_NEAR(ar.y, 0, 1e-4);

  // In root's space, before root's own scale: a half turn about (10, 10) leaves the square
  // spanning 0 to 20.
  Rect box = child->boundingBox();
  EXPECT_NEAR(box.origin.x, 0, 1e-4);
  EXPECT_NEAR(box.size.width, 20, 1e-4);
}

TEST_F(NodeTest, LayersAndScenesFillTheWindowAndIgnoreTheAnchor) {
  auto layer = Layer::create();
  EXPECT_EQ(layer->getContentSize(), (Size{1024, 768}));
  EXPECT_FALSE(layer->isRelativeAnchorPoint());
  auto scene = Scene::create();
  EXPECT_FALSE(scene->isRelativeAnchorPoint());
  EXPECT_EQ(scene->convertToWorldSpace({0, 0}), (Vec2{0, 0}));
}

// Removes itself from its parent in its own scheduled call, then uses its
// members: the node must still be alive.
class SelfRemover : public Node {
 public:
  int afterRemoval = 0;
  void start() {
    // The callback captures a plain this, which does not keep the node alive; whoever runs it must
    // do so until it returns.
    schedule("go", [this](float) {
      removeFromParentAndCleanup(true);
      afterRemoval = 7;  // a freed node would be a use after free (ASan)
      ++calls;
    });
  }
  // Static, so the count can still be read after the node is gone.
  static inline int calls = 0;
};

TEST_F(NodeTest, RemovalFromItsOwnScheduledCallIsSafe) {
  SelfRemover::calls = 0;
  auto scene = Scene::create();
  director().runWithScene(scene);
  std::weak_ptr<SelfRemover> weak;
  {
    // When this scope ends the scene is left holding the node, so the removal inside the callback
    // drops it in the middle of its own call.
    auto n = std::make_shared<SelfRemover>();
    weak = n;
    scene->addChild(n);
    n->start();
  }
  ticks(1);
  EXPECT_EQ(SelfRemover::calls, 1);
  EXPECT_TRUE(weak.expired());  // let go once the call returned
  ticks(3);
  EXPECT_EQ(SelfRemover::calls, 1);
}

TEST_F(NodeTest, CleanupStopsCallsAndOffTreeNodesArePaused) {
  auto scene = Scene::create();
  director().runWithScene(scene);
  auto n = Node::create();
  int calls = 0;
  n->schedule("count", [&calls](float) { ++calls; });
  ticks(2);
  EXPECT_EQ(calls, 0) << "a node off the running tree waits";
  scene->addChild(n);
  ticks(2);
  EXPECT_EQ(calls, 2);
  n->removeFromParentAndCleanup(false);
  ticks(2);
  EXPECT_EQ(calls, 2) << "paused while off the tree";
  scene->addChild(n);
  ticks(1);
  EXPECT_EQ(calls, 3) << "resumed on re-entry";
  // Cancels the call instead of pausing it, so the re-entry below has nothing to resume.
  n->removeFromParentAndCleanup(true);
  scene->addChild(n);
  ticks(2);
  EXPECT_EQ(calls, 3) << "clean-up cancelled it";
  EXPECT_FALSE(n->isScheduled("count"));
}

TEST_F(NodeTest, DestroyedNodeLeavesNoCallsBehind) {
  auto scene = Scene::create();
  director().runWithScene(scene);
  int calls = 0;
  {
    auto n = Node::create();
    scene->addChild(n);
    n->schedule("count", [&calls](float) { ++calls; });
    // The call is only paused when the last reference goes, so destroying the node must also drop
    // it, or later ticks could reach a dead node.
    n->removeFromParentAndCleanup(false);  // no clean-up, then dropped
  }
  ticks(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(NodeTest, BadChildrenAreRefusedWithALoggedError) {
  auto a = Node::create();
  auto b = Node::create();
  a->addChild(b);
  auto c = Node::create();
  c->addChild(b);  // already has a parent
  a->addChild(nullptr);
  a->addChild(a);
  EXPECT_EQ(b->getParent(), a.get());
  EXPECT_EQ(a->getChildren().size(), 1u);
  EXPECT_TRUE(c->getChildren().empty());
  // One error for each refusal: a second parent, a null child, a node added to itself.
  EXPECT_EQ(testsupport::loggedCount("addChild"), 3);
}

}  // namespace
