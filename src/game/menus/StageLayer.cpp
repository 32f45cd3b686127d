/*
 * Runs the world selection screen around one number, g_stage, which the layers share and which
 * outlives each of them. init() builds the children, then setPropertyOfSprites() works out the
 * lock, price, wallet and main button from g_stage and the stored settings; it runs again after an
 * arrow or an unlock. The arrows change g_stage and slide the preview, unlocking spends coins, and
 * Play stores the world before level selection opens. Once leaving_ is set, the arrows, Play,
 * Unlock, Back and touches do nothing.
 */
#include "menus/StageLayer.h"

#include <nlohmann/json.hpp>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
#include "kit/SoundManager.h"
#include "menus/LevelLayer.h"
#include "menus/MenuScreen.h"
#include "platform/Log.h"
#include "services/Analytics.h"
#include "services/InterstitialAds.h"
#include "shell/AppDelegate.h"
#include "shell/Navigator.h"
#include "shell/RootViewController.h"

namespace {
int g_stage = 0;  // the world on show; 0 until one is loaded

constexpr float kAutoStartDelay = 0.7f;
constexpr float kPreviewSlideSeconds = 0.1f;
}  // namespace

const char* const StageLayer::szStageName[6] = {"worldSnow",     "worldDesert Wind", "worldBigCity",
                                                "worldQuimbles", "worldMagical",     "worldUnder"};

// The stored value is left as it was. Only g_stage gets the clamped world, so lookups by g_stage -
// 1 stay inside the table.
void StageLayer::getCurStage() {
  const int stored = AppSettings::getStage();
  if (!MenuScreen::isWorld(stored)) {
    platform::logError("world selection: stored current world " + std::to_string(stored) +
                       " is not a world; showing world " + std::to_string(MenuScreen::clampWorld(stored)));
  }
  g_stage = MenuScreen::clampWorld(stored);
}

int StageLayer::stage() { return g_stage; }

void StageLayer::resetForTest() { g_stage = 0; }

StageLayer::StageLayer() = default;

// g_stage must be a valid world here, since it indexes the table as g_stage - 1. World 3 gives
// "worldBigCity.png" on a phone and "worldBigCity-iPad.png" on a pad.
std::shared_ptr<engine::Sprite> StageLayer::makePreview() const {
  const std::string name = szStageName[g_stage - 1];
  auto preview = engine::Sprite::create(name + (MenuScreen::isPad() ? "-iPad.png" : ".png"));
  preview->setPosition(MenuScreen::pickPoint({240, 170}, {512, 384}));
  return preview;
}

