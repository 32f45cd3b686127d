// The play scene's frame loop, the clock with the chaser, and what the
// quimble's events earn (score, floating texts, the rocket).
#include <cmath>
#include <cstdio>

#include <box2d/box2d.h>

#include "kit/AppSettings.h"
#include "kit/SoundManager.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "play/CCShake.h"
#include "play/CoinManager.h"
#include "play/GameLayer.h"
#include "play/PickupTable.h"
#include "play/Sky.h"
#include "services/Analytics.h"
#include "shell/AppDelegate.h"

namespace {
// The play timer is scheduled and unscheduled under this key, so both calls must use the same one.
constexpr const char* kPlayTimer = "countPlayingTime";
bool isPad() { return platform::Device::current().isPad(); }
}  // namespace

// --- the frame ---

void GameLayer::update(float dt) {
  if (m_bPaused) return;

  // A restart takes a whole frame: nothing is stepped or scored until the next update, which finds
  // the flag cleared.
  if (m_bNewGame) {
    releaseTouch();
    _terrain->resetTerrain();
    _hero->resetHero();
    mScore = 0;
    CoinManager::sharedCoinManager().reset();
    m_bNewGame = false;
    hud_.showChaserBar(100);
    hud_.setObjective(_objectiveDesc);
    runEnd_.reopen();
    return;
  }

  // A touch on a sleeping quimble starts the run instead of diving. fadeOutSunriseLayer wakes it
  // and drops the touch, and the return leaves the first physics step to the next frame.
  if (tapDown) {
    if (_hero->awake()) {
      _hero->dive();
    } else {
      hud_.showStartTexts(false);
      fadeOutSunriseLayer();
      return;
    }
  }

  _hero->limitVelocity();

  if (_isUsePowerup) {
    _hero->useDiveByPowerupItem();
    // Counted on the monotonic clock: a wall clock set back would never let it end.
    if (_hero->rocketHasRunOut()) {
      _isUsePowerup = false;
      _hero->setUsePowerItemFly(false);
    }
  }

  // Eight velocity and three position iterations. Contact callbacks run inside this call, so
  // heroCrashed can already have raised mScore when it returns.
  _world->Step(dt, 8, 3);

  // The camera, the first-game mark and the clock below read the node's position, not the body's,
  // so it must be brought up to date first.
  _hero->updateNodePosition();

  const engine::Vec2 hp = _hero->getPosition();
  if (hp.x > kFirstGameMarkX) {
    hud_.showTouchMe(false);
    if (!m_bHaveEnterGame && !AppSettings::isEnterGame()) {
      AppSettings::setEnterGame();
      m_bHaveEnterGame = true;
    }
  }

  camera_.follow(hp, *_terrain, _sky.get());

  // Drawn before updateClock, so the distance covered in this frame reaches the HUD on a later
  // refresh.
  drawScore();
  heroContactAfter();
  updateClock(dt);
}

