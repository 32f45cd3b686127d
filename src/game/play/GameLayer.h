#pragma once
// The play scene: one layer per run holding the physics world, the sky, the
// hills, the quimble and the HUD. It takes the touches (a held finger dives),
// runs the frame loop (input, physics, camera, score, the chaser) and the
// ends of a run; retry and next level reset it in place. The HUD, the chaser,
// the camera and the end of a run are classes of their own that it drives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_math.h>

#include "engine/Layer.h"
#include "kit/ScreenFactory.h"
#include "play/Chaser.h"
#include "play/Hero.h"
#include "play/PlayCamera.h"
#include "play/PlayHud.h"
#include "play/RunEnd.h"
#include "play/RunStatistics.h"
#include "play/Terrain.h"

class GrowButton;
class Objective;
class Sky;
class b2World;

namespace engine {
class LabelTTF;
class MenuItem;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace engine

class GameLayer : public engine::Layer, public HeroListener, public Terrain::Game, public ScreenFactory<GameLayer> {
 public:
  // How a run stands, as the report names it.
  enum class RunState { Waiting, Playing, Paused, Complete, GameOver };

  static constexpr const char* kTournamentEndedNotification = "TOURNAMENT_ENDED";
  static constexpr float kChaserStart = Chaser::kStart;
  static constexpr float kStretch = Chaser::kStretch;      // points per stretch of the course
  static constexpr float kMaxChaserGap = Chaser::kMaxGap;  // the chaser is never further behind
  static constexpr float kFirstGameMarkX = 7000;           // past here the first game counts as played
  static constexpr int kScoreRefreshTicks = 3;
  static constexpr int kTournamentReportTicks = 80;

  // setStageAndLevel:level: — the run the next layer builds (world 1..6, level 1..20).
  static void setStageAndLevel(int stage, int level);
  static int stage();
  static int level();

  GameLayer();
  ~GameLayer() override;
  std::string className() const override { return "GameLayer"; }
  // Adds "play": world, level, hero position, score, coins, chaser gap, state.
  void report(nlohmann::json& out) const override;

  void setMGameType(int type) { mGameType = type; }
  int getMGameType() const { return mGameType; }
  void setIsMultiplayer(bool on) { isMultiplayer = on; }
  bool getIsMultiplayer() const { return isMultiplayer; }
  void setIsEndless(bool on) { isEndless = on; }

  // --- layer ---
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool touchBegan(engine::Touch& touch) override;
  void touchEnded(engine::Touch& touch) override;
  // A cancelled touch ends like a lifted one, so the dive never sticks.
  void touchCancelled(engine::Touch& touch) override;

  // --- frame loop ---
  void update(float dt) override;
  void updateClock(float dt);
  void drawScore();
  // At a run's end: the score at the top is the one the overlay shows,
  // whatever tick the run ended on.
  void drawFinalScore();
  void fadeOutSunriseLayer();
  void countPlayingTime() { ++playingTime; }
  // The wall-clock second (whole seconds since 1970).
  static int getCurrentTime();
  void heroContactAfter() {}
  void heroContact() {}

  // --- Terrain::Game and HeroListener ---
  int getCurrentLevel() const override { return level(); }
  void StartNewIsland(int index) override;
  Hero* hero() const override { return _hero.get(); }
  bool isInMultiplayer() const override;
  std::shared_ptr<b2World> world() const override { return _world; }
  void heroCrashed(b2Vec2 velocity) override;
  void setHelpTouch(bool show) override;
  void tookOff() override;
  void showCloudsBonus() override;
  void tookRegularCoin() override;
  void tookExtraTime() override;
  void showTookSpeed() override;
  void showTookExtraTime() override;
  void showTookDoublePoints() override;
  void showTookMagnet() override;
  void showTookBooster() override;
  void setFlyCloudCount(int n) override;
  void setEattedSpeedCoinCount(int n) override;
  void setEattedTimeCoinCount(int n) override;
  void setEattedScore2xCoinCount(int n) override;
  void setEattedMagnetCoinCount(int n) override;
  void setEattedGoldCoinCount(int n);
  void setEattedBigCoinCount(int n);
  void setPerfectSlideCount(int n);
  void setFrenzyStateCount(int n);
  void setUsedRocketCount(int n);
  void setScore(int n);

  // --- bonuses and rockets ---
  void showBoomBonus();
  void showLaunchBonus();
  void showTookEnlarge();
  void showHit();
  void showPerfectSlide() {}
  void showFrenzy() {}
  void showMissionSuccess() {}
  void showTookIsland(int) {}
  void setQVCoinString();
  // actionPower: — the rocket button.
  void actionPower(engine::MenuItem* sender);

  // --- pause and the ends of a run ---
  void actionPause();
  // actionResume: — the pause overlay's answer; true restarts the run.
  void actionResume(bool resetGame);
  void actionGameOver();
  void actionMissionSuccess();
  void afterMissionSuccess();
  void actionGameCompleted();
  // actionResumeForOverDialog: — the end overlays' answer; true is next level.
  void actionResumeForOverDialog(bool nextLevel);
  void changePlayerDone(int);
  void tournamentEnded();
  // alertView:clickedButtonAtIndex: of the world-completed alert (tag 100).
  void alertViewClicked(int tag, int buttonIndex);
  void setLevelObjective();

