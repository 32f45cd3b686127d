/*
 * Builds the title screen's nodes and answers its buttons, its tournament notification and its
 * timed bonus. init() makes the children in order and ends with the bonus timer, which needs the
 * gift items and the label to exist. Handlers that change the screen set leaving_ and hand a
 * request to the Navigator; the other button handlers only check leaving_, so a tap after that
 * request does nothing. The bonus state lives in the global g_nBonusTimeSec: a half-second refresh
 * turns it into the gift's look and the label's text, and collecting the bonus sets it back to the
 * full interval.
 */
#include "menus/TitleLayer.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/ActionColor.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
#include "kit/SoundManager.h"
#include "menus/MenuScreen.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/BuildConfig.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UrlOpener.h"
#include "services/Analytics.h"
#include "services/InterstitialAds.h"
#include "shell/AppDelegate.h"
#include "shell/GameCenterManager.h"
#include "shell/Globals.h"
#include "shell/Navigator.h"

namespace {
// Adding and removing the observer must use the same name, so both take it from here.
constexpr const char* kTournamentStarted = "START_TOURNAMENT";

// The delegate's own ads object wins; the shared one serves when there is no delegate or it holds
// none.
services::InterstitialAds& interstitials() {
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  return app && app->interstitialAds ? *app->interstitialAds : services::InterstitialAds::shared();
}

void hideRewardsButton() {
  if (AppDelegate* app = AppDelegate::sharedAppDelegate()) app->hideRewardsButton();
}

void logEvent(const std::string& name) { services::Analytics::shared().logEvent(name); }

// One of the two volumes: silent goes to half, anything else to silent.
float toggledVolume(float volume) { return volume == 0.0f ? 0.5f : 0.0f; }

// The title's buttons, in the order init() makes them.
struct ButtonArt {
  const char* normal;
  const char* normalPad;
  const char* selected;
  const char* selectedPad;
  engine::Vec2 phone, pad;
};
// Row i is paired with entry i of the buttons table in init(). Moving a row here without moving
// its partner there puts the right picture on the wrong action.
constexpr ButtonArt kButtonArt[] = {
    {"titleBtPlay_on.png",
     "titleBtPlay_on-iPad.png",
     "titleBtPlay_on.png",
     "titleBtPlay_on-iPad.png",
     {240, 173},
     {512, 378}},
    {"titleBtStore_on.png",
     "titleBtStore_on-iPad.png",
     "titleBtStore_off.png",
     "titleBtStore_off-iPad.png",
     {240, 125},
     {512, 268}},
    {"titleBtMulti_on.png",
     "titleBtMulti_on-iPad.png",
     "titleBtMulti_on.png",
     "titleBtMulti_off-iPad.png",
     {240, 75},
     {512, 153}},
    {"moregamesbutton_on.png",
     "moregamesbutton-iPad_on.png",
     "moregamesbutton_off.png",
     "moregamesbutton-iPad_off.png",
     {240, 25},
     {512, 48}},
    {"titleBtHelp_on.png",
     "titleBtHelp_on-iPad.png",
     "titleBtHelp_off.png",
     "titleBtHelp_off-iPad.png",
     {451, 20},
     {964, 46}},
    {"mute-big.png", "mute-big-iPad.png", "mute-big.png", "mute-big-iPad.png", {375, 20}, {798, 46}},
    {"titleBtFB_on.png", "titleBtFB_on-iPad.png", "titleBtFB_off.png", "titleBtFB_off-iPad.png", {70, 20}, {150, 46}},
    {"titleBtGC_on.png", "titleBtGC_on-iPad.png", "titleBtGC_off.png", "titleBtGC_off-iPad.png", {27, 20}, {58, 46}},
    {"titleBtArc_on.png",
     "titleBtArc_on-iPad.png",
     "titleBtArc_off.png",
     "titleBtArc_off-iPad.png",
     {413, 20},
     {882, 46}},
};
constexpr const char* kBackground[] = {"titleBG.jpg", "titleBG-iPad.jpg"};
constexpr const char* kCollectOn[] = {"ThemeCollect_on.png", "ThemeCollect_on-iPad.png"};
constexpr const char* kCollectOff[] = {"ThemeCollect_off.png", "ThemeCollect_off-iPad.png"};
// The pulse action and the countdown label's height both use this value, so a larger pulse also
// lifts the label.
constexpr float kCollectPulse = 1.3f;  // the live gift's largest scale
// Takes exactly two names, the phone's first and the pad's second.
std::string pick(const char* const (&names)[2]) { return MenuScreen::pick(names[0], names[1]); }
}  // namespace

