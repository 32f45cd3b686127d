// Building the play scene: the level's objective, the physics world, sky,
// hills, quimble and HUD in their order, and the teardown in a safe one.
#include <box2d/box2d.h>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "kit/AppSettings.h"
#include "kit/ResourceManager.h"
#include "kit/SoundManager.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Random.h"
#include "play/CoinManager.h"
#include "play/DataManager.h"
#include "play/GameLayer.h"
#include "play/Objective.h"
#include "play/Sky.h"

namespace {
bool isPad() { return platform::Device::current().isPad(); }
engine::Vec2 pickPoint(engine::Vec2 phone, engine::Vec2 pad) { return isPad() ? pad : phone; }
std::string number(int n) { return std::to_string(n); }
}  // namespace

// --- construction ---

GameLayer::GameLayer() = default;

bool GameLayer::init() {
  _coinsTakenInLevel = 0;
  _goldCoinCount = AppSettings::getMyQC();
  _coinSoundPitch = 0;
  _lastCollectedCoin = getCurrentTime();

  auto& data = DataManager::sharedManager();
  data.loadWorldData(stage());
  // A level the file cannot give is refused, rather than played on no hills.
  if (!data.isLevelValid(level())) {
    platform::logError("GameLayer: world " + number(stage()) + " level " + number(level()) +
                       " cannot be played; its level file is missing or broken");
    return false;
  }
  setLevelObjective();
  stageBackImage = data.getBackImageOfStage();
  previousPosition = 0;
  totalFrames = 0;

  platform::NotificationCenter::defaultCenter().addObserver(
      this, kTournamentEndedNotification, [this](const platform::Notification&) { tournamentEnded(); });

  chaser_.restart();
  const engine::Size win = engine::Director::sharedDirector().getWinSize();
  screenW = static_cast<int>(win.width);
  screenH = static_cast<int>(win.height);
  camera_ = PlayCamera(screenH);

  createBox2DWorld();

  Sky::setBackgroundImage(stageBackImage, stage());
  _sky = Sky::skyWithTextureSize(isPad() ? 2048 : 1024);
  if (_sky) addChild(_sky);

  Terrain::setTerrainColorIndex(stage() - 1);
  _terrain = Terrain::terrainWithWorld(_world.get(), this);
  if (!_terrain) {
    platform::logError("GameLayer: the hills could not be built");
    return false;
  }
  addChild(_terrain);
  // The hills draw the sky where they leave it uncovered: no sky under them.
  _terrain->setBackdrop(_sky);

  auto nester = ResourceManager::sharedResourceManager().getTextureWithName("nester");
  nester->setPosition(pickPoint({100, 170}, {200, 420}));
  _terrain->addChild(nester);

  _hero = Hero::heroWithGame(this);
  if (!_hero) {
    platform::logError("GameLayer: the quimble could not be made");
    return false;
  }
  _terrain->addChild(_hero);

  buildHud();

  setIsTouchEnabled(true);
  tapDown = m_bPaused = m_bNewGame = _isUsePowerup = _helpTouch = false;
  mScore = displayedScore = _timeUsePowerup = 0;
  m_bHaveEnterGame = AppSettings::isEnterGame();

  scheduleUpdate();

  SoundManager::sharedSoundManager().playBackgroundMusic(static_cast<int>(platform::Random::shared().next() % 3));

  hud_.buildWallet(*this, AppSettings::getMyQC());
  return true;
}

void GameLayer::createBox2DWorld() {
  _world = std::make_shared<b2World>(b2Vec2(0, -9.8f));
  _world->SetAllowSleeping(false);
}

void GameLayer::buildHud() {
  hud_.build(
      *this, screenW, screenH, _objectiveDesc, AppSettings::getPowerups(), [this](engine::MenuItem*) { actionPause(); },
      [this](engine::MenuItem* s) { actionPower(s); });
}

void GameLayer::setLevelObjective() {
  levelObjective = DataManager::sharedManager().GetObjectAtIndexOfObjectiveArray(level() - 1);
  if (!levelObjective) {
    // A broken or missing level: a chaser that stands still rather than a crash.
    platform::logError("GameLayer: world " + number(stage()) + " has no level " + number(level()) +
                       "; playing with no chaser");
    levelObjective = std::make_shared<Objective>();
  }
  const Objective& o = *levelObjective;
  chaser_.setPace(static_cast<float>(o.chaserSpeed()), static_cast<float>(o.chaserSpeedIncrease()),
                  AppSettings::speedLevel());
  _mannerForIsland = o.mannerForIsland();
  _amountOfCoins = o.amountOfCoins();
  runEnd_.setTargets(o.timeForRanking(), o.coinForRanking());
  runEnd_.setObjectiveComplete(false);
  m_bHaveEnterGame = AppSettings::isEnterGame();
  CoinManager::sharedCoinManager().setSpikesNum(o.numOfSpikes());
}

// --- teardown ---

GameLayer::~GameLayer() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  stageBackImage.clear();
  DataManager::releaseDataManager();
  stopPlayTimer();
  // The hero's body and its contact listener go first, then the hills' ground,
  // then the world: nothing in the world may point at something freed.
  if (_hero) _hero->removeFromParentAndCleanup(true);
  _hero.reset();
  if (_terrain) _terrain->removeFromParentAndCleanup(true);
  _terrain.reset();
  _sky.reset();
  hud_.release();
  if (_world) _world->SetContactListener(nullptr);
  _world.reset();
}
