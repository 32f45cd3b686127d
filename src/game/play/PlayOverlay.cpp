#include "play/PlayOverlay.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Sprite.h"
#include "kit/GrowButton.h"
#include "kit/SoundManager.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "services/TournamentService.h"
#include "shell/AppDelegate.h"

PlayOverlay::PlayOverlay() : engine::LayerColor(engine::Color4B{0, 0, 128, 128}) {}

bool PlayOverlay::isPad() { return platform::Device::current().isPad(); }

AppDelegate* PlayOverlay::app() { return AppDelegate::sharedAppDelegate(); }

RootViewController* PlayOverlay::rootViewController() {
  AppDelegate* a = app();
  return a ? a->viewController.get() : nullptr;
}

void PlayOverlay::storeInvocation(std::function<void()> call) {
  if (!call) return;
  invocation_ = std::move(call);
}

void PlayOverlay::handBackAndRemove() {
  // The play layer may drop this overlay itself, and the removal below frees
  // it when nothing else holds it: keep it until we are done.
  auto self = weak_from_this().lock();
  if (invocation_) {
    auto call = invocation_;  // the target may store another one meanwhile
    call();
  }
  removeFromParentAndCleanup(true);
}

void PlayOverlay::leavePlayTo(Navigator::Screen to, bool reportForfeit) {
  if (reportForfeit) services::TournamentService::shared().reportForfeit();
  // Leaving the run ends a tournament run too: the next runs are normal ones.
  if (AppDelegate* a = app()) a->isInMultiplayer = false;
  SoundManager::sharedSoundManager().stopBackgroundMusic();
  // Leaving a run drops nothing from the caches.
  Navigator::shared().go({.to = to, .fadeSeconds = kFadeSeconds, .purge = false});
}

engine::Sprite* PlayOverlay::addPicture(const std::string& phoneFile, const std::string& padFile, engine::Vec2 phonePos,
                                        engine::Vec2 padPos, int z) {
  auto sprite = engine::Sprite::create(pick(phoneFile, padFile));
  sprite->setPosition(pickPoint(phonePos, padPos));
  engine::Sprite* raw = sprite.get();
  addChild(sprite, z);
  return raw;
}

GrowButton* PlayOverlay::addButton(const std::string& phoneOn, const std::string& phoneOff, const std::string& padOn,
                                   const std::string& padOff, engine::Vec2 phonePos, engine::Vec2 padPos, int z,
                                   engine::MenuItem::Callback action) {
  auto button = GrowButton::buttonWithSprite(pick(phoneOn, padOn), pick(phoneOff, padOff), std::move(action));
  button->setPosition(pickPoint(phonePos, padPos));
  GrowButton* raw = button.get();
  addChild(button, z);
  return raw;
}

void PlayOverlay::runCountUpAfterDelay() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto later = engine::CallFunc::create([weak] {
    auto node = weak.lock();
    auto* self = dynamic_cast<PlayOverlay*>(node.get());
    // An overlay that has left by now starts nothing.
    if (self && self->isRunning()) self->displayGameOverAnimation();
  });
  runAction(engine::Sequence::create({engine::DelayTime::create(kCountUpDelay), later}));
}

void PlayOverlay::startCountUp() {
  // Scheduling the same key again only changes its interval: one timer.
  schedule(
      kCountUpKey, [this](float dt) { updateQuimblCoin(dt); }, kCountUpInterval);
}

void PlayOverlay::stopCountUp() { unschedule(kCountUpKey); }