  // --- read-outs ---
  RunState runState() const;
  static const char* runStateName(RunState state);
  const std::shared_ptr<Sky>& sky() const { return _sky; }
  const std::shared_ptr<Terrain>& terrain() const { return _terrain; }
  const std::shared_ptr<Hero>& heroPtr() const { return _hero; }
  bool isTapDown() const { return tapDown; }
  bool isPaused() const { return m_bPaused; }
  bool isNewGame() const { return m_bNewGame; }
  bool isUsePowerup() const { return _isUsePowerup; }
  bool helpTouch() const { return _helpTouch; }
  bool isObjectiveComplete() const { return runEnd_.objectiveComplete(); }
  int getMScore() const { return mScore; }
  void setMScore(int s) { mScore = s; }
  int scoreInIsland() const { return mScoreInIsland; }
  int getDisplayedScore() const { return displayedScore; }
  int getTotalFrames() const { return totalFrames; }
  int getPlayingTime() const { return playingTime; }
  bool isPlayTimerRunning() const;
  int getCurrentStretch() const { return chaser_.stretch(); }
  float getChaserPos() const { return chaser_.pos(); }
  void setChaserPos(float x) { chaser_.setPos(x); }
  float getChaserSpeed() const { return chaser_.speed(); }
  float getInitChaserSpeed() const { return chaser_.initialSpeed(); }
  float getChaserSpeedIncrease() const { return chaser_.increase(); }
  int coinsTakenInLevel() const { return _coinsTakenInLevel; }
  int goldCoinCount() const { return _goldCoinCount; }
  int coinSoundPitchChain() const { return _coinSoundPitch; }
  int useRocketCount() const { return _useRocketCount; }
  int timeForRanking() const { return runEnd_.timeForRanking(); }
  int coinForRanking() const { return runEnd_.coinForRanking(); }
  const std::vector<std::shared_ptr<Island>>& islandInfoArray() const { return statistics_.islandInfoArray(); }
  Island* currentIsland() const { return statistics_.objIsland(); }
  const std::string& getStageBackImage() const { return stageBackImage; }

  engine::Sprite* sprTouchMe() const { return hud_.sprTouchMe(); }
  engine::LabelTTF* scoreFont() const { return hud_.scoreFont(); }
  engine::LabelTTF* touchFont() const { return hud_.touchFont(); }
  engine::LabelTTF* objectiveFont() const { return hud_.objectiveFont(); }
  engine::LabelTTF* qcFont() const { return hud_.qcFont(); }
  engine::LabelTTF* qvTxt() const { return hud_.qvTxt(); }
  engine::ProgressTimer* progressBar() const { return hud_.progressBar(); }
  GrowButton* powerButton() const { return hud_.powerButton(); }
  GrowButton* pauseButton() const { return hud_.pauseButton(); }
  // The floating texts on show, oldest first.
  std::vector<engine::LabelTTF*> floatingTexts() const { return hud_.floatingTexts(); }

 private:
  friend class ScreenFactory<GameLayer>;
  bool init();
  void createBox2DWorld();
  void buildHud();
  void showFloatingText(const std::string& text, int k, float seconds, float scale);
  void startPlayTimer();
  void stopPlayTimer();
  // Every end and reset: a finger still down when the run stops must not
  // start or steer the next one.
  void releaseTouch();
  // Whether the level being played is the world's highest open one.
  bool levelIsHighestOpen() const;
  // The screen shake of a high-speed crash.
  void startShake();

  // The figures the end overlays show of this run.
  RunEnd::Result runResult() const;

  Chaser chaser_;  // currentLevel, chaserPos, chaserSpeed, initChaserSpeed, chaserSpeedIncrease
  PlayCamera camera_;
  PlayHud hud_;
  RunEnd runEnd_;  // the end of a run, objectiveComplete and the ranking targets
  int screenW = 0, screenH = 0;
  std::shared_ptr<b2World> _world;
  std::shared_ptr<Sky> _sky;
  std::shared_ptr<Terrain> _terrain;
  std::shared_ptr<Hero> _hero;
  bool tapDown = false;
  bool m_bPaused = false;
  int mGameType = 0;
  int displayedScore = 0;
  int mScore = 0;
  int mScoreInIsland = 0;
  int totalFrames = 0;
  int previousPosition = 0;
  bool _helpTouch = false;
  bool m_bNewGame = false;
  bool m_bHaveEnterGame = false;
  bool _isUsePowerup = false;
  int _timeUsePowerup = 0;
  int _useRocketCountInIsland = 0, _useRocketCount = 0;
  int _lastCollectedCoin = 0;
  int _coinSoundPitch = 0;
  int _coinsTakenInLevel = 0;
  bool playTimerRunning_ = false;
  int playingTime = 0;
  std::string stageBackImage;
  RunStatistics statistics_;  // _islandInfoArray and objIsland
  int8_t _mannerForIsland = 0;
  std::shared_ptr<Objective> levelObjective;
  std::string _objectiveDesc;
  int _goldCoinCount = 0;
  int _amountOfCoins = 0;
  bool isEndless = false;
  bool isMultiplayer = false;
};