void GameLayer::updateClock(float dt) {
  // With the quimble asleep, neither distance, chaser nor endings are worked out. The sleep()
  // calls below thus also keep a finished run from being judged again.
  if (m_bPaused || !_hero->awake()) return;
  ++totalFrames;

  const float x = _hero->getPosition().x;
  // The stored position is a whole number, so fractions carry over while moving forward: from 10.6
  // to 11.4 the difference is taken from 10 and gives 1, though the step itself is only 0.8.
  int d = static_cast<int>(x - static_cast<float>(previousPosition));
  if (_hero->eatedScore2x()) d = static_cast<int>(d * 1.2);
  mScore += d;
  mScoreInIsland += d;
  setScore(mScoreInIsland);
  previousPosition = static_cast<int>(x);

  // A gap of 1000 fills the bar: 250 gives p = 25, and a gap below zero means the chaser has
  // passed the quimble.
  const float gap = chaser_.advance(x, dt);

  if (totalFrames % kTournamentReportTicks == 0 && isInMultiplayer()) {
    if (AppDelegate* app = AppDelegate::sharedAppDelegate()) app->reportMultiplayerScoreChange(mScore);
  }

  // The first end of a run found in a tick wins; the later tests only update the bar.
  const float p = static_cast<float>(gap / 1000.0 * 100);
  // In an endless run the first test is held false, so passing the island's end does not finish
  // it.
  const RunEnd::Ending ending = runEnd_.judge(!isEndless && _terrain->continentStartIslandEndPos().x < x, p < 0,
                                              _hero->forceSleep());
  if (ending == RunEnd::Ending::Finished) {
    actionMissionSuccess();
    // Replaying an old level must not lower the progress: with 5 stored, finishing level 3 changes
    // nothing, while finishing level 5 stores 6.
    if (levelIsHighestOpen()) AppSettings::setLevelForStage(stage(), level() + 1);
    _hero->sleep();
  }

  hud_.showChaserBar(p < 0 ? 0 : p);

  if (ending == RunEnd::Ending::Caught) runEnd_.setObjectiveComplete(false);
  if (ending == RunEnd::Ending::Caught || ending == RunEnd::Ending::Spiked) {
    actionGameOver();
    _hero->sleep();
  }
}

bool GameLayer::levelIsHighestOpen() const { return level() >= AppSettings::getLevelForStage(stage()); }

void GameLayer::drawScore() {
  // A zero score is drawn at once, so a restart shows without waiting for the next refresh tick.
  if (mScore != 0 && totalFrames % kScoreRefreshTicks != 0) return;
  displayedScore = mScore;
  hud_.showScore(mScore);
}

// Skips the tick test of drawScore: totalFrames stands still once the quimble sleeps, so the next
// refresh tick might not come.
void GameLayer::drawFinalScore() {
  displayedScore = mScore;
  hud_.showScore(mScore);
}

void GameLayer::fadeOutSunriseLayer() {
  _hero->wake();
  // Without this the touch that started the run would count as a dive in the next frame.
  tapDown = false;
  m_bPaused = false;
  playingTime = 0;
  startPlayTimer();
}

// The play time counts in engine time, so a replay counts the same seconds.
void GameLayer::startPlayTimer() {
  schedule(
      kPlayTimer, [this](float) { countPlayingTime(); }, 1.0f);
  playTimerRunning_ = true;
}

void GameLayer::stopPlayTimer() {
  // May be called when no timer runs, as the destructor does for a run that was not started.
  if (!playTimerRunning_) return;
  unschedule(kPlayTimer);
  playTimerRunning_ = false;
}

bool GameLayer::isPlayTimerRunning() const { return playTimerRunning_; }

// --- what the quimble earns ---

void GameLayer::tookRegularCoin() {
  ++_coinsTakenInLevel;
  const int now = getCurrentTime();
  // Coins taken at the same clock value form a streak, each raising the pitch by a thirtieth: a
  // counter of 3 plays at 1.1. A later clock value starts again at 1.0.
  if (now - _lastCollectedCoin <= 0) ++_coinSoundPitch;
  else _coinSoundPitch = 0;
  _lastCollectedCoin = getCurrentTime();
  SoundManager::sharedSoundManager().playEffectPitch(PickupTable::find(Coin::kGold)->sound,
                                                     static_cast<float>(1 + _coinSoundPitch / 30.0));
  ++_goldCoinCount;
  mScore += 200;
  mScoreInIsland += 200;
  chaser_.pushBack(5);
  setScore(mScoreInIsland);
  setQVCoinString();
}

// As much push as forty gold coins give at 5 each.
void GameLayer::tookExtraTime() { chaser_.pushBack(200); }

void GameLayer::showCloudsBonus() {
  mScore += 2000;
  mScoreInIsland += 2000;
  setScore(mScoreInIsland);
  showFloatingText("YEE HAA Bonus!", 13, 2.0f, 1.4f);
}

void GameLayer::tookOff() {
  showLaunchBonus();
  mScore += 1000;
}