// Gathers one background, two pictures for each of nine buttons and two gift pictures, 21 names,
// then drops repeats while keeping the order. With the phone names 18 remain, because the play,
// multi and mute rows each name one picture twice.
std::vector<std::string> TitleLayer::pictureFiles() {
  std::vector<std::string> files{pick(kBackground)};
  for (const ButtonArt& b : kButtonArt) {
    files.push_back(MenuScreen::pick(b.normal, b.normalPad));
    files.push_back(MenuScreen::pick(b.selected, b.selectedPad));
  }
  files.push_back(pick(kCollectOn));
  files.push_back(pick(kCollectOff));
  std::vector<std::string> once;
  for (auto& f : files)
    if (std::find(once.begin(), once.end(), f) == once.end()) once.push_back(std::move(f));
  return once;
}

TitleLayer::TitleLayer() = default;

// The observer's callback holds a bare pointer to this layer, so it has to be gone before the
// layer is, even if onExit() never ran.
TitleLayer::~TitleLayer() { stopObserving(); }

// Runs from both onExit() and the destructor; the flag makes the second call do nothing.
void TitleLayer::stopObserving() {
  if (!observing_) return;
  observing_ = false;
  platform::NotificationCenter::defaultCenter().removeObserver(this, kTournamentStarted);
}

