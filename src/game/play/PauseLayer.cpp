/*
 * Builds the pause overlay in its constructor and turns each button press into one of two ways
 * out. Resume and restart set resetGame_ and call handBackAndRemove, which runs the stored target
 * and then removes the overlay. The menu actions go to another screen through leavePlayTo and
 * never call the target. The banner is requested during construction and hidden in onExit.
 */
#include "play/PauseLayer.h"

#include "kit/GrowButton.h"
#include "shell/AppDelegate.h"
#include "shell/RootViewController.h"

std::shared_ptr<PauseLayer> PauseLayer::initWithObjective(const std::string& objective) {
  return std::make_shared<PauseLayer>(objective);
}

PauseLayer::PauseLayer(const std::string& /*objective*/) {
  if (auto* root = rootViewController()) root->loadPauseScreenAdView();
  addPicture("PauseTxt.png", "PauseTxt-iPad.png", {240, 219}, {512, 526});
  addPicture("PauseQvBg.png", "PauseQvBg-iPad.png", {240, 270}, {512, 648});
  btnResume = addButton("btPauseResume_on.png", "btPauseResume_off.png", "btPauseResume_on-iPad.png",
                        "btPauseResume_off-iPad.png", {244, 172}, {520, 408}, 0,
                        [this](engine::MenuItem* s) { actionResume(s); });
  btnLevelMenu = addButton("btLevelMenu_on.png", "btLevelMenu_off.png", "btLevelMenu_on-iPad.png",
                           "btLevelMenu_off-iPad.png", {244, 124}, {520, 294}, 0,
                           [this](engine::MenuItem* s) { actionLevelMenu(s); });
  btnRestart = addButton("btPauseRestart_on.png", "btPauseRestart_off.png", "btPauseRestart_on-iPad.png",
                         "btPauseRestart_off-iPad.png", {244, 76}, {520, 178}, 0,
                         [this](engine::MenuItem* s) { actionNewGame(s); });
  resetGame_ = false;
}

void PauseLayer::setTarget(Target target) {
  if (!target) return;
  // The overlay itself stores this closure, so a raw this is enough; a shared pointer to itself
  // would keep the overlay alive in a cycle.
  storeInvocation([this, target = std::move(target)] { target(this); });
}

void PauseLayer::onExit() {
  PlayOverlay::onExit();
  if (auto* root = rootViewController()) root->hidePauseScreenAdView();
}

void PauseLayer::actionResume(engine::MenuItem*) {
  resetGame_ = false;
  handBackAndRemove();
}

void PauseLayer::actionNewGame(engine::MenuItem*) {
  // Set before the hand-back, because the target receives this overlay and can read the choice
  // from it.
  resetGame_ = true;
  handBackAndRemove();
}

void PauseLayer::actionLevelMenu(engine::MenuItem*) {
  // Keeps the overlay alive until the method returns, even if leaving or the removal drops the
  // last other reference.
  auto self = weak_from_this().lock();
  leavePlayTo(Navigator::Screen::LevelSelection, true);
  removeFromParentAndCleanup(true);
}

void PauseLayer::actionMainMenu(engine::MenuItem*) {
  auto self = weak_from_this().lock();
  leavePlayTo(Navigator::Screen::Title, true);
  removeFromParentAndCleanup(true);
}
