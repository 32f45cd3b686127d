/*
 * Lays out the level-complete overlay and grades the finished run. The constructor only places
 * pictures, buttons and hidden stars; the score, coins, time and ranking targets arrive through
 * setters afterwards. onEnter reads those values, so they must be set before the overlay joins the
 * scene. A successful run is graded, shown as stars, stored, and then checked for the prize offer.
 * The count-up ticks later drain the same coin field that the grade was taken from.
 */
#include "play/GameCompleteLayer.h"

#include "engine/Sprite.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
#include "platform/Log.h"
#include "play/StarRanking.h"
#include "services/InterstitialAds.h"
#include "shell/AppDelegate.h"
#include "shell/RootViewController.h"

// With thresholds 1000, 50 and 60, a run of 1001 points, 51 coins and 59 seconds earns the offer;
// exactly 1000 points or exactly 60 seconds does not.
bool GameCompleteLayer::earnsPrizeOffer(int score, int coins, int playSeconds, int scoreForPrize, int coinsForPrize,
                                        int timeForPrize) {
  return score > scoreForPrize && coins > coinsForPrize && playSeconds < timeForPrize;
}

GameCompleteLayer::GameCompleteLayer() : RunEndOverlay("SCORE:") {
  if (auto* root = rootViewController()) root->loadLevelCompleteAdView();

  labelSprite = addKeptPicture("LevelComLabel.png", "LevelComLabel-iPad.png", {260, 278}, {559, 643});
  scoreBgSprite = addKeptPicture("GameOverScoreBg.png", "GameOverScoreBg-iPad.png", {240, 176}, {512, 388});
  btnLevelMenu = addButton("btLevelMenu_on.png", "btLevelMenu_off.png", "btLevelMenu_on-iPad.png",
                           "btLevelMenu_off-iPad.png", {132, 124}, {281, 264}, 1111,
                           [this](engine::MenuItem* s) { actionLevelMenu(s); });
  btnNextLevel = addButton("btLCNxtLevel_on.png", "btLCNxtLevel_off.png", "btLCNxtLevel_on-iPad.png",
                           "btLCNxtLevel_off-iPad.png", {356, 124}, {758, 264}, 1111,
                           [this](engine::MenuItem* s) { actionNextLevel(s); });
  btnFacebook = addButton("btGOShare_on.png", "btGOShare_off.png", "btGOShare_on-iPad.png", "btGOShare_off-iPad.png",
                          {132, 79}, {281, 156}, 1111, [this](engine::MenuItem* s) { actionFacebook(s); });
  btnStore = addButton("btGOStore_on.png", "btGOStore_off.png", "btGOStore_on-iPad.png", "btGOStore_off-iPad.png",
                       {356, 79}, {760, 156}, 0, [this](engine::MenuItem* s) { actionStore(s); });
  addScoreLabel({240, 169}, {512, 382});

  const engine::Vec2 phoneStars[3] = {{171, 222}, {240, 222}, {305, 222}};
  const engine::Vec2 padStars[3] = {{365, 508}, {512, 508}, {651, 508}};
  engine::Sprite** on[3] = {&_star1OnSprite, &_star2OnSprite, &_star3OnSprite};
  engine::Sprite** off[3] = {&_star1OffSprite, &_star2OffSprite, &_star3OffSprite};
  // Each position holds a lit and an unlit star on the same spot. Both start hidden, so a run that
  // is never graded shows neither.
  for (int i = 0; i < 3; ++i) {
    *on[i] = addPicture("LCStarOn.png", "LCStarOn-iPad.png", phoneStars[i], padStars[i]);
    *off[i] = addPicture("LCStarOff.png", "LCStarOff-iPad.png", phoneStars[i], padStars[i]);
    (*on[i])->setVisible(false);
    (*off[i])->setVisible(false);
  }

  if (AppDelegate* a = app(); a && a->interstitialAds) a->interstitialAds->showInterstitial("LevelFinished");
}

void GameCompleteLayer::setTarget(Target target) {
  if (!target) return;
  storeInvocation([this, target = std::move(target)] { target(this); });
}

void GameCompleteLayer::onEnter() {
  platform::logInfo("On enter game complete layer");
  // Score display and count-up are started explicitly below, after the base overlay has entered.
  PlayOverlay::onEnter();
  showScore(_score);
  runCountUpAfterDelay();
  // An unsuccessful run stops here: grade_ stays as it was, and the stored ranking is not touched.
  if (!_successed) return;

  platform::logInfo("Time " + std::to_string(_playingime) + " and coins " + std::to_string(_gold));
  // Grading needs the full coin count, so it has to happen before updateQuimblCoin starts lowering
  // _gold.
  grade_ = StarRanking::gradeFor(_gold, _rankingCoin, _playingime, _rankingTime);
  showStars(grade_);
  // A worse replay replaces a better grade: the last run is what counts.
  AppSettings::setRankingForLevel(grade_, _level, _stage);

  AppDelegate* a = app();
  if (a && earnsPrizeOffer(_score, _gold, _playingime, a->scoreForPrize, a->coinsForPrize, a->timeForPrize))
    a->showOfferReward();
}

void GameCompleteLayer::onExit() {
  RunEndOverlay::onExit();
  if (auto* root = rootViewController()) root->hideLevelCompleteAdView();
}

void GameCompleteLayer::showStars(int grade) {
  // With no star to light, all six sprites stay hidden. Otherwise each position shows exactly one
  // of its pair: two lit stars give on, on, off.
  const int lit = StarRanking::litStars(grade);
  if (lit == 0) return;
  engine::Sprite* on[3] = {_star1OnSprite, _star2OnSprite, _star3OnSprite};
  engine::Sprite* off[3] = {_star1OffSprite, _star2OffSprite, _star3OffSprite};
  for (int i = 0; i < 3; ++i) {
    if (i < lit) on[i]->setVisible(true);
    else off[i]->setVisible(true);
  }
}

void GameCompleteLayer::updateQuimblCoin(float dt) {
  RunEndOverlay::updateQuimblCoin(dt);
  if (_gold > 0) {
    // The step of 3 can overshoot, so the value is clamped: 7 goes to 4, 1, then 0.
    _gold -= 3;
    if (_gold < 0) _gold = 0;
  }
}

void GameCompleteLayer::actionEmail(engine::MenuItem*) {
  // The application offers no e-mail of the score.
  platform::logInfo("level complete: e-mail of the score is not offered");
}