void TitleLayer::init() {
  platform::NotificationCenter::defaultCenter().addObserver(
      this, kTournamentStarted, [this](const platform::Notification& n) { receiveTournamentStartedNotification(n); });
  observing_ = true;

  // The global outlives the layer, so a title built later in the session asks for neither the
  // sign-in nor the opening advertisement. It is set even when no sign-in could be asked for.
  if (!g_titleScreenOpenedThisSession) {
    AppDelegate* app = AppDelegate::sharedAppDelegate();
    // At start-up the delegate has no manager yet; it signs the player in itself.
    if (GameCenterManager::isGameCenterAvailable() && app && app->gameCenterManager) {
      app->gameCenterManager->authenticateLocalUser();
    }
    g_titleScreenOpenedThisSession = true;
    interstitials().showInterstitial("TitleOpenedOnce");
  }

  auto bg = engine::Sprite::create(pick(kBackground));
  bg->setPosition(MenuScreen::pickPoint({240, 160}, {512, 384}));
  // The member is a bare pointer; it stays good after the local shared pointer ends because the
  // sprite is handed to the layer as a child. The buttons, gift items and label work the same way.
  sprTitle = bg.get();
  addChild(bg, 0);

  // Each entry pairs the member to fill with the callback to run, in the order of kButtonArt. The
  // names mislead: btnMission starts play and btnPlay opens the store.
  const std::pair<GrowButton**, GrowButton::Callback> buttons[] = {
      {&btnMission, [this](engine::MenuItem* s) { actionMission(s); }},
      {&btnPlay, [this](engine::MenuItem* s) { actionStore(s); }},
      {&btnMulti, [this](engine::MenuItem*) { multiplayerAction(); }},
      {&btnMoreGames, [this](engine::MenuItem*) { moreGamesAction(); }},
      {&btnHelp, [this](engine::MenuItem* s) { actionHelp(s); }},
      {&btnMute, [this](engine::MenuItem* s) { actionMute(s); }},
      {&btnFaceBook, [this](engine::MenuItem* s) { actionFacebook(s); }},
      {&btnOnline, [this](engine::MenuItem* s) { actionOnline(s); }},
      {&btnAchievements, [this](engine::MenuItem* s) { actionAchievements(s); }},
  };
  // This catches a missing or extra entry, but not two entries in a different order.
  static_assert(std::size(buttons) == std::size(kButtonArt));
  for (size_t i = 0; i < std::size(kButtonArt); ++i) {
    const ButtonArt& b = kButtonArt[i];
    auto button = GrowButton::buttonWithSprite(MenuScreen::pick(b.normal, b.normalPad),
                                               MenuScreen::pick(b.selected, b.selectedPad), buttons[i].second);
    button->setPosition(MenuScreen::pickPoint(b.phone, b.pad));
    *buttons[i].first = button.get();
    addChild(button, 0);
  }

  const std::string on = pick(kCollectOn);
  const std::string off = pick(kCollectOff);
  // Two items share one spot and chooseBonusLook() shows one of them. The grey one uses the unlit
  // picture for both states, so pressing it changes nothing on screen. Its taps reach
  // onCollection() too, which turns them down while the countdown is above zero.
  auto collect = engine::MenuItemImage::create(on, off, [this](engine::MenuItem* s) { onCollection(s); });
  auto collectGray = engine::MenuItemImage::create(off, off, [this](engine::MenuItem* s) { onCollection(s); });
  const engine::Vec2 collectAt = MenuScreen::pickPoint({45, 60}, {95, 144});
  collect->setPosition(collectAt);
  collectGray->setPosition(collectAt);
  btnCollection = collect.get();
  btnCollection_gray = collectGray.get();
  auto collectMenu = engine::Menu::create({collect, collectGray});
  // With the menu at the origin, the items' positions are the layer's own coordinates, which the
  // label's placing below relies on.
  collectMenu->setPosition(0, 0);
  addChild(collectMenu, 0);

  // At start-up the music comes in just after the first frame, which its
  // decoding would hold back.
  platform::Application::shared().runAfterFirstFrame(
      [] { SoundManager::sharedSoundManager().playBackgroundMusic(MenuScreen::kMusicTrack); });
  // The rewards button belongs to the delegate and not to this layer, so it has to be hidden
  // explicitly when the title goes.
  if (AppDelegate* app = AppDelegate::sharedAppDelegate()) app->displayRewardsButton();

  auto label = engine::LabelTTF::create("", "Arial Rounded MT Bold", MenuScreen::pickValue(11, 22));
  label->setColor({0, 0, 0});
  // Just above the gift at the peak of its pulse, where its bow would cover
  // the countdown at the usual place (an empty text keeps its line's height).
  const engine::Vec2 at = MenuScreen::pickPoint({47, 80}, {101, 192});
  const float clear = collectAt.y + collect->getContentSize().height * kCollectPulse / 2 +
                      label->getContentSize().height / 2;
  label->setPosition(at.x, std::max(at.y, clear));
  bonusLabel = label.get();
  addChild(label, 0);

  // Comes last because the timer's callbacks use both gift items and the label without checking
  // them for null.
  startBonusTimer();
}

// Hiding the rewards button here also covers the ways out that don't hide it themselves, the
// options screen and a tournament run.
void TitleLayer::onExit() {
  hideRewardsButton();
  // A title that has left the screen starts no tournament run.
  stopObserving();
  engine::Layer::onExit();
}

// Can be called before init(), when the pointers are still null. The ready flag follows the gift's
// look as last refreshed, so it can trail the countdown by up to one refresh.
void TitleLayer::report(nlohmann::json& out) const {
  out["bonusLabel"] = bonusLabel ? bonusLabel->getString() : std::string();
  out["bonusReady"] = btnCollection && btnCollection->getVisible();
  out["leaving"] = leaving_;
}

// --- screen changes ---

void TitleLayer::actionMission(engine::MenuItem*) {
  if (leaving_) return;
  // Nothing sets this back to false: once a change is asked for, this layer stays closed to taps,
  // and coming back to the title takes a new layer.
  leaving_ = true;
  hideRewardsButton();
  // Clears the mark that startTournamentRun() sets, so an ordinary run after a tournament isn't
  // taken for one.
  if (AppDelegate* app = AppDelegate::sharedAppDelegate()) app->isInMultiplayer = false;
  logEvent("playPressed");
  // The callback captures this layer as a bare pointer, so the title must still exist when the new
  // screen has been built.
  Navigator::shared().go(
      {.to = Navigator::Screen::WorldSelection, .storedWorld = true, .onBuilt = [this] { removeSceneCache(); }});
}

