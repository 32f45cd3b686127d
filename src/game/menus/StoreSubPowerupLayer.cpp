/*
 * Sells rocket packs for coins: one table describes the packs, and the rest of the code runs on
 * its rows. init builds the boxes, buttons, coin icons and price labels from the table and asks
 * for updates, which rewrite the price texts while the tab is visible. A tap goes from its button
 * through an actionCollect method to collectPowerups with a tag, which is turned back into a table
 * row for the price and the rocket count. The layer holds raw pointers to its children, so
 * removeSceneCache must null the ones it takes away.
 */
#include "menus/StoreSubPowerupLayer.h"

#include <nlohmann/json.hpp>

#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
#include "kit/ResourceManager.h"
#include "menus/MenuScreen.h"
#include "platform/AlertView.h"
#include "platform/Log.h"
#include "services/Analytics.h"
#include "shell/AppDelegate.h"

namespace {
struct PackSpec {
  int rockets;
  // A function and not a stored number, so each read asks the settings for the price afresh.
  int (*price)();
  const char* box;
  // Positions come in phone and pad pairs; MenuScreen::pickPoint chooses one of the two.
  engine::Vec2 boxPhone, boxPad, buttonPhone, buttonPad, coinPhone, coinPad, pricePhone, pricePad;
};

// Tags 100..103 at index 0..3.
const PackSpec kPacks[StoreSubPowerupLayer::kPackCount] = {
    {1,
     &AppSettings::getNeedGoldForPowerupItem1,
     "BgBox1",
     {134, 287},
     {286, 687},
     {201, 179},
     {442, 438},
     {182, 218},
     {387, 523},
     {225, 215},
     {479, 516}},
    {5,
     &AppSettings::getNeedGoldForPowerupItem5,
     "BgBox2",
     {304, 287},
     {649, 687},
     {371, 180},
     {805, 438},
     {352, 218},
     {749, 523},
     {395, 215},
     {841, 516}},
    {10,
     &AppSettings::getNeedGoldForPowerupItem10,
     "BgBox3",
     {134, 145},
     {286, 348},
     {201, 39},
     {442, 101},
     {177, 76},
     {378, 183},
     {220, 73},
     {476, 176}},
    {25,
     &AppSettings::getNeedGoldForPowerupItem25,
     "BgBox4",
     {304, 145},
     {649, 348},
     {371, 39},
     {805, 101},
     {347, 76},
     {740, 183},
     {390, 73},
     {838, 176}},
};

// Turns a tag into its row: tag 102 gives index 2, the pack of 10, while 99 and 104 give null.
// Callers must test the result before using it.
const PackSpec* packOf(int tag) {
  const int index = tag - StoreSubPowerupLayer::kFirstTag;
  if (index < 0 || index >= StoreSubPowerupLayer::kPackCount) return nullptr;
  return &kPacks[index];
}

std::string picture(const std::string& stem) { return MenuScreen::pick(stem + ".png", stem + "-iPad.png"); }
}  // namespace

StoreSubPowerupLayer::StoreSubPowerupLayer() = default;

void StoreSubPowerupLayer::init() {
  initLoad();
  // The labels still read "11" after initLoad; the updates asked for here put the real prices in.
  scheduleUpdate();
}

void StoreSubPowerupLayer::initLoad() {
  // Same order as kPacks, so index i names both the row and the member it fills.
  engine::Sprite** boxes[kPackCount] = {&sprite1, &sprite5, &sprite10, &sprite25};
  for (int i = 0; i < kPackCount; ++i) {
    const PackSpec& p = kPacks[i];
    auto box = engine::Sprite::create(picture(p.box));
    box->setPosition(MenuScreen::pickPoint(p.boxPhone, p.boxPad));
    // Anchored at the top left corner, so the table's box points name that corner and not the
    // centre.
    box->setAnchorPoint({0, 1});
    *boxes[i] = box.get();
    addChild(box, 0);
  }

  GrowButton** buttons[kPackCount] = {&buyButton1, &buyButton2, &buyButton3, &buyButton4};
  // actions[i] must match kPacks[i]: it leads to tag kFirstTag + i, so a swap would charge for
  // another pack than the one drawn beside the button.
  const engine::MenuItem::Callback actions[kPackCount] = {
      [this](engine::MenuItem* s) { actionCollect1(s); }, [this](engine::MenuItem* s) { actionCollect5(s); },
      [this](engine::MenuItem* s) { actionCollect10(s); }, [this](engine::MenuItem* s) { actionCollect25(s); }};
  for (int i = 0; i < kPackCount; ++i) {
    auto button = GrowButton::buttonWithSprite(picture("btCollect_on"), picture("btCollect_off"), actions[i]);
    button->setPosition(MenuScreen::pickPoint(kPacks[i].buttonPhone, kPacks[i].buttonPad));
    *buttons[i] = button.get();
    addChild(button, 0);
  }

  for (int i = 0; i < kPackCount; ++i) {
    auto coin = engine::Sprite::create(picture("powerupCoin"));
    coinSprite[static_cast<size_t>(i)] = coin.get();
    addChild(coin, 0);
    coin->setPosition(MenuScreen::pickPoint(kPacks[i].coinPhone, kPacks[i].coinPad));
  }

  for (int i = 0; i < kPackCount; ++i) {
    auto label = engine::LabelTTF::create("11", "Sphericals", MenuScreen::pickValue(17.5f, 40));
    coinLabel[static_cast<size_t>(i)] = label.get();
    label->setColor(MenuScreen::kInkOnPale);
    addChild(label, 0);
    label->setPosition(MenuScreen::pickPoint(kPacks[i].pricePhone, kPacks[i].pricePad));
  }
}

