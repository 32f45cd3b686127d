// Building the play scene: the level's objective, the physics world, sky,
// hills, quimble and HUD in their order, and the teardown in a safe one.
#include <box2d/box2d.h>

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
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
#include "play/HudPlate.h"
#include "play/Objective.h"
#include "play/Sky.h"

namespace {
constexpr const char* kFont = "Sphericals";
bool isPad() { return platform::Device::current().isPad(); }
float pick(float phone, float pad) { return isPad() ? pad : phone; }
engine::Vec2 pickPoint(engine::Vec2 phone, engine::Vec2 pad) { return isPad() ? pad : phone; }
std::string pickFile(const char* phone, const char* pad) { return isPad() ? pad : phone; }
float fontSize() { return pick(17.5f, 40); }
std::string number(int n) { return std::to_string(n); }
}  // namespace

// --- construction ---

GameLayer::GameLayer() = default;

bool GameLayer::init() {
  _coinsTakenInLevel = 0;
  _goldCoinCount = AppSettings::getMyQC();
  _coinSoundPitch = 0;
  _lastCollectedCoin = getCurrentTime();
  chaserSpeedIncrease = 5;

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

  platform::NotificationCenter::defaultCenter().addObserver(this, kTournamentEndedNotification,
                                                            [this](const platform::Notification&) { tournamentEnded(); });

  currentLevel = 0;
  chaserPos = kChaserStart;
  chaserSpeed = initChaserSpeed;
  const engine::Size win = engine::Director::sharedDirector().getWinSize();
  screenW = static_cast<int>(win.width);
  screenH = static_cast<int>(win.height);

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

  // The wallet and its coin icon.
  _qcFont = engine::LabelTTF::create(number(AppSettings::getMyQC()), engine::Size{}, engine::TextAlignment::Left,
                                     kFont, fontSize());
  _qcFont->setAnchorPoint({0, 1});
  _qcFont->setPosition(pickPoint({60, 301}, {127, 723}));
  HudPlate::addTo(*_qcFont);
  addChild(_qcFont);
  qcSprite = engine::Sprite::create(pickFile("smallCoin.png", "smallCoin-iPad.png"));
  qcSprite->setAnchorPoint({0, 1});
  qcSprite->setPosition(pickPoint({21, 309}, {45, 741}));
  addChild(qcSprite);
  return true;
}

void GameLayer::createBox2DWorld() {
  _world = std::make_shared<b2World>(b2Vec2(0, -9.8f));
  _world->SetAllowSleeping(false);
}

void GameLayer::buildHud() {
  _sprTouchMe = engine::Sprite::create(pickFile("help_touchme.png", "help_touchme-hd.png"));
  _sprTouchMe->setPosition(pickPoint({350, 170}, {700, 340}));
  _sprTouchMe->setVisible(false);
  addChild(_sprTouchMe);

  auto pause = GrowButton::buttonWithSprite(pickFile("btnPause_on.png", "btnPause_on-iPad.png"),
                                            pickFile("btnPause_off.png", "btnPause_off-iPad.png"),
                                            [this](engine::MenuItem*) { actionPause(); });
  pause->setPosition(pickPoint({456, 297}, {980, 720}));
  pauseButton_ = pause.get();
  addChild(pause);

  _scoreFont = engine::LabelTTF::create("SCORE:0", kFont, fontSize());
  _scoreFont->setAnchorPoint({0, 0});
  _scoreFont->setPosition(pickPoint({280, 280}, {600, 680}));
  HudPlate::addTo(*_scoreFont);
  addChild(_scoreFont);

  _touchFont = engine::LabelTTF::create("TAP SCREEN TO START!", kFont, fontSize());
  _touchFont->setPosition(pickPoint({240, 160}, {512, 384}));
  HudPlate::addTo(*_touchFont);
  addChild(_touchFont);

  // Made and placed but never shown: the objective text is always empty.
  _objectiveFont = engine::LabelTTF::create(_objectiveDesc, kFont, fontSize());
  _objectiveFont->setPosition(pickPoint({240, 270}, {512, 668}));

  const std::string missile = pickFile("btnMissile.png", "btnMissile-hd.png");
  _powerButton = GrowButton::buttonWithSprite(missile, missile, [this](engine::MenuItem* s) { actionPower(s); });
  _powerButton->setPosition(pickPoint({430, 28}, {916, 67}));
  addChild(_powerButton);

  auto rockets = engine::LabelTTF::create(_objectiveDesc, kFont, fontSize());
  rockets->setString(number(AppSettings::getPowerups()));
  rockets->setPosition(pickPoint({445, 16}, {952, 40}));
  _qvTxt = rockets.get();
  HudPlate::addTo(*rockets);
  addChild(rockets);

  const engine::Vec2 bar = pickPoint({131, 21}, {279, 50});
  lifeSprite = engine::Sprite::create(pickFile("life_bar.png", "life_bar-hd.png"));
  lifeSprite->setPosition(bar);
  addChild(lifeSprite);

  mProgressBar = engine::ProgressTimer::create(pickFile("life_bar1.png", "life_bar1-hd.png"));
  mProgressBar->setType(engine::ProgressTimerType::HorizontalBarLR);
  mProgressBar->setPosition(bar);
  addChild(mProgressBar, 1);

  _evilSprite = engine::Sprite::create(pickFile("Evil.png", "Evil-hd.png"));
  _evilSprite->setScale(0.5f);
  _evilSprite->setPosition(pickPoint({35, 30}, {75, 72}));
  addChild(_evilSprite);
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
  chaserSpeedIncrease = static_cast<float>(o.chaserSpeedIncrease() - 0.6 * AppSettings::speedLevel());
  _mannerForIsland = o.mannerForIsland();
  _amountOfCoins = o.amountOfCoins();
  initChaserSpeed = chaserSpeed = static_cast<float>(o.chaserSpeed());
  _timeForRanking = o.timeForRanking();
  _coinForRanking = o.coinForRanking();
  objectiveComplete = false;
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
  _scoreFont.reset();
  _touchFont.reset();
  _objectiveFont.reset();
  _powerButton.reset();
  _qcFont.reset();
  mProgressBar.reset();
  if (_world) _world->SetContactListener(nullptr);
  _world.reset();
}

