#pragma once
// What the in-house buttons other than GrowButton share: a layer that takes
// its own touches (a targeted handler served before any menu, swallowing
// what it claims), a touch area `mFrame` in the view's points (origin top
// left, y downward), the up (1) / pressed (0) state and the action, which
// gets the button. The buttons draw their images themselves; the images
// are not children. The touch point and `mFrame` are both in points, so a
// touch meets the drawn image on every screen scale. Three of the buttons
// zoom in after a delay; the zoom's state lives here.
#include <climits>
#include <functional>
#include <memory>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "kit/BBTimer.h"

class ResourceManager;

class KitButton : public engine::Layer {
 public:
  using Callback = std::function<void(KitButton* sender)>;
  static constexpr int kTouchPriority = INT_MIN + 1;

  explicit KitButton(Callback action);
  std::string className() const override { return "KitButton"; }

  int getState() const { return state; }
  engine::Rect getFrame() const { return mFrame; }
  float zoomScale() const { return mfZoomScale; }
  bool isZooming() const { return mbStartZoom; }

  void registerWithTouchDispatcher() override;
  bool touchBegan(engine::Touch& touch) override;
  void touchMoved(engine::Touch& touch) override;
  void touchEnded(engine::Touch& touch) override;
  void touchCancelled(engine::Touch& touch) override;

  // Half-open like the phone's rectangles: an empty frame holds no point.
  static bool frameContains(const engine::Rect& frame, engine::Vec2 viewPoint);
  // The slot forms lay a 480 x 320 layout onto the pad's screen.
  static engine::Vec2 slotPosition(engine::Vec2 p);

 protected:
  bool inside(const engine::Touch& touch) const;
  void invoke();
  // Runs after the action of a release inside.
  virtual void afterAction() {}
  // Draws a picture that is not a child, at a point of the engine's space.
  static void drawAt(engine::RenderDevice& device, engine::Sprite* sprite, engine::Vec2 p);

  // Zoom-in appearance: invisible until the timer fires, then grown in steps.
  void startZoomTimer(float afterTime);
  void advanceZoom(float step, float limit, bool atOrAbove);
  void checkZoomTimer();

  Callback invocation;
  int state = 1;
  ResourceManager* resManager;
  engine::Rect mFrame;
  bool mbStartZoom = false;
  float mfZoomScale = 0;
  BBTimer mTimer;
};
