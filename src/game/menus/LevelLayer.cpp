/*
 * Draws one world's levels as a grid and turns a tap or a button press into a move to another
 * screen. The world comes from the file-wide g_stage; init replaces a value out of range and
 * copies the result into world_, so a later setStage does not alter a screen already built. The
 * count of open levels is read before the tiles are made, because addTile chooses open or locked
 * by it, and touchesEnded tests taps against the same count and the tile sprites themselves.
 * actionLevel, actionBack and actionStore all set leaving_, so one screen starts one move.
 */
#include "menus/LevelLayer.h"

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
#include "kit/ResourceManager.h"
#include "kit/SoundManager.h"
#include "menus/HelpLayer.h"
#include "menus/MenuScreen.h"
#include "platform/Log.h"
#include "services/Analytics.h"
#include "shell/AppDelegate.h"
#include "shell/Navigator.h"
#include "shell/RootViewController.h"

namespace {
int g_stage = 0;  // the world of the next level selection; 0 until one is set

// Grid numbers: iPhone, then iPad.
struct Grid {
  // The x0 and y0 values place the first tile's parts; dx and dy are the steps to the next column
  // and the next row down.
  float x0, x0Shifted, dx, dy, tileY0, lockY0, numberY0;
  // One x and one y for each of the three stars of the first tile, left to right.
  float starX0[3];
  float starY0[3];
  float numberSize;
};
constexpr Grid kPhoneGrid{78, 76, 86, 56, 214, 210, 208, {53, 76, 99}, {238, 244, 238}, 31};
constexpr Grid kPadGrid{166, 162, 183, 134, 514, 504, 499, {113, 162, 211}, {571, 586, 571}, 70};
// In degrees; 330 equals -30, so the outer stars lean equally far in opposite directions.
constexpr float kStarRotation[3] = {330, 0, 30};

const Grid& grid() { return MenuScreen::isPad() ? kPadGrid : kPhoneGrid; }

// Null without a delegate or a controller, so callers test it before they touch the ad view.
RootViewController* rootViewController() {
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  return app ? app->viewController.get() : nullptr;
}
}  // namespace

void LevelLayer::setStage(int world) { g_stage = world; }

int LevelLayer::stage() { return g_stage; }

LevelLayer::LevelLayer() = default;

void LevelLayer::init() {
  if (!MenuScreen::isWorld(g_stage)) {
    // No world chosen yet (the overlays of a tournament run lead here): show
    // the stored current world rather than index the world tables with 0.
    const int stored = AppSettings::getStage();
    // A stored 0 becomes world 1 and a stored 9 becomes world 6.
    const int world = MenuScreen::clampWorld(stored);
    platform::logWarning("level selection: no world " + std::to_string(g_stage) + " to show; showing world " +
                         std::to_string(world));
    if (!MenuScreen::isWorld(stored)) {
      platform::logError("level selection: stored current world " + std::to_string(stored) + " is not a world");
    }
    // Written back so that stage() agrees with the world on screen.
    g_stage = world;
  }
  world_ = g_stage;

  setIsTouchEnabled(true);
  if (auto* root = rootViewController()) root->loadLevelSelectionAdView();
  _level = AppSettings::getLevelForStage(world_);
  SoundManager::sharedSoundManager().playBackgroundMusic(MenuScreen::kMusicTrack);

  const bool pad = MenuScreen::isPad();
  // Worlds count from 1, the name table from 0.
  const std::string tag = ResourceManager::sharedResourceManager().returnszName(world_ - 1);
  auto bg = engine::Sprite::create("BgLevelSelect_" + tag + (pad ? "-iPad.jpg" : ".jpg"));
  bg->setPosition(MenuScreen::pickPoint({240, 160}, {512, 384}));
  _levelSelSprite = bg.get();
  addChild(bg, 0);

  auto back = GrowButton::buttonWithSprite(pad ? "worldBtArrow_on-iPad.png" : "worldBtArrow_on.png",
                                           pad ? "worldBtArrow_off-iPad.png" : "worldBtArrow_off.png",
                                           [this](engine::MenuItem* s) { actionBack(s); });
  back->setPosition(MenuScreen::pickPoint({43, 290}, {92, 694}));
  addChild(back, 0);
  auto store = GrowButton::buttonWithSprite(pad ? "btGOStore_on-iPad.png" : "btGOStore_on.png",
                                            pad ? "btGOStore_off-iPad.png" : "btGOStore_off.png",
                                            [this](engine::MenuItem* s) { actionStore(s); });
  store->setPosition(MenuScreen::pickPoint({380, 290}, {809, 694}));
  addChild(store, 0);

  for (int i = 0; i < kLevels; ++i) addTile(i);
}