void StageLayer::init() {
  // Reached with no world chosen (after a tournament run, say): show the
  // stored current world rather than index the tables with world 0.
  if (!MenuScreen::isWorld(g_stage)) getCurStage();

  AppDelegate* app = AppDelegate::sharedAppDelegate();
  // Paired with the hide call in onExit(). Both ends skip the ad view when there is no delegate or
  // view controller.
  if (app && app->viewController) app->viewController->loadWorldSelectionAdView();
  (app && app->interstitialAds ? *app->interstitialAds : services::InterstitialAds::shared())
      .showInterstitial("WorldSelection");
  setIsTouchEnabled(true);
  SoundManager::sharedSoundManager().playBackgroundMusic(MenuScreen::kMusicTrack);

  const bool pad = MenuScreen::isPad();
  // The local shared_ptr ends with the lambda. The raw pointer it returns stays usable because the
  // node tree holds the child.
  auto sprite = [&](const char* phone, const char* padName, engine::Vec2 at, engine::Vec2 atPad, int z) {
    auto s = engine::Sprite::create(pad ? padName : phone);
    s->setPosition(pad ? atPad : at);
    addChild(s, z);
    return s.get();
  };
  auto button = [&](const char* on, const char* off, const char* onPad, const char* offPad, engine::Vec2 at,
                    engine::Vec2 atPad, GrowButton::Callback action) {
    auto b = GrowButton::buttonWithSprite(pad ? onPad : on, pad ? offPad : off, std::move(action));
    b->setPosition(pad ? atPad : at);
    addChild(b, 2);
    return b.get();
  };

  backSprite = sprite("worldBg.jpg", "worldBg-iPad.jpg", {240, 160}, {512, 384}, 0);
  auto preview = makePreview();
  sprViewLevel = preview.get();
  addChild(preview, 1);
  sprLock = sprite("lock.png", "lock-hd.png", {240, 160}, {512, 384}, 3);
  // Play and Unlock lie on the same spot, so setPropertyOfSprites() must show at most one of them.
  playMenu = button("worldBtPlay_on.png", "worldBtPlay_off.png", "worldBtPlay_on-iPad.png", "worldBtPlay_off-iPad.png",
                    {240, 28}, {512, 58}, [this](engine::MenuItem* s) { actionPlay(s); });
  unlockMenu = button("btUnlock_on.png", "btUnlock_off.png", "btUnlock_on-iPad.png", "btUnlock_off-iPad.png", {240, 28},
                      {512, 58}, [this](engine::MenuItem* s) { actionUnLock(s); });
  button("worldBtLeft_on.png", "worldBtLeft_off.png", "worldBtLeft_on-iPad.png", "worldBtLeft_off-iPad.png", {68, 161},
         {147, 384}, [this](engine::MenuItem* s) { actionArrowLeft(s); });
  button("worldBtRight_on.png", "worldBtRight_off.png", "worldBtRight_on-iPad.png", "worldBtRight_off-iPad.png",
         {412, 161}, {880, 384}, [this](engine::MenuItem* s) { actionArrowRight(s); });
  ballaceCoin = sprite("worldCoin.png", "worldCoin-iPad.png", {364, 290}, {720, 694}, 4);
  unlockCoin = sprite("worldCoin.png", "worldCoin-iPad.png", {212, 244}, {451, 584}, 4);
  button("worldBtArrow_on.png", "worldBtArrow_off.png", "worldBtArrow_on-iPad.png", "worldBtArrow_off-iPad.png",
         {43, 290}, {92, 694}, [this](engine::MenuItem* s) { actionBack(s); });

  auto wallet = engine::LabelTTF::create("11", engine::Size{}, engine::TextAlignment::Left, "Sphericals",
                                         MenuScreen::pickValue(21.5f, 50));
  // Hung from its top-left corner, so a longer amount grows to the right, away from the coin
  // picture.
  wallet->setAnchorPoint({0, 1});
  wallet->setPosition(MenuScreen::pickPoint({388, 299}, {770, 708}));
  labelMyQC = wallet.get();
  addChild(wallet, 4);
  auto cost = engine::LabelTTF::create("11", "Sphericals", MenuScreen::pickValue(17.5f, 40));
  cost->setPosition(MenuScreen::pickPoint({267, 241}, {570, 576}));
  cost->setColor(MenuScreen::kInkOnPale);  // on the preview's price plate
  labelUnlockByGold = cost.get();
  addChild(cost, 4);

  // Replaces the "11" placeholders and picks the button to show. It uses the child pointers
  // without checking them, so it has to come after all of them are set.
  setPropertyOfSprites();
  scheduleUpdate();
}

void StageLayer::onExit() {
  engine::Layer::onExit();
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  if (app && app->viewController) app->viewController->hideWorldSelectionAdView();
}

// The child pointers are tested, so a report taken before init() gives empty texts and locked =
// false.
void StageLayer::report(nlohmann::json& out) const {
  out["stage"] = g_stage;
  out["locked"] = sprLock && sprLock->getVisible();
  out["wallet"] = labelMyQC ? labelMyQC->getString() : std::string();
  out["cost"] = labelUnlockByGold ? labelUnlockByGold->getString() : std::string();
  out["leaving"] = leaving_;
}

void StageLayer::setPropertyOfSprites() {
  // The price text is blank for a cost of 0, and Unlock needs both a lock and a cost above 0. A
  // locked world costing 500, say, shows the lock, the coin, "500" and Unlock; once it is open
  // these four are hidden and Play appears.
  const int cost = AppSettings::getQuimblGoldForStage(g_stage);
  labelUnlockByGold->setString(cost == 0 ? std::string() : std::to_string(cost));
  labelMyQC->setString(std::to_string(AppSettings::getMyQC()));
  const bool locked = AppSettings::getLockForStage(g_stage);
  sprLock->setVisible(locked);
  playMenu->setVisible(!locked);
  unlockMenu->setVisible(locked && cost > 0);
  labelUnlockByGold->setVisible(locked);
  unlockCoin->setVisible(locked);
  labelMyQC->setVisible(true);
  ballaceCoin->setVisible(true);
}

void StageLayer::actionArrowLeft(engine::MenuItem*) {
  if (leaving_) return;
  // From world 1 the step gives 0, which wraps to kLastWorld; from world 4 it simply gives 3.
  g_stage = g_stage - 1 <= 0 ? MenuScreen::kLastWorld : g_stage - 1;
  animateStagePreview();
}

void StageLayer::actionArrowRight(engine::MenuItem*) {
  if (leaving_) return;
  // One step past kLastWorld starts again at kFirstWorld, so g_stage stays a valid world after
  // either arrow.
  g_stage = g_stage + 1 > MenuScreen::kLastWorld ? MenuScreen::kFirstWorld : g_stage + 1;
  animateStagePreview();
}

