#pragma once
// Stands in for the full-screen advertisements of the interstitial service:
// while one (or the more-games page) is up it covers the game, takes every
// touch, and a tap closes it.
#include "engine/Layer.h"

class InterstitialOverlay : public engine::Layer {
 public:
  static constexpr int kTouchPriority = -900;  // above the menus, below alerts

  InterstitialOverlay();
  std::string className() const override { return "InterstitialOverlay"; }
  void registerWithTouchDispatcher() override;
  bool touchBegan(engine::Touch& touch) override;
  void touchEnded(engine::Touch& touch) override;
  void visit(engine::RenderDevice& device) override;
  // True while something of the service is on screen.
  static bool isShowing();

 private:
  std::shared_ptr<engine::Node> caption_;
  std::string captionText_;
};
