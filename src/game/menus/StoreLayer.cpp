/*
 * Builds the store screen on first entry, then acts as a frame round three sub-layers that all
 * exist at once and are switched by visibility and touch state, not rebuilt. A tab button leads to
 * showTab(), which switches the sub-layers and ends in selectSideState() for the side picture, the
 * button faces and the delegate's nSelectIdx. A scheduled tick compares the wallet with
 * m_nTmpScore and replaces the wallet label when the amount has changed. Closing asks the
 * Navigator for the next screen and finishes its clean-up in the onBuilt callback.
 */
#include "menus/StoreLayer.h"

#include <nlohmann/json.hpp>

#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
#include "kit/SoundManager.h"
#include "menus/MenuScreen.h"
#include "menus/StoreSubAvatarLayer.h"
#include "menus/StoreSubPowerupLayer.h"
#include "menus/StoreSubUpgradeLayer.h"
#include "menus/TitleLayer.h"
#include "platform/Log.h"
#include "services/InterstitialAds.h"
#include "shell/AppDelegate.h"
#include "shell/Navigator.h"

namespace {
constexpr const char* kFont = "Sphericals";
constexpr const char* kPlaceholder = "11";

// The delegate's own instance comes first; without a delegate, or when it holds none, the shared
// one is used.
services::InterstitialAds& interstitials() {
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  return app && app->interstitialAds ? *app->interstitialAds : services::InterstitialAds::shared();
}

// A wallet of 99999 still gets the larger size and 100000 the smaller: 17.5 against 14 on a phone,
// 40 against 32 on a pad.
float readoutSize(int wallet) {
  return wallet < StoreLayer::kBigWallet ? MenuScreen::pickValue(17.5f, 40) : MenuScreen::pickValue(14, 32);
}

std::shared_ptr<engine::Sprite> topLeftPicture(const std::string& file, engine::Vec2 at) {
  auto sprite = engine::Sprite::create(file);
  // Anchor (0, 1) makes the given point the picture's top-left corner, so pictures of different
  // sizes line up along the top.
  sprite->setAnchorPoint({0, 1});
  sprite->setPosition(at);
  return sprite;
}

std::shared_ptr<engine::MenuItemToggle> tabButton(const std::string& name, engine::Vec2 phone, engine::Vec2 pad,
                                                  engine::MenuItem::Callback action) {
  const std::string on = MenuScreen::pick(name + "_on.png", name + "_on-iPad.png");
  const std::string off = MenuScreen::pick(name + "_off.png", name + "_off-iPad.png");
  // Index 0 is the "_on" picture and index 1 the "_off" picture, an order selectSideState() relies
  // on. Each file fills both picture slots of its item, so pressing a button does not change its
  // look by itself.
  auto toggle = engine::MenuItemToggle::create(
      {engine::MenuItemImage::create(on, on), engine::MenuItemImage::create(off, off)}, std::move(action));
  toggle->setAnchorPoint({0, 1});
  toggle->setPosition(MenuScreen::pickPoint(phone, pad));
  return toggle;
}
}  // namespace

StoreLayer::StoreLayer() = default;

StoreLayer::~StoreLayer() = default;

void StoreLayer::onEnter() {
  engine::Layer::onEnter();
  // Built on the first entry only: a second entry must not stack a second screen.
  if (built_) return;
  built_ = true;
  build();
}

