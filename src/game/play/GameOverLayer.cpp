/*
 * Builds the overlay of a lost run and looks after the store invitation that can cover it. The
 * constructor lays out pictures and buttons and asks for the ads; onEnter then shows the score,
 * starts the count-up and offers the invitation. While the invitation is up the five buttons are
 * hidden, and closing it comes back through a callback that first checks that the overlay still
 * exists. One file-wide pointer names the newest overlay.
 */
#include "play/GameOverLayer.h"

#include "engine/ActionTransform.h"
#include "engine/Sprite.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
#include "platform/AlertView.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "services/InterstitialAds.h"
#include "shell/AppDelegate.h"
#include "shell/Navigator.h"
#include "shell/RootViewController.h"

namespace {
GameOverLayer* g_instance = nullptr;
}  // namespace

GameOverLayer* GameOverLayer::instance() { return g_instance; }

GameOverLayer::GameOverLayer() : RunEndOverlay("SCORE : ") {
  g_instance = this;
  if (auto* root = rootViewController()) root->loadGameOverAdView();

  labelSprite = addKeptPicture("GameOverTxt.png", "GameOverTxt-iPad.png", {240, 228}, {512, 543});
  qvSprite = addKeptPicture("GameOverQvBg.png", "GameOverQvBg-iPad.png", {240, 276}, {512, 658});
  scoreBgSprite = addKeptPicture("GameOverScoreBg.png", "GameOverScoreBg-iPad.png", {240, 176}, {512, 418});
  btnLevelMenu = addButton("btLevelMenu_on.png", "btLevelMenu_off.png", "btLevelMenu_on-iPad.png",
                           "btLevelMenu_off-iPad.png", {132, 77}, {282, 181}, 1111,
                           [this](engine::MenuItem* s) { actionLevelMenu(s); });
  btnTryAgain = addButton("btTryAgain_on.png", "btTryAgain_off.png", "btTryAgain_on-iPad.png",
                          "btTryAgain_off-iPad.png", {240, 124}, {512, 294}, 1111,
                          [this](engine::MenuItem* s) { actionTryAgain(s); });
  btnFacebook = addButton("btGOShare_on.png", "btGOShare_off.png", "btGOShare_on-iPad.png", "btGOShare_off-iPad.png",
                          {380, 34}, {767, 78}, 1111, [this](engine::MenuItem* s) { actionFacebook(s); });
  btnGameCenter = addButton("titleBtGC_on.png", "titleBtGC_off.png", "titleBtGC_on-iPad.png", "titleBtGC_off-iPad.png",
                            {452, 34}, {964, 78}, 0, [this](engine::MenuItem* s) { actionGameCenter(s); });
  btnStore = addButton("btGOStore_on.png", "btGOStore_off.png", "btGOStore_on-iPad.png", "btGOStore_off-iPad.png",
                       {350, 77}, {747, 181}, 0, [this](engine::MenuItem* s) { actionStore(s); });
  addScoreLabel({240, 170}, {512, 404});

  if (AppDelegate* a = app(); a && a->interstitialAds) a->interstitialAds->showInterstitial("GameOver");
}

GameOverLayer::~GameOverLayer() {
  // A newer overlay may have taken the pointer before this one is freed; without the test the old
  // overlay would wipe out the new one's entry.
  if (g_instance == this) g_instance = nullptr;
}

void GameOverLayer::setTarget(Target target) {
  // Calling an empty std::function throws, so an empty one is never stored.
  if (!target) return;
  storeInvocation([this, target = std::move(target)] { target(this); });
}

void GameOverLayer::onEnter() {
  platform::logInfo("On enter game over layer");
  PlayOverlay::onEnter();
  if (_stage == 1 && _level <= 2 && !isMultiplayer) {
    platform::AlertView::create("Don't forget",
                                "In order to get speed and fly, press and hold the screen while going downhill "
                                "and release when going uphill",
                                "OK")
        ->show();
  }
  showScore(_score);
  runCountUpAfterDelay();
  dispNewDesignLayer();
}

void GameOverLayer::onExit() {
  RunEndOverlay::onExit();
  if (auto* root = rootViewController()) root->hideGameOverAdView();
}

void GameOverLayer::dispNewDesignLayer() {
  if (AppSettings::getStateNewState()) return;
  if (designLayer) return;  // already over the overlay
  // The invitation's callback may run after the overlay is freed. A weak pointer keeps the
  // callback from holding the overlay alive, and lock() then gives null, so the callback returns
  // false.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  engine::NodePtr invitation = Navigator::shared().makeInvitation([weak](engine::Node& closing) {
    auto node = weak.lock();
    auto* self = static_cast<GameOverLayer*>(node.get());
    // Only the invitation now recorded in designLayer may close itself here; a call from any other
    // node is refused with false.
    if (!self || self->designLayer != &closing) return false;
    self->removeNewDesignLayer();
    return true;
  });
  // Tested before anything is hidden, so without an invitation the overlay keeps its buttons and
  // banner.
  if (!invitation) {
    platform::logInfo("game over: the store invitation is not available");
    return;
  }
  if (auto* root = rootViewController()) root->hideGameOverAdView();
  setBtnState(false);
  // A plain pointer that owns nothing: addChild below makes the tree the owner, so this must be
  // set to null when the child is removed.
  designLayer = invitation.get();
  invitation->setScale(0.7f);
  addChild(invitation, 100);
  invitation->runAction(engine::ScaleTo::create(0.15f, 1.0f));
}

void GameOverLayer::removeNewDesignLayer() {
  // The buttons come back even when no invitation is recorded.
  setBtnState(true);
  if (!designLayer) return;
  // Called from the invitation's own button: keep the invitation alive until
  // the event that closed it has been handled.
  engine::NodePtr closing;
  // designLayer is a raw pointer, so the owning pointer is looked up among the children. Without
  // this copy removeChild could drop the last reference while the invitation's button is still
  // running.
  for (const auto& child : getChildren())
    if (child.get() == designLayer) closing = child;
  designLayer = nullptr;
  if (!closing) return;
  removeChild(closing.get(), true);
  // The task does nothing itself; its capture holds the invitation until the main queue has run
  // and discarded it.
  platform::MainQueue::post([closing] {});
}

void GameOverLayer::setBtnState(bool visible) {
  for (GrowButton* b : {btnStore, btnLevelMenu, btnTryAgain, btnFacebook, btnGameCenter})
    if (b) b->setVisible(visible);
}

void GameOverLayer::actionEmail(engine::MenuItem*) {
  // The application offers no e-mail of the score.
  platform::logInfo("game over: e-mail of the score is not offered");
}
