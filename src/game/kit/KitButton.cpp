/*
 * Turns touches inside `mFrame` into the up or pressed state and runs the stored action on a
 * release inside. It also keeps the zoom: startZoomTimer() sets the delay, and a subclass's draw()
 * calls advanceZoom() to step the scale and checkZoomTimer() to see whether the delay is over.
 * Until the timer fires, the scale stays at 0.
 */
#include "kit/KitButton.h"

#include <algorithm>

#include "engine/RenderDevice.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "kit/ResourceManager.h"
#include "platform/Device.h"

KitButton::KitButton(Callback action)
    : invocation(std::move(action)), resManager(&ResourceManager::sharedResourceManager()) {
  touchEnabled_ = true;
}

void KitButton::registerWithTouchDispatcher() {
  engine::TouchDispatcher::sharedDispatcher().addTargetedDelegate(this, kTouchPriority, true);
}

bool KitButton::frameContains(const engine::Rect& f, engine::Vec2 p) {
  return f.size.width > 0 && f.size.height > 0 && p.x >= f.minX() && p.x < f.maxX() && p.y >= f.minY() &&
         p.y < f.maxY();
}

engine::Vec2 KitButton::slotPosition(engine::Vec2 p) {
  // Doubles the layout and centres it: (480, 320) becomes (992, 704), which leaves margins of 32
  // and 64 on a 1024 x 768 screen, the same as at (0, 0).
  if (!platform::Device::current().isPad()) return p;
  return {2 * p.x + 32, 2 * p.y + 64};
}

bool KitButton::inside(const engine::Touch& touch) const { return frameContains(mFrame, touch.getLocationInView()); }

void KitButton::invoke() {
  if (!invocation) return;
  auto keep = weak_from_this().lock();  // the action may take the button away
  // Run from a copy, so the callable survives if the action replaces or destroys `invocation`.
  auto action = invocation;
  action(this);
}

bool KitButton::touchBegan(engine::Touch& touch) {
  if (!visible_ || !inside(touch)) return false;
  state = 0;
  return true;
}

void KitButton::touchMoved(engine::Touch& touch) {
  if (!visible_) return;
  state = inside(touch) ? 0 : 1;
}

void KitButton::touchEnded(engine::Touch& touch) {
  if (!visible_ || !inside(touch)) return;
  state = 1;
  invoke();
  afterAction();
}

void KitButton::touchCancelled(engine::Touch&) {
  if (!visible_) return;
  state = 1;
}

void KitButton::drawAt(engine::RenderDevice& device, engine::Sprite* sprite, engine::Vec2 p) {
  if (!sprite) return;
  sprite->setPosition(p);
  sprite->visit(device);
}

void KitButton::startZoomTimer(float afterTime) {
  // Clamped first because converting a float such as -1 to unsigned is undefined; 1.5 gives 1500.
  mTimer.SetTimer(TIMER_ZOOM, static_cast<unsigned long>(std::max(0.0f, afterTime) * 1000), 0);
}

void KitButton::advanceZoom(float step, float limit, bool atOrAbove) {
  if (!mbStartZoom) return;
  // Tested before the step, so the value that ends the growth stays until the next call, which
  // snaps the scale to exactly 1.
  if (atOrAbove ? mfZoomScale >= limit : mfZoomScale > limit) {
    mfZoomScale = 1;
    mbStartZoom = false;
  } else {
    mfZoomScale += step;
  }
}

void KitButton::checkZoomTimer() {
  if (mTimer.CallTimerFunc()) mbStartZoom = true;
}