void LevelLayer::addTile(int i) {
  const Grid& g = grid();
  const bool pad = MenuScreen::isPad();
  const std::string suffix = pad ? "-iPad.png" : ".png";
  const std::string tag = ResourceManager::sharedResourceManager().returnszName(world_ - 1);
  // Index 7 is row 1, column 2: in world 1 on the phone its tile stands at x = 78 + 2 * 86 = 250,
  // y = 214 - 56 = 158.
  const int row = i / kColumns, column = i % kColumns;
  // Worlds 2 and 3 draw their tiles a little further left; the stars stay.
  const float x = (world_ == 2 || world_ == 3 ? g.x0Shifted : g.x0) + g.dx * column;
  const float rowDrop = g.dy * row;

  // The layer owns the sprite once it is added; the raw pointer returned is for the member arrays
  // and is good only while the sprite stays in the tree.
  auto place = [this](const std::shared_ptr<engine::Sprite>& s, float px, float py) {
    s->setPosition(px, py);
    addChild(s, 0);
    return s.get();
  };

  // With _level 3, indexes 0 to 2 are open and index 3 is the first locked. A locked tile stops
  // here, so its number and star entries stay null.
  if (i >= _level) {
    _levelSprite[i] = place(engine::Sprite::create("LevelOff_" + tag + suffix), x, g.tileY0 - rowDrop);
    _lockSprite[i] = place(engine::Sprite::create("LevelSelectLock" + suffix), x, g.lockY0 - rowDrop);
    return;
  }

  _levelSprite[i] = place(engine::Sprite::create("LevelOn_" + tag + suffix), x, g.tileY0 - rowDrop);
  auto number = engine::LabelTTF::create(std::to_string(i + 1), "Nobility Casual", g.numberSize);
  number->setPosition(x, g.numberY0 - rowDrop);
  _levelFont[i] = number.get();
  addChild(number, 0);

  // Asked by level number from 1, not by tile index.
  const int grade = AppSettings::getRankingForLevel(i + 1, world_);
  // Grade 1 lights three stars, 2 two, 3 one; anything else none.
  const int lit = grade == 1 ? 3 : grade == 2 ? 2 : grade == 3 ? 1 : 0;
  const std::string litName = std::string(world_ == 1 ? "LevelStarOn2" : "LevelStarOn1") + suffix;
  // For star k either on[k] or off[k] receives the sprite and the other stays null. Grade 2 lights
  // two: stars 0 and 1 go into the on arrays, star 2 into the off array.
  std::array<engine::Sprite*, kLevels>* on[3] = {&_star1OnSprite, &_star2OnSprite, &_star3OnSprite};
  std::array<engine::Sprite*, kLevels>* off[3] = {&_star1OffSprite, &_star2OffSprite, &_star3OffSprite};
  for (int k = 0; k < 3; ++k) {
    const bool isLit = k < lit;
    auto star = engine::Sprite::create(isLit ? litName : "LevelStarOff" + suffix);
    star->setRotation(kStarRotation[k]);
    (*(isLit ? on[k] : off[k]))[i] = place(star, g.starX0[k] + g.dx * column, g.starY0[k] - rowDrop);
  }
}

void LevelLayer::onExit() {
  engine::Layer::onExit();
  // actionBack hides the ad view itself before it moves; this call covers the ways to the level,
  // the help screen and the store.
  if (auto* root = rootViewController()) root->hideLevelSelectionAdView();
}

void LevelLayer::report(nlohmann::json& out) const {
  out["stage"] = world_;
  out["openLevels"] = _level;
  out["leaving"] = leaving_;
}

void LevelLayer::touchesEnded(const std::vector<engine::Touch*>& touches) {
  if (touches.empty() || leaving_) return;
  const engine::Touch& touch = *touches.front();
  // The later taps of a double tap are ignored.
  if (touch.getTapCount() > 1) return;
  // Tiles are placed in GL coordinates, so the touch must be converted from view coordinates
  // before the two are compared.
  const engine::Vec2 p = engine::Director::sharedDirector().convertToGL(touch.getLocationInView());
  for (int i = 0; i < kLevels; ++i) {
    const engine::Sprite* tile = _levelSprite[i];
    if (!tile) continue;
    const engine::Size size = tile->getContentSize();
    // The size is cut to whole units and the box is half open: a tile 80 wide centred at x = 78
    // takes 38 up to, but not including, 118. Two tiles that touch therefore never both claim a
    // point on their common edge.
    const float w = static_cast<float>(static_cast<int>(size.width));
    const float h = static_cast<float>(static_cast<int>(size.height));
    const engine::Vec2 c = tile->getPosition();
    const float left = c.x - w / 2, bottom = c.y - h / 2;
    // Locked tiles have a sprite too, so the test against _level is what keeps them from starting
    // a level.
    if (p.x >= left && p.x < left + w && p.y >= bottom && p.y < bottom + h && i < _level) {
      actionLevel(i + 1);
      return;
    }
  }
}

void LevelLayer::stopTakingInput() {
  leaving_ = true;
  setIsTouchEnabled(false);
}

void LevelLayer::actionLevel(int level) {
  if (leaving_) return;
  stopTakingInput();
  const bool firstGameDone = AppSettings::isEnterGame();
  Navigator::shared().chooseRun(world_, level);
  // Kept in a member because onActionPlay runs later, from the scheduler, and has no level passed
  // to it.
  nLevelIdx = level;
  if (firstGameDone) {
    Navigator::shared().addLoadingPicture(*this, {240, 160}, {512, 384}, 4);
    scheduleOnce(
        "onActionPlay", [this](float) { onActionPlay(); }, MenuScreen::kLoadingSeconds);
    return;
  }
  // Before the very first game the help screen comes first; it starts the level.
  Navigator::shared().go({.to = Navigator::Screen::Help, .onBuilt = [this, level] {
                            // HelpLayer reads these values only when it closes, so setting them as
                            // it is built is early enough. The callback reads world_ through this,
                            // so the layer must still be alive when it runs.
                            HelpLayer::setStage(world_, level);
                            services::Analytics::shared().logEvent("LevelChosen");
                          }});
}

void LevelLayer::onActionPlay() {
  Navigator::shared().go({.to = Navigator::Screen::Play, .run = {world_, nLevelIdx, world_, false}});
}

void LevelLayer::actionBack(engine::MenuItem*) {
  if (leaving_) return;
  stopTakingInput();
  if (auto* root = rootViewController()) root->hideLevelSelectionAdView();
  Navigator::shared().go({.to = Navigator::Screen::WorldSelection});
}

void LevelLayer::actionStore(engine::MenuItem*) {
  if (leaving_) return;
  stopTakingInput();
  services::Analytics::shared().logEvent("storePressed");
  Navigator::shared().go({.to = Navigator::Screen::Store});
}