void StoreSubPowerupLayer::report(nlohmann::json& out) const {
  nlohmann::json prices = nlohmann::json::array();
  // A null label still adds an empty string, so entry i is the price text of pack i.
  for (const engine::LabelTTF* label : coinLabel) prices.push_back(label ? label->getString() : std::string());
  out["prices"] = prices;
}

// --- prices ---

bool StoreSubPowerupLayer::isOnShow() const {
  // Walks from the tab up to the root; one hidden ancestor is enough to stop the price refresh.
  for (const engine::Node* n = this; n; n = n->getParent())
    if (!n->getVisible()) return false;
  return true;
}

void StoreSubPowerupLayer::update(float) {
  // Only what is drawn needs its text: a hidden tab renders no labels.
  if (isOnShow()) refreshPrices();
}

void StoreSubPowerupLayer::refreshPrices() {
  for (int i = 0; i < kPackCount; ++i) {
    engine::LabelTTF* label = coinLabel[static_cast<size_t>(i)];
    const int price = kPacks[i].price();
    const std::string text = price == AppSettings::kUnknownPrice ? "--" : std::to_string(price);
    // The text is compared first because this runs on each update: an unchanged price leaves the
    // label alone.
    if (label && label->getString() != text) label->setString(text);
  }
}

int StoreSubPowerupLayer::getNeedGoldCount(int tag) const {
  const PackSpec* pack = packOf(tag);
  // The 0 for an unknown tag would read as a free pack, which is why collectPowerups checks the
  // tag before asking.
  return pack ? pack->price() : 0;
}

int StoreSubPowerupLayer::getCollectPowerup(int tag) const {
  const PackSpec* pack = packOf(tag);
  return pack ? pack->rockets : 0;
}

// --- buying ---

void StoreSubPowerupLayer::actionCollect1(engine::MenuItem*) { collectPowerups(kFirstTag); }
void StoreSubPowerupLayer::actionCollect5(engine::MenuItem*) { collectPowerups(kFirstTag + 1); }
void StoreSubPowerupLayer::actionCollect10(engine::MenuItem*) { collectPowerups(kFirstTag + 2); }
void StoreSubPowerupLayer::actionCollect25(engine::MenuItem*) { collectPowerups(kFirstTag + 3); }

void StoreSubPowerupLayer::collectPowerups(int tag) {
  if (!packOf(tag)) {
    platform::logError("store: no rocket pack with tag " + std::to_string(tag));
    return;
  }
  const int price = getNeedGoldCount(tag);
  const int wallet = AppSettings::getMyQC();
  const int rockets = getCollectPowerup(tag);
  // Tested before the wallet, because kUnknownPrice is a marker and not an amount that can be
  // compared with coins.
  if (price == AppSettings::kUnknownPrice) {
    platform::logError("store: the pack of " + std::to_string(rockets) +
                       " rockets has no price in the settings defaults; purchase refused");
    return;
  }
  auto& analytics = services::Analytics::shared();
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  // A wallet equal to the price is enough: 500 coins buy a pack that costs 500.
  if (price > wallet) {
    analytics.logEvent("notEnoughForRocket" + std::to_string(tag));
    const std::string message = app ? app->getLocalizeString2("notenoughforpowerup") : "notenoughforpowerup";
    platform::AlertView::create("", message, "OK")->show();
    return;
  }
  // Rockets and price land together; a refused write (a corrupt price) gives nothing.
  if (!AppSettings::buyWithCoins(price, [rockets] { AppSettings::addPowerups(rockets); })) return;
  // Reached only when the write went through, so a refused purchase neither earns the achievement
  // nor logs a sale.
  if (tag == kFirstTag + 3 && app) app->submitAchievement(kPackOf25Achievement, 100.0);
  analytics.logEvent("purchasedRocket" + std::to_string(tag));
}

void StoreSubPowerupLayer::setTouchState(bool flag) {
  // The null test lets this be called while a button has not been made.
  for (GrowButton* button : {buyButton1, buyButton2, buyButton3, buyButton4})
    if (button) button->setIsTouchEnabled(flag);
}

void StoreSubPowerupLayer::removeSceneCache() {
  // Buttons and price labels stay on the tab, so refreshPrices can go on using coinLabel
  // afterwards.
  auto& resources = ResourceManager::sharedResourceManager();
  // The sprites leave the tab: forget them so nothing reaches a freed node.
  for (engine::Sprite** box : {&sprite1, &sprite5, &sprite10, &sprite25}) {
    resources.removeSprite(*box);
    *box = nullptr;
  }
  for (engine::Sprite*& coin : coinSprite) {
    resources.removeSprite(coin);
    coin = nullptr;
  }
}