void TitleLayer::actionStore(engine::MenuItem*) {
  if (leaving_) return;
  leaving_ = true;
  hideRewardsButton();
  logEvent("storePressed");
  // The delegate's mark is set in the callback and not at the tap.
  Navigator::shared().go({.to = Navigator::Screen::Store, .onBuilt = [this] {
                            removeSceneCache();
                            // The store's close comes back here.
                            if (AppDelegate* app = AppDelegate::sharedAppDelegate()) app->fFromTitleLayer = true;
                          }});
}

void TitleLayer::actionHelp(engine::MenuItem*) {
  if (leaving_) return;
  leaving_ = true;
  hideRewardsButton();
  logEvent("helpPressed");
  Navigator::shared().go({.to = Navigator::Screen::Help, .onBuilt = [this] {
                            if (AppDelegate* app = AppDelegate::sharedAppDelegate()) app->fFromTitleForHelp = true;
                            removeSceneCache();
                          }});
}

void TitleLayer::actionOptions(engine::MenuItem*) {
  if (leaving_) return;
  leaving_ = true;
  Navigator::shared().go({.to = Navigator::Screen::Options, .onBuilt = [this] { removeSceneCache(); }});
}

// The notification and playEndlessAction() lead to the same start, and tournamentStarted_ lets
// only the first of them through.
void TitleLayer::receiveTournamentStartedNotification(const platform::Notification&) { startTournamentRun(); }

void TitleLayer::playEndlessAction() { startTournamentRun(); }

void TitleLayer::startTournamentRun() {
  // The check is on tournamentStarted_ and not on leaving_, so a tournament can still start after
  // a button has asked for another screen. For the notification that ends at onExit(), which stops
  // the observing.
  if (tournamentStarted_) return;
  tournamentStarted_ = true;
  // Shuts the title's buttons while the change of screen is under way.
  leaving_ = true;
  if (AppDelegate* app = AppDelegate::sharedAppDelegate()) app->isInMultiplayer = true;
  // A tournament run is fixed at world 1, level 1, and is marked as multiplayer both here and in
  // the delegate.
  Navigator::shared().go({.to = Navigator::Screen::Play,
                          .run = {.world = 1, .level = 1, .gameType = 0, .multiplayer = true},
                          .fadeSeconds = Navigator::kTournamentFadeSeconds,
                          .purge = false});
}

// --- buttons that stay on the title ---

void TitleLayer::multiplayerAction() {
  // leaving_ is checked but not set: the title stays up and usable until the tournament start is
  // announced.
  if (leaving_) return;
  logEvent("multiplayerPressed");
  // A missing delegate is thrown as an error so that it takes the same path as a failing service:
  // logged, reported to analytics, and the title stays usable.
  try {
    AppDelegate* app = AppDelegate::sharedAppDelegate();
    if (!app) throw std::runtime_error("no application delegate");
    app->initTournamentService();
    app->startMultiplayer();
  } catch (const std::exception& e) {
    platform::logError(std::string("title: starting multiplayer failed: ") + e.what());
    services::Analytics::shared().logError("Error starting multiplayer", "Error starting multiplayer", e.what());
  }
}

void TitleLayer::moreGamesAction() {
  if (leaving_) return;
  logEvent("More games pressed");
  interstitials().showMoreApps();
}

void TitleLayer::actionFacebook(engine::MenuItem*) {
  if (leaving_) return;
  platform::UrlOpener::shared().openURL(platform::BuildConfig::shared().get(platform::config::kSocialPageUrl));
}

void TitleLayer::actionOnline(engine::MenuItem*) {
  if (leaving_) return;
  logEvent("GameCenterPressed");
  // Without a delegate the tap is still logged as an event, but nothing opens.
  if (AppDelegate* app = AppDelegate::sharedAppDelegate()) app->showLeaderboard();
}