// Comes from inside the physics step: sounds, texts and score only.
void GameLayer::heroCrashed(b2Vec2 velocity) {
  const float speed = velocity.Length();
  const float threshold = isPad() ? 60.0f : 40.0f;
  auto& sound = SoundManager::sharedSoundManager();
  // The test is strict, so exactly 40 on a phone is still an ordinary landing. A harder one earns
  // the bonus and returns before the stage's impact sound.
  if (speed > threshold) {
    char line[96];
    std::snprintf(line, sizeof line, "Quimble crashed with high speed(%f) into terrain", speed);
    platform::logInfo(line);
    sound.playEffect("boomcrash.mp3", true);
    startShake();
    showBoomBonus();
    mScore += 3000;
    return;
  }
  platform::logInfo("Quimble crashed into terrain");
  static const char* const kImpact[] = {"Impact_Snow.mp3", "Impact_Desert.mp3", "Impact_City.mp3"};
  const int w = stage();
  // The range test guards the index: stage 2 plays the desert sound, and a stage outside 1 to 3
  // the Mars one.
  sound.playEffect(w >= 1 && w <= 3 ? kImpact[w - 1] : "Impact_Mars.mp3", true);
}

void GameLayer::showTookMagnet() { showFloatingText("SUPER MAGNET!", 9, 1.2f, 1.4f); }
void GameLayer::showTookDoublePoints() { showFloatingText("DOUBLE POINTS!", 9, 1.2f, 1.4f); }
void GameLayer::showTookExtraTime() { showFloatingText("EXTRA TIME!", 9, 1.2f, 1.4f); }
void GameLayer::showTookSpeed() { showFloatingText("EXTRA SPEED!", 9, 1.2f, 1.4f); }
void GameLayer::showTookBooster() { showFloatingText("COIN BOOSTER!", 9, 1.2f, 1.4f); }
void GameLayer::showBoomBonus() { showFloatingText("BOOM BONUS!", 9, 1.4f, 1.4f); }
void GameLayer::showLaunchBonus() { showFloatingText("LAUNCH BONUS!", 9, 1.4f, 1.4f); }
void GameLayer::showTookEnlarge() { showFloatingText("SUPER SIZE!", 9, 1.2f, 1.4f); }
void GameLayer::showHit() { showFloatingText("", 15, 1.0f, 1.2f); }

void GameLayer::showFloatingText(const std::string& text, int k, float seconds, float scale) {
  hud_.showFloatingText(text, k, seconds, scale);
}

void GameLayer::setQVCoinString() { hud_.showWallet(_goldCoinCount); }

void GameLayer::actionPower(engine::MenuItem*) {
  if (m_bPaused) return;
  const int rockets = AppSettings::getPowerups();
  if (rockets == 0) {
    auto alert = platform::AlertView::create("No more rockets", "Buy more rockets at the store", "Ok");
    alert->tag = 50;
    alert->show();
  }
  // Every refusal comes before the count is touched, so a tap during a running rocket or before
  // the start costs nothing.
  if (_isUsePowerup || rockets <= 0) return;
  if (!_hero->awake()) return;
  services::Analytics::shared().logEvent("usedRocket");
  // From here update pushes the quimble each frame, until rocketHasRunOut clears both this flag
  // and the hero's.
  _isUsePowerup = true;
  _hero->setUsePowerItemFly(true);
  _hero->startRocket();
  _timeUsePowerup = getCurrentTime();
  AppSettings::subOnePowerup();
  // Read again after the subtraction, so the HUD shows the stored count.
  hud_.showRockets(AppSettings::getPowerups());
  SoundManager::sharedSoundManager().playEffect("rocket.mp3", false);
  ++_useRocketCountInIsland;
  ++_useRocketCount;
  setUsedRocketCount(_useRocketCountInIsland);
}

void GameLayer::startShake() {
  // The whole layer, HUD included, jitters and comes back to its place.
  runAction(CCShake::actionWithDurationDampeningShakes(0.5f, {16, 16}, true, 0));
}
