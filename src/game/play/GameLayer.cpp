// The play scene's class operations, touch, report and statistics, and the
// ways a run stops and starts again: pause, game over, level end, retry,
// next level and the end of a tournament.
#include "play/GameLayer.h"

#include <nlohmann/json.hpp>

#include "engine/ActionProgressTimer.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TouchDispatcher.h"
#include "kit/AppSettings.h"
#include "kit/SoundManager.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "play/CoinManager.h"
#include "play/GameCompleteLayer.h"
#include "play/GameOverLayer.h"
#include "play/PauseLayer.h"
#include "play/Sky.h"
#include "services/Analytics.h"
#include "shell/AppDelegate.h"
#include "shell/Navigator.h"

namespace {

// File-level rather than a member, so the choice of world and level outlives a layer; next level
// changes it in place.
int g_stage = 1;  // the world being played
int g_level = 1;  // the level being played

constexpr float kFadeSeconds = 0.3f;
constexpr int kWorldCompletedAlertTag = 100;
constexpr int kPauseOverlayTag = 0x9a5e;

// Indexed by world minus one, so world 3 is "The Big City".
const char* const szStageNameForGameLayer[6] = {"Snow Everywhere",  "Desert Wind",  "The Big City",
                                                "Martian Quimbles", "Magical Park", "Under the sea"};

// Writes the whole balance, not a difference, so callers must pass the full wallet count and not
// the coins of one run.
void saveWallet(int coins) { AppSettings::setMyQC(coins); }

}  // namespace

// --- class operations ---

void GameLayer::setStageAndLevel(int stage, int level) {
  // Stored as given, with no clamping; the caller keeps to the ranges.
  g_stage = stage;
  g_level = level;
}

int GameLayer::stage() { return g_stage; }
int GameLayer::level() { return g_level; }

// The cast drops the fraction: 12.9 seconds reads as 12.
int GameLayer::getCurrentTime() { return static_cast<int>(platform::Clock::shared().wallSeconds()); }

// --- scene ---

void GameLayer::onEnter() {
  engine::Layer::onEnter();
  hud_.fillChaserBar();
}

void GameLayer::onExit() {
  // The observer and touch delegate registrations both hold this layer's address, so they are
  // undone here, before the base class finishes the exit.
  unscheduleUpdate();
  platform::NotificationCenter::defaultCenter().removeObserver(this, kTournamentEndedNotification);
  engine::TouchDispatcher::sharedDispatcher().removeDelegate(this);
  engine::Layer::onExit();
}

void GameLayer::registerWithTouchDispatcher() {
  engine::TouchDispatcher::sharedDispatcher().addTargetedDelegate(this, 0, true);
}

bool GameLayer::touchBegan(engine::Touch&) {
  // During fever mode a new touch leaves tapDown as it was, while the hero is still told of the
  // finger. Lifting it clears both.
  if (!_hero->feverMode()) tapDown = true;
  _hero->setTapDown(true);
  return true;
}

void GameLayer::touchEnded(engine::Touch&) {
  tapDown = false;
  _hero->setTapDown(false);
}

void GameLayer::touchCancelled(engine::Touch& touch) { touchEnded(touch); }

// Unlike touchEnded, this checks for a missing hero, so it can be called while none exists.
void GameLayer::releaseTouch() {
  tapDown = false;
  if (_hero) _hero->clearTapDown();
}

void GameLayer::setHelpTouch(bool show) {
  // Once the settings say a game has been entered, the hint is hidden for good: the flag makes
  // later calls return before the settings are read again.
  if (m_bHaveEnterGame) return;
  if (AppSettings::isEnterGame()) {
    m_bHaveEnterGame = true;
    hud_.showTouchMe(false);
    return;
  }
  _helpTouch = show;
  hud_.showTouchMe(show);
}

// Asks the app delegate's flag, not this layer's own isMultiplayer, which is set separately.
// Without a delegate the answer is false.
bool GameLayer::isInMultiplayer() const {
  const AppDelegate* app = AppDelegate::sharedAppDelegate();
  return app && app->isInMultiplayer;
}

// --- report ---

GameLayer::RunState GameLayer::runState() const {
  // The end is tested before the pause because both ends also set m_bPaused; the other way round,
  // a finished run would be reported as paused.
  if (runEnd_.ended()) return runEnd_.finished() ? RunState::Complete : RunState::GameOver;
  if (m_bPaused) return RunState::Paused;
  return _hero && _hero->awake() ? RunState::Playing : RunState::Waiting;
}

const char* GameLayer::runStateName(RunState state) {
  switch (state) {
    case RunState::Waiting: return "waiting";
    case RunState::Playing: return "playing";
    case RunState::Paused: return "paused";
    case RunState::Complete: return "complete";
    case RunState::GameOver: return "gameover";
  }
  // Reached only by a value outside the enum, so the caller still gets a usable string.
  return "waiting";
}

