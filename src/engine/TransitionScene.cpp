/*
 * Runs the handover from one scene to the next. Entering turns touch dispatch off and starts the
 * incoming scene; leaving stops the outgoing one, turns touches on again and only then tells the
 * incoming scene that the transition is over. In between, showingIn_ decides which of the two
 * visit() draws. The fade drives this with one action sequence that flips showingIn_ halfway and
 * calls finish() at the end.
 */
#include "engine/TransitionScene.h"

#include "engine/ActionColor.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "platform/Log.h"

namespace engine {

// A negative duration counts as 0. A null incoming scene is logged but kept, so the other methods
// test inScene_ before using it.
TransitionScene::TransitionScene(float duration, NodePtr inScene)
    : duration_(duration < 0 ? 0 : duration), inScene_(std::move(inScene)) {
  if (!inScene_) platform::logError("TransitionScene: no scene to go to");
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  Director::sharedDirector().getTouchDispatcher().setDispatchEvents(false);
  if (inScene_ && !inScene_->isRunning()) inScene_->onEnter();
}

void TransitionScene::onExit() {
  Scene::onExit();
  if (outScene_ && outScene_->isRunning()) outScene_->onExit();
  Director::sharedDirector().getTouchDispatcher().setDispatchEvents(true);
  if (inScene_) inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
  Scene::cleanup();
  if (outScene_) outScene_->cleanup();
  outScene_.reset();  // the old scene goes now, not with the transition
}

void TransitionScene::visit(RenderDevice& device) {
  if (!visible_) return;
  // The chosen scene is drawn before the transition's own children, so the fade layer lies over
  // it.
  const NodePtr& shown = showingIn_ ? inScene_ : outScene_;
  if (shown) shown->visit(device);
  Scene::visit(device);
}

void TransitionScene::finish() {
  // The director is told once at most: finishNow() sets the same flag, which turns a later
  // finish() into a no-op.
  if (finishing_) return;
  finishing_ = true;
  showingIn_ = true;
  Director::sharedDirector().transitionDidFinish(this);
}

void TransitionScene::finishNow() {
  stopAllActions();
  finishing_ = true;
  showingIn_ = true;
}

std::shared_ptr<TransitionFade> TransitionFade::create(float duration, NodePtr scene, Color3B color) {
  return std::make_shared<TransitionFade>(duration, std::move(scene), color);
}

TransitionFade::TransitionFade(float duration, NodePtr scene, Color3B color)
    : TransitionScene(duration, std::move(scene)), color_(color) {}

void TransitionFade::onEnter() {
  TransitionScene::onEnter();
  // The layer starts at alpha 0, so the outgoing scene is fully visible at first.
  fade_ = LayerColor::create({color_.r, color_.g, color_.b, 0});
  addChild(fade_, 2);
  const float half = duration_ / 2;
  fade_->runAction(Sequence::create({FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                     FadeOut::create(half), CallFunc::create([this] { finish(); })}));
}

void TransitionFade::onExit() {
  TransitionScene::onExit();
  if (fade_) removeChild(fade_.get(), true);
  fade_.reset();
}

}  // namespace engine
