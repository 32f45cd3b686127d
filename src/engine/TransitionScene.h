#pragma once
// A scene that hands over from the running scene to the next one. The
// outgoing scene keeps running until the transition ends, then exits and is
// cleaned up; the incoming one enters when the transition starts and is told
// onEnterTransitionDidFinish when it ends. Touches are off meanwhile.
#include <memory>

#include "engine/Scene.h"

namespace engine {

class LayerColor;

class TransitionScene : public Scene {
 public:
  TransitionScene(float duration, NodePtr inScene);
  std::string className() const override { return "TransitionScene"; }

  const NodePtr& getInScene() const { return inScene_; }
  const NodePtr& getOutScene() const { return outScene_; }
  float getDuration() const { return duration_; }

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void visit(RenderDevice& device) override;
  bool drawsPlainly() const override { return false; }

  // The director sets the scene being left before entering the transition.
  void setOutScene(NodePtr out) { outScene_ = std::move(out); }
  // Ends it now (a new scene change arrived before its time was up).
  void finishNow();

 protected:
  // Asks the director to end the transition (between ticks).
  void finish();
  // From the outgoing scene to the incoming one on screen.
  void hideOutShowIn() { showingIn_ = true; }

  float duration_;
  NodePtr inScene_;
  NodePtr outScene_;
  bool showingIn_ = false;
  bool finishing_ = false;
};

// Fades the outgoing scene into a colour (black by default) in the first
// half, then out of it onto the incoming scene in the second half.
class TransitionFade : public TransitionScene {
 public:
  static std::shared_ptr<TransitionFade> create(float duration, NodePtr scene, Color3B color = {0, 0, 0});
  TransitionFade(float duration, NodePtr scene, Color3B color);
  std::string className() const override { return "TransitionFade"; }

  void onEnter() override;
  void onExit() override;

 private:
  Color3B color_;
  std::shared_ptr<LayerColor> fade_;
};

}  // namespace engine