void GameLayer::report(nlohmann::json& out) const {
  engine::Layer::report(out);
  // The run as the menus asked for it (what the stand-in of this scene reported).
  out["world"] = g_stage;
  out["level"] = g_level;
  out["gameType"] = mGameType;
  out["multiplayer"] = isMultiplayer;
  // A missing hero reports a default position instead of being dereferenced. The chaser distance
  // below is hero minus chaser: hero at 900 and chaser at 400 gives 500, and a negative value
  // means the chaser is ahead.
  const engine::Vec2 p = _hero ? _hero->getPosition() : engine::Vec2{};
  out["play"] = {
      {"world", g_stage},
      {"level", g_level},
      {"heroX", p.x},
      {"heroY", p.y},
      {"score", mScore},
      {"coins", _coinsTakenInLevel},
      {"chaserDistance", p.x - chaser_.pos()},
      {"state", runStateName(runState())},
      {"sky", Sky::skyImageBase()},
  };
}

// --- statistics ---

void GameLayer::StartNewIsland(int index) {
  // Only the per-island figures start over; the run's totals, mScore and _useRocketCount, carry on
  // across islands.
  statistics_.StartNewIsland(index);
  if (_hero) _hero->resetForIsland();
  _useRocketCountInIsland = 0;
  mScoreInIsland = 0;
}

void GameLayer::setFlyCloudCount(int n) { statistics_.setFlyCloudCount(n); }
void GameLayer::setEattedSpeedCoinCount(int n) { statistics_.setEattedSpeedCoinCount(n); }
void GameLayer::setEattedTimeCoinCount(int n) { statistics_.setEattedTimeCoinCount(n); }
void GameLayer::setEattedScore2xCoinCount(int n) { statistics_.setEattedScore2xCoinCount(n); }
void GameLayer::setEattedMagnetCoinCount(int n) { statistics_.setEattedMagnetCoinCount(n); }
void GameLayer::setEattedGoldCoinCount(int n) { statistics_.setEattedGoldCoinCount(n); }
void GameLayer::setEattedBigCoinCount(int n) { statistics_.setEattedBigCoinCount(n); }
void GameLayer::setPerfectSlideCount(int n) { statistics_.setPerfectSlideCount(n); }
void GameLayer::setFrenzyStateCount(int n) { statistics_.setFrenzyStateCount(n); }
void GameLayer::setUsedRocketCount(int n) { statistics_.setUsedRocketCount(n); }
// Goes to the statistics only; the run's score is mScore, changed through setMScore.
void GameLayer::setScore(int n) { statistics_.setScore(n); }

// --- pause ---

void GameLayer::actionPause() {
  // Saved ahead of both checks, so the wallet is stored even when the pause itself is refused.
  saveWallet(_goldCoinCount);
  if (isInMultiplayer()) return;  // a tournament run cannot be paused
  if (m_bPaused) return;
  m_bPaused = true;
  // Stopped even in the first second of play, so a pause never counts as
  // play time; the resume starts it again.
  stopPlayTimer();
  auto overlay = PauseLayer::initWithObjective(_objectiveDesc);
  overlay->setTarget([this](PauseLayer* o) { actionResume(o->resetGame()); });
  overlay->setTag(kPauseOverlayTag);
  addChild(overlay);
}

// With true the same level starts again in this layer, and the play timer stays stopped. With
// false the run goes on where it stood.
void GameLayer::actionResume(bool resetGame) {
  if (resetGame) {
    _coinsTakenInLevel = 0;
    setLevelObjective();
    previousPosition = 0;
    chaser_.restart();
    stopPlayTimer();
    releaseTouch();
    runEnd_.reopen();
    m_bNewGame = true;
  } else if (_hero->awake() && !runEnd_.ended()) {
    // Restarted only for a hero already awake in a run that has not ended, so waiting for the
    // first move is not counted as play time.
    startPlayTimer();
  }
  m_bPaused = false;
}

// --- the ends of a run ---

RunEnd::Result GameLayer::runResult() const {
  RunEnd::Result result;
  result.score = mScore;
  result.playingTime = playingTime;
  result.stage = g_stage;
  result.level = g_level;
  return result;
}

void GameLayer::actionGameOver() {
  // When the run end refuses, nothing below happens, so there is no second overlay, score
  // submission or analytics event.
  if (!runEnd_.end(false)) return;
  releaseTouch();
  saveWallet(_goldCoinCount);
  services::Analytics::shared().logEvent("GameOver");
  setIsTouchEnabled(false);
  m_bPaused = true;
  stopPlayTimer();
  auto overlay = GameOverLayer::node();
  overlay->setSuccessed(runEnd_.objectiveComplete());
  overlay->setIsMultiplayer(isMultiplayer);
  overlay->setTarget([this](GameOverLayer* o) { actionResumeForOverDialog(o->nextLevel()); });
  changePlayerDone(0);
  drawFinalScore();
  // The overlay gets its figures before it is added, so they are in place when it enters.
  runEnd_.fill(*overlay, runResult());
  addChild(overlay, 2);
  // Read back from the settings after the overlay is added, not taken from _goldCoinCount, so the
  // HUD shows what is actually stored.
  hud_.showWallet(AppSettings::getMyQC());
}