void StoreLayer::build() {
  m_nTmpScore = kNoWallet;
  SoundManager::sharedSoundManager().playBackgroundMusic(MenuScreen::kMusicTrack);
  const engine::Vec2 centre = MenuScreen::pickPoint({240, 160}, {512, 384});

  auto bg = engine::Sprite::create(MenuScreen::pick("BgMain.png", "BgMain-iPad.jpg"));
  bg->setPosition(centre);
  sprTitle = bg.get();
  addChild(bg, 0);

  auto box = engine::Sprite::create(MenuScreen::pick("BgBox.png", "BgBox-iPad.png"));
  box->setPosition(centre);
  boxSprite = box.get();
  addChild(box, 0);

  // The files count from 1 and the tabs from 0: BgSide1 belongs to the avatar tab and BgSide3 to
  // the power-ups. All of them lie on the same spot, so selectSideState() has to hide all but one.
  for (int n = 1; n <= kTabCount; ++n) {
    const std::string number = std::to_string(n);
    auto side = topLeftPicture(MenuScreen::pick("BgSide" + number + ".png", "BgSide" + number + "-iPad.png"),
                               MenuScreen::pickPoint({11, 313}, {23, 751}));
    bgSideSprite[static_cast<size_t>(n - 1)] = side.get();
    addChild(side, 0);
  }

  auto wallet = engine::LabelTTF::create(kPlaceholder, engine::Size{}, engine::TextAlignment::Left, kFont,
                                         MenuScreen::pickValue(17.5f, 40));
  wallet->setAnchorPoint({0, 1});
  wallet->setPosition(MenuScreen::pickPoint({70, 290}, {96, 725}));
  labelMyQC = wallet.get();
  addChild(wallet, 0);

  auto coin = topLeftPicture(MenuScreen::pick("smallCoin.png", "smallCoin-iPad.png"),
                             MenuScreen::pickPoint({13, 309}, {23, 741}));
  sprCoin = coin.get();
  addChild(coin, 0);

  auto avatarButton = tabButton("btAvatar", {35, 272}, {57, 661},
                                [this](engine::MenuItem* s) { actionShowSelAvatar(s); });
  auto upgradeButton = tabButton("btUpGrades", {35, 206}, {57, 499},
                                 [this](engine::MenuItem* s) { actionShowSelUpgrade(s); });
  auto powerupButton = tabButton("btPowerUps", {35, 140}, {57, 340},
                                 [this](engine::MenuItem* s) { actionShowSelPowerup(s); });
  // Raw pointers are kept so that selectSideState() can set the indexes; the menu created below
  // holds the toggles themselves.
  btnAvator = avatarButton.get();
  btnUpgrade = upgradeButton.get();
  btnPowerup = powerupButton.get();
  auto tabs = engine::Menu::create({avatarButton, upgradeButton, powerupButton});
  tabs->setPosition(0, 0);
  addChild(tabs, 0);

  auto close = GrowButton::buttonWithSprite(MenuScreen::pick("btClose_on.png", "btClose_on-iPad.png"),
                                            MenuScreen::pick("btClose_off.png", "btClose_off-iPad.png"),
                                            [this](engine::MenuItem* s) { actionBack(s); });
  close->setPosition(MenuScreen::pickPoint({456, 297}, {980, 720}));
  btnTabExit = close.get();
  addChild(close, 0);

  auto avatar = StoreSubAvatarLayer::node();
  subAvatarLayer = avatar.get();
  addChild(avatar, 0);
  avatar->setIsTouchEnabled(true);

  auto upgrade = StoreSubUpgradeLayer::node();
  subUpgradeLayer = upgrade.get();
  addChild(upgrade, 0);
  // These two tabs are hidden and closed to touches from the start, leaving the avatar tab as the
  // one that answers.
  upgrade->setVisible(false);
  upgrade->setTouchState(false);

  auto powerup = StoreSubPowerupLayer::node();
  subPowerupLayer = powerup.get();
  addChild(powerup, 0);
  powerup->setVisible(false);
  powerup->setTouchState(false);

  auto rockets = engine::LabelTTF::create(kPlaceholder, kFont, MenuScreen::pickValue(17.5f, 40));
  rockets->setPosition(MenuScreen::pickPoint({153, 290}, {335, 700}));
  rockets->setColor(MenuScreen::kInkOnPale);
  labelMyPowerup = rockets.get();
  addChild(rockets, 0);

  auto rocket = engine::Sprite::create(MenuScreen::pick("rocket.png", "rocket-iPad.png"));
  rocket->setPosition(MenuScreen::pickPoint({126, 295}, {270, 710}));
  rocket->setScale(MenuScreen::pickValue(0.45f, 0.7f));
  sprPowerup = rocket.get();
  addChild(rocket, 0);

  selectSideState(kTabAvatar);
  // Comes after the rocket picture and label are made, because showTab() switches both of them.
  actionShowSelAvatar(nullptr);
  schedule("onSearchCoinFontSize", [this](float dt) { onSearchCoinFontSize(dt); });
  refreshReadouts();  // the placeholder texts are never drawn
}

void StoreLayer::report(nlohmann::json& out) const {
  out["tab"] = tab_;
  out["wallet"] = labelMyQC ? labelMyQC->getString() : std::string();
  out["rockets"] = labelMyPowerup ? labelMyPowerup->getString() : std::string();
  out["leaving"] = leaving_;
}

// --- tabs ---