// changePreviewSprite() reads g_stage when the slide ends, not when it starts, so quick taps on
// the arrows end on the world chosen last.
void StageLayer::animateStagePreview() {
  using namespace engine;
  // The old preview slides off; the new world's preview takes its place.
  sprViewLevel->runAction(Sequence::create(
      {EaseBackInOut::create(MoveTo::create(kPreviewSlideSeconds, MenuScreen::pickPoint({0, 170}, {0, 340}))),
       CallFunc::create([this] { changePreviewSprite(); })}));
  // Runs at once, so the lock, price and buttons already describe the new world while the old
  // picture is still moving.
  setPropertyOfSprites();
}

void StageLayer::changePreviewSprite() {
  // sprViewLevel is pointed at the new child right after the old one is removed, so the next arrow
  // tap slides the picture that is really on show.
  if (sprViewLevel) removeChild(sprViewLevel, true);
  auto preview = makePreview();
  sprViewLevel = preview.get();
  addChild(preview, 1);
}

void StageLayer::actionUnLock(engine::MenuItem*) {
  if (leaving_) return;
  // Held in a local so that the price, the log entry and the purchase callback all refer to the
  // same world.
  const int world = g_stage;
  const int cost = AppSettings::getQuimblGoldForStage(world);
  // A wallet equal to the cost is enough. With less, the tap has no effect.
  if (AppSettings::getMyQC() < cost) return;
  services::Analytics::shared().logEvent("Unlocked world " + std::to_string(world));
  // Wallet, lock and current world land in one transaction.
  const bool bought = AppSettings::buyWithCoins(cost, [world] {
    AppSettings::setStage(world);
    AppSettings::setLockForStage(world, false);
  });
  if (!bought) platform::logError("world selection: unlocking world " + std::to_string(world) + " failed");
  // Called whether or not the purchase went through, so the screen shows what the settings now
  // hold.
  setPropertyOfSprites();
}

// Nothing in this class sets leaving_ back to false, so a layer that has begun to leave stays
// closed to input.
void StageLayer::stopTakingInput() {
  leaving_ = true;
  setIsTouchEnabled(false);
}

void StageLayer::actionPlay(engine::MenuItem*) {
  if (leaving_) return;
  stopTakingInput();
  Navigator::shared().addLoadingPicture(*this, {240, 200}, {512, 480}, 4);
  // The wait gives the loading picture added above some time on screen before the next screen is
  // built.
  scheduleOnce(
      "onActionPlay", [this](float) { onActionPlay(); }, MenuScreen::kLoadingSeconds);
}

// LevelLayer gets its world and the settings are written before go(), so both are in place when
// level selection opens.
void StageLayer::onActionPlay() {
  const int world = g_stage;
  services::Analytics::shared().logEvent("World " + std::to_string(world) + " Pressed");
  LevelLayer::setStage(world);
  AppSettings::setStage(world);
  loadStageInformation(world);
  Navigator::shared().go({.to = Navigator::Screen::LevelSelection});
}

void StageLayer::actionBack(engine::MenuItem*) {
  if (leaving_) return;
  stopTakingInput();
  services::Analytics::shared().logEvent("World Selection-back pressed");
  Navigator::shared().go({.to = Navigator::Screen::Title});
}

void StageLayer::actionTest(engine::MenuItem*) {
  AppSettings::addMyQC(1000);
  // The wallet text is all that needs refreshing, because the lock and the buttons do not depend
  // on the balance.
  labelMyQC->setString(std::to_string(AppSettings::getMyQC()));
}

void StageLayer::touchesEnded(const std::vector<engine::Touch*>& touches) {
  if (touches.empty() || leaving_) return;
  const engine::Touch& touch = *touches.front();
  // Drops the second tap of a double tap, so the tap that unlocks a world is not followed at once
  // by one that plays it.
  if (touch.getTapCount() > 1) return;
  // The preview's spot, in the view's own coordinates (origin top-left).
  const engine::Vec2 p = touch.getLocationInView();
  const engine::Rect r = MenuScreen::isPad() ? engine::Rect{{330, 128}, {403, 420}}
                                             : engine::Rect{{155, 60}, {168, 175}};
  // The left and top edges count, the right and bottom ones do not. On a phone x runs from 155 to
  // just under 323 (155 + 168) and y from 60 to just under 235 (60 + 175).
  const bool inside = p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y &&
                      p.y < r.origin.y + r.size.height;
  if (!inside) return;
  // A tap on the preview acts like the button below it. The null sender is fine because neither
  // handler reads it.
  if (AppSettings::getLockForStage(g_stage)) actionUnLock(nullptr);
  else actionPlay(nullptr);
}

// The flag is cleared before anything else, so this per-frame call schedules the automatic start
// once. Touches are off during the 0.7 second wait, and actionPlay() still tests leaving_, so a
// Back press that came first wins.
void StageLayer::update(float) {
  if (!shouldStartAutomatically) return;
  shouldStartAutomatically = false;
  setIsTouchEnabled(false);
  scheduleOnce(
      "autoPlay", [this](float) { actionPlay(nullptr); }, kAutoStartDelay);
}