void TitleLayer::actionAchievements(engine::MenuItem*) {
  if (leaving_) return;
  logEvent("achievementsPressed");
  if (AppDelegate* app = AppDelegate::sharedAppDelegate()) app->showAchievements();
}

void TitleLayer::actionMute(engine::MenuItem*) {
  if (leaving_) return;
  // The two volumes flip separately, so music at 0.5 with effects at 0 becomes music at 0 with
  // effects at 0.5. A volume of 0.8 goes to 0 and comes back as 0.5, since the old value isn't
  // kept. Each new value goes to the settings and to the running sound.
  auto& sound = SoundManager::sharedSoundManager();
  const float music = toggledVolume(sound.backgroundVolume());
  AppSettings::setBackgroundVolume(music);
  sound.setBackgroundVolume(music);
  const float effects = toggledVolume(sound.effectVolume());
  AppSettings::setEffectVolume(effects);
  sound.setEffectVolume(effects);
}

// --- timed bonus ---

void TitleLayer::chooseBonusLook() {
  // Zero or less means ready, the same limit onCollection() uses. The grey item is disabled as
  // well as hidden, so that only the lit one answers while the bonus is ready.
  const bool ready = g_nBonusTimeSec <= 0;
  btnCollection->setVisible(ready);
  btnCollection_gray->setIsEnabled(!ready);
  btnCollection_gray->setVisible(!ready);
}

void TitleLayer::startBonusTimer() {
  using namespace engine;
  // The scale and tint cycles each last two seconds, so the gift is brightest at its largest and
  // dimmest at its normal size.
  btnCollection->runAction(
      RepeatForever::create(Sequence::create({ScaleTo::create(1.0f, kCollectPulse), ScaleTo::create(1.0f, 1.0f)})));
  btnCollection->runAction(RepeatForever::create(
      Sequence::create({TintTo::create(1.0f, 255, 255, 255), TintTo::create(1.0f, 200, 200, 200)})));
  // Sets the right look at once; otherwise both items would show until the first refresh.
  chooseBonusLook();
  schedule(
      "onBonusTimer", [this](float dt) { onBonusTimer(dt); }, kBonusRefreshSeconds);
}

void TitleLayer::onBonusTimer(float) {
  chooseBonusLook();
  // A countdown below zero already counts as ready, but the label would show it: -5 would print as
  // 00:00:-5.
  if (g_nBonusTimeSec < 0) g_nBonusTimeSec = 0;
  dispBonusLabel();
}

void TitleLayer::dispBonusLabel() {
  // For example, 3725 seconds gives 01:02:05. Hours aren't wrapped into days, and the buffer has
  // room for the hours of the largest int.
  const int s = g_nBonusTimeSec;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
  bonusLabel->setString(text);
}

void TitleLayer::onCollection(engine::MenuItem*) {
  // Only a ready bonus is collected, once: a second tap before the next
  // refresh finds the countdown running again.
  if (g_nBonusTimeSec > 0 || leaving_) return;
  auto& sound = SoundManager::sharedSoundManager();
  sound.playEffect("buycoins.mp3", false);
  logEvent("XHourlyBonusCollected");
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  // Without a delegate the coins are still paid; only the notification and the delegate's flag are
  // left out.
  if (app) app->setLocalNotification();
  AppSettings::setBonusFirstType(true);
  AppSettings::addMyQC(kBonusCoins);
  sound.playEffect("UI_Buy_Coins.mp3", false);
  // Restarting the countdown is what makes the test at the top refuse the next tap.
  g_nBonusTimeSec = kBonusIntervalSec;
  if (app) app->m_fSound = false;
  // The grey look at once, not at the next 0.5 s refresh: a second tap in
  // between must find the bonus already taken.
  chooseBonusLook();
  dispBonusLabel();
  // The message is 66 characters long with 200 coins, well within the buffer; a longer text would
  // be cut off, not overrun.
  char message[128];
  std::snprintf(message, sizeof message, "You have just collected %d free coins!  Come back later for more!",
                kBonusCoins);
  platform::AlertView::create("Bonus collected", message, "OK")->show();
}