void StoreLayer::showTab(int tab) {
  if (!subAvatarLayer || !subUpgradeLayer || !subPowerupLayer) return;  // not built yet
  // Visibility and touch state are set from the same test, so a hidden tab's buttons do not answer
  // in place of those on show.
  subAvatarLayer->setVisible(tab == kTabAvatar);
  subUpgradeLayer->setVisible(tab == kTabUpgrade);
  subPowerupLayer->setVisible(tab == kTabPowerup);
  subAvatarLayer->setTouchState(tab == kTabAvatar);
  subUpgradeLayer->setTouchState(tab == kTabUpgrade);
  subPowerupLayer->setTouchState(tab == kTabPowerup);
  // The rocket picture and count are children of this frame, not of the power-up sub-layer, so
  // hiding that sub-layer would not hide them.
  sprPowerup->setVisible(tab == kTabPowerup);
  labelMyPowerup->setVisible(tab == kTabPowerup);
  selectSideState(tab);
}

void StoreLayer::actionShowSelAvatar(engine::MenuItem*) { showTab(kTabAvatar); }
void StoreLayer::actionShowSelUpgrade(engine::MenuItem*) { showTab(kTabUpgrade); }
void StoreLayer::actionShowSelPowerup(engine::MenuItem*) { showTab(kTabPowerup); }

void StoreLayer::selectSideState(int tab) {
  if (tab < kTabAvatar || tab >= kTabCount) {
    platform::logError("store: no tab " + std::to_string(tab) + "; showing the avatar tab");
    tab = kTabAvatar;
  }
  // From here on tab is 0, 1 or 2 and can be used as an index. kTabCount, which is 3, was turned
  // away above.
  tab_ = tab;
  // StoreSubAvatarLayer::touchesBegan() reads this index and ignores touches unless it is 0, so it
  // must follow every change of tab.
  if (AppDelegate* app = AppDelegate::sharedAppDelegate()) app->nSelectIdx = tab;
  for (engine::Sprite* side : bgSideSprite)
    if (side) side->setVisible(false);
  if (engine::Sprite* side = bgSideSprite[static_cast<size_t>(tab)]) side->setVisible(true);
  // A tapped toggle has already stepped its own index; the tab on show always ends at "_off".
  engine::MenuItemToggle* buttons[kTabCount] = {btnAvator, btnUpgrade, btnPowerup};
  // Every button is set, not just the tapped one: for tab 1 the indexes end as 0, 1, 0.
  for (int t = 0; t < kTabCount; ++t)
    if (buttons[t]) buttons[t]->setSelectedIndex(t == tab ? 1 : 0);
}

// --- read-outs ---

void StoreLayer::onSearchCoinFontSize(float) {
  const int wallet = AppSettings::getMyQC();
  // The font size is chosen when the label is created, so a changed amount gets a new label and
  // not just a new text. Going from 99990 to 100010 coins on a phone takes the size from 17.5 to
  // 14.
  if (wallet != m_nTmpScore) {
    m_nTmpScore = wallet;
    // The old label has to go before its pointer is overwritten, or the two amounts would be drawn
    // together.
    if (labelMyQC) removeChild(labelMyQC, true);
    auto label = engine::LabelTTF::create(kPlaceholder, engine::Size{}, engine::TextAlignment::Left, kFont,
                                          readoutSize(wallet));
    label->setAnchorPoint({0, 1});
    // This is the place that counts while the store is open. On a phone the (70, 290) set in
    // build() lasts only until the first tick; on a pad the two places are the same.
    label->setPosition(MenuScreen::pickPoint({45, 302}, {96, 725}));
    labelMyQC = label.get();
    addChild(label, 0);
  }
  // Needed even when the wallet is unchanged, since the rocket count can change alone. It also
  // replaces the placeholder in a label just rebuilt.
  refreshReadouts();
}

void StoreLayer::refreshReadouts() {
  // Texts are drawn into textures: set them only when they change.
  auto setText = [](engine::LabelTTF* label, int value) {
    const std::string text = std::to_string(value);
    if (label && label->getString() != text) label->setString(text);
  };
  setText(labelMyQC, AppSettings::getMyQC());
  setText(labelMyPowerup, AppSettings::getPowerups());
}

// --- closing ---

void StoreLayer::actionBack(engine::MenuItem*) {
  // The first press wins, so a second one cannot ask the Navigator for another screen.
  if (leaving_) return;
  leaving_ = true;
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  // Read once and captured, so the destination and the advert below agree although the callback
  // clears the flag.
  const bool toTitle = app && app->fFromTitleLayer;
  Navigator::shared().go(
      {.to = toTitle ? Navigator::Screen::Title : Navigator::Screen::LevelSelection, .onBuilt = [this, app, toTitle] {
         // Only the way back to the title asks for an advert; the way to level selection does not.
         if (toTitle) interstitials().showInterstitial("ExitedFromStore");
         removeSceneCache();
         // Cleared on both paths, so a later visit counts as coming from the title only if the
         // flag is set again.
         if (app) app->fFromTitleLayer = false;
       }});
}
