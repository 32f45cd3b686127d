/*
 * Keeps a layer registered with the touch dispatcher while it is both running and touch-enabled,
 * so the flag setter tests running_ and the entry and exit hooks test the flag.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

Layer::Layer() {
  relativeAnchorPoint_ = false;
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::sharedDirector().getWinSize());
}

void Layer::setIsTouchEnabled(bool enabled) {
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  if (!running_) return;
  if (enabled) registerWithTouchDispatcher();
  else TouchDispatcher::sharedDispatcher().removeDelegate(this);
}

void Layer::registerWithTouchDispatcher() { TouchDispatcher::sharedDispatcher().addStandardDelegate(this, 0); }

void Layer::onEnter() {
  // Registered before the children enter: at equal priority they come first.
  if (touchEnabled_ && !running_) registerWithTouchDispatcher();
  Node::onEnter();
}

void Layer::onExit() {
  // Done before Node::onExit, which clears the running_ flag tested here.
  if (touchEnabled_ && running_) TouchDispatcher::sharedDispatcher().removeDelegate(this);
  Node::onExit();
}

}  // namespace engine