void GameLayer::actionMissionSuccess() {
  // The run counts as ended from here, though the overlay comes 0.3 seconds later; meanwhile
  // runState answers Complete.
  if (!runEnd_.end(true)) return;
  releaseTouch();
  m_bPaused = true;
  stopPlayTimer();
  SoundManager::sharedSoundManager().playEffect("Level_Clear.mp3", false);
  showMissionSuccess();
  scheduleOnce(
      "afterMissionSuccess", [this](float) { afterMissionSuccess(); }, 0.3f);
}

void GameLayer::afterMissionSuccess() {
  // Must come before actionGameCompleted, which hands this flag to the overlay.
  runEnd_.setObjectiveComplete(true);
  actionGameCompleted();
  _hero->sleep();
}

// Does not mark the run as ended itself; actionMissionSuccess has done that before the delayed
// call arrives here.
void GameLayer::actionGameCompleted() {
  saveWallet(_goldCoinCount);
  m_bPaused = true;
  stopPlayTimer();
  auto overlay = GameCompleteLayer::node();
  overlay->setSuccessed(runEnd_.objectiveComplete());
  overlay->setTarget([this](GameCompleteLayer* o) { actionResumeForOverDialog(o->nextLevel()); });
  changePlayerDone(0);
  // Coins are set before addChild because the overlay grades them against the level's targets on
  // entry.
  overlay->setGold(_coinsTakenInLevel);
  drawFinalScore();
  runEnd_.fill(*overlay, runResult());
  // The overlay grades the run and stores the stars itself.
  addChild(overlay, 2);
  hud_.showWallet(AppSettings::getMyQC());
  services::Analytics::shared().logEvent("World " + std::to_string(g_stage) + " Level " + std::to_string(g_level) +
                                         " Finished");
  if (g_level == 20) {
    // Keeps the table index within 0 to 5: world 6 uses index 5, and an out-of-range 7 falls back
    // to world 1.
    const int w = g_stage >= 1 && g_stage <= 6 ? g_stage : 1;
    auto alert = platform::AlertView::create(
        "Congratulations!", std::string(szStageNameForGameLayer[w - 1]) + " world completed!", "", {"Ok"});
    alert->tag = kWorldCompletedAlertTag;
    // The callback captures a bare this, so the layer is passed along as its owner. Locking a weak
    // pointer yields null, where shared_from_this would throw, if no shared_ptr owns the layer.
    std::weak_ptr<engine::Node> self = weak_from_this();
    alert->setDelegate([this](platform::AlertView& a, int index) { alertViewClicked(a.tag, index); },
                       std::static_pointer_cast<const void>(self.lock()));
    alert->show();
  }
}

// The button index is ignored, so any answer leads to world selection. actionResumeForOverDialog
// also calls this directly, without an alert.
void GameLayer::alertViewClicked(int tag, int) {
  if (tag != kWorldCompletedAlertTag) return;
  Navigator::shared().go({.to = Navigator::Screen::WorldSelection, .fadeSeconds = kFadeSeconds, .storedWorld = true});
}

// The argument is ignored; the score submitted is mScore at the time of the call.
void GameLayer::changePlayerDone(int) { RunEnd::submitScore(mScore); }

void GameLayer::actionResumeForOverDialog(bool nextLevel) {
  // Only next level is diverted: a retry of level 20 passes on to the reset below, and next level
  // from 19 moves to 20.
  if (nextLevel && g_level >= 20) {
    // A world has twenty levels: past the last one the road leads to world
    // selection, as the world-completed alert does.
    alertViewClicked(kWorldCompletedAlertTag, 0);
    return;
  }
  if (nextLevel) {
    // Raised before the reset below, so whatever asks for the level from here on gets the new one.
    // A retry skips this block and keeps the existing coin manager.
    ++g_level;
    CoinManager::releaseCoinManager();
    hud_.showStartTexts(true);
  }
  // Undoes the switch-off made by actionGameOver; without it a retried run would take no touches.
  setIsTouchEnabled(true);
  setLevelObjective();
  _coinsTakenInLevel = 0;
  previousPosition = 0;
  chaser_.restart();
  releaseTouch();
  runEnd_.reopen();
  m_bNewGame = true;
  // Cleared last, once the objective, chaser, touch and run end have been reset.
  m_bPaused = false;
}

void GameLayer::tournamentEnded() {
  platform::logInfo("TournamentEnded");
  // The wallet is stored before the scene is left for the title screen.
  saveWallet(_goldCoinCount);
  SoundManager::sharedSoundManager().stopBackgroundMusic();
  Navigator::shared().go({.to = Navigator::Screen::Title, .fadeSeconds = kFadeSeconds, .purge = false});
}
