/*
 * Holds an ended run's figures and turns button presses into one of two exits: back to the play
 * layer, with the choice left in _nextLevel, or out to another screen. The figures are set from
 * outside before the overlay is shown. The count-up then raises countQC towards _qc until the
 * overlay leaves the scene.
 */
#include "play/RunEndOverlay.h"

#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "services/Analytics.h"
#include "shell/AppDelegate.h"

RunEndOverlay::RunEndOverlay(std::string scorePrefix) : scorePrefix_(std::move(scorePrefix)) {}

void RunEndOverlay::setRankingValue(int timeTarget, int coinTarget, int level, int stage) {
  _rankingTime = timeTarget;
  _rankingCoin = coinTarget;
  _level = level;
  _stage = stage;
}

void RunEndOverlay::onExit() {
  PlayOverlay::onExit();
  stopCountUp();
}

void RunEndOverlay::updateQuimblCoin(float) {
  // Holds at _qc while the schedule itself goes on ticking; at 0.05 s a tick, a _qc of 40 takes
  // about two seconds.
  if (countQC < _qc) ++countQC;
}

std::shared_ptr<engine::Sprite> RunEndOverlay::addKeptPicture(const std::string& phone, const std::string& pad,
                                                              engine::Vec2 phonePos, engine::Vec2 padPos) {
  auto sprite = engine::Sprite::create(pick(phone, pad));
  sprite->setPosition(pickPoint(phonePos, padPos));
  addChild(sprite, 0);
  return sprite;
}

void RunEndOverlay::addScoreLabel(engine::Vec2 phonePos, engine::Vec2 padPos) {
  labelScore = engine::LabelTTF::create("11", "Sphericals", isPad() ? 60 : 26);
  labelScore->setColor({255, 255, 0});
  // Replaces the placeholder text, and has to follow the creation above because showScore writes
  // straight to labelScore.
  showScore(0);
  labelScore->setPosition(pickPoint(phonePos, padPos));
  addChild(labelScore, 0);
}

void RunEndOverlay::showScore(int score) { labelScore->setString(scorePrefix_ + std::to_string(score)); }

void RunEndOverlay::actionLevelMenu(engine::MenuItem*) { leavePlayTo(Navigator::Screen::LevelSelection, true); }

void RunEndOverlay::actionTryAgain(engine::MenuItem*) {
  // Set before the hand-back, because the play layer's call runs inside it and the overlay may be
  // gone afterwards.
  _nextLevel = false;
  handBackAndRemove();
}

void RunEndOverlay::actionNextLevel(engine::MenuItem*) {
  _nextLevel = true;
  handBackAndRemove();
}

void RunEndOverlay::actionFacebook(engine::MenuItem*) {
  services::Analytics::shared().logEvent("postToFacebook");
  if (AppDelegate* a = app()) a->submitScoreToFacebook(_score);
}

void RunEndOverlay::actionGameCenter(engine::MenuItem*) {
  if (AppDelegate* a = app()) a->showLeaderboard();
}

void RunEndOverlay::actionStore(engine::MenuItem*) { leavePlayTo(Navigator::Screen::Store, false); }
