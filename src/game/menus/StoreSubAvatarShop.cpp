// The avatar tab's buying and equipping: the buy and equip buttons, the tap
// on the preview, and clearing every accessory.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "kit/GrowButton.h"
#include "engine/Touch.h"
#include "kit/AppSettings.h"
#include "kit/SoundManager.h"
#include "menus/AvatarCatalogue.h"
#include "menus/StoreSubAvatarLayer.h"
#include "platform/AlertView.h"
#include "platform/Log.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"
#include "services/Analytics.h"
#include "shell/AppDelegate.h"

namespace {
constexpr const char* kBuySound = "UI_Buy_Items.mp3";

// Several worn-state writes land together, so a stop between them never
// leaves a category worn with an item the player has not chosen.
void writeTogether(const std::function<void()>& writes) {
  platform::UserDefaults::standardUserDefaults().transaction(writes);
}
}  // namespace

void StoreSubAvatarLayer::showShortOfCoinsAlert() {
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  const std::string message = app ? app->getLocalizeString2("notenough")
                                  : platform::StringTable::shared().localizedString("notenough", "English", "");
  platform::AlertView::create("", message, "OK")->show();
}

void StoreSubAvatarLayer::actionBuy(engine::MenuItem*) {
  const int category = openCategory();
  const AvatarCatalogue::Entry& e = AvatarCatalogue::entry(category);
  const int item = itemOnShow(category);
  const int price = AvatarCatalogue::price(category, item);
  // Wallet, ownership and the worn item are one transaction: a purchase is
  // either whole or not made at all.
  const bool bought = AppSettings::buyWithCoins(price, [category, item] {
    AvatarCatalogue::setOwned(category, item);
    AvatarCatalogue::setCategoryWorn(category, true);
    AvatarCatalogue::setWornItem(category, item);
  });
  if (!bought) {
    showShortOfCoinsAlert();
    return;
  }
  SoundManager::sharedSoundManager().playEffect(kBuySound, false);
  services::Analytics::shared().logEvent(e.boughtEvent + std::to_string(item));
  if (category == kCharacter) equipWithAvatarItem();
  setPropertyOfSprites(e.code);
}

void StoreSubAvatarLayer::actionSelect(engine::MenuItem*) {
  const int category = openCategory();
  const int item = itemOnShow(category);
  // The button shows only for owned items; never hand out one that is not.
  if (!AvatarCatalogue::owned(category, item)) {
    platform::logError("avatar tab: cannot equip " + std::string(AvatarCatalogue::entry(category).name) + " " +
                       std::to_string(item) + ": it is not owned");
    return;
  }
  writeTogether([category, item] {
    AvatarCatalogue::setCategoryWorn(category, true);
    AvatarCatalogue::setWornItem(category, item);
  });
  if (category == kCharacter) equipWithAvatarItem();
  setPropertyOfSprites(AvatarCatalogue::entry(category).code);
}

void StoreSubAvatarLayer::touchesBegan(const std::vector<engine::Touch*>& touches) {
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  // Another store tab is on show over this hidden one.
  if ((app && app->nSelectIdx != 0) || !getVisible()) return;
  if (touches.empty() || !touches.front() || !sprViewLevel) return;
  const engine::Vec2 p = touches.front()->getLocation();
  // Only the body counts: a hat or flag reaching beyond it is not a target.
  const engine::Vec2 c = sprViewLevel->getPosition();
  const engine::Size s = sprViewLevel->getContentSize();
  const bool inside =
      p.x >= c.x - s.width / 2 && p.x <= c.x + s.width / 2 && p.y >= c.y - s.height / 2 && p.y <= c.y + s.height / 2;
  if (!inside) return;

  const int category = std::clamp(nSelectedItemIdx, 0, kCategoryCount - 1);
  const int item = itemOnShow(category);
  if (!AvatarCatalogue::owned(category, item)) {
    actionBuy(nullptr);
    return;
  }
  writeTogether([category, item] {
    AvatarCatalogue::setCategoryWorn(category, true);
    AvatarCatalogue::setWornItem(category, item);
  });
  equipWithAvatarItem();
  setPropertyOfSprites(AvatarCatalogue::entry(category).code);
}

void StoreSubAvatarLayer::actionClear(engine::MenuItem*) { resetInitSetting(); }

void StoreSubAvatarLayer::resetInitSetting() {
  currentFlagItem = currentGlassItem = currentHatItem = currentSuitItem = 0;
  writeTogether([] {
    for (int category : {kFlag, kGlasses, kHat, kSuit}) AvatarCatalogue::setWornItem(category, 0);
    for (int category : {kFlag, kGlasses, kHat, kSuit}) AvatarCatalogue::setCategoryWorn(category, false);
  });
  charDowned = true;
  actionShowSelPlayer(nullptr);
  changePreviewSprite(nullptr);
  setShown(coinSprite, false);
  setShown(labelUnlockByGold, false);
  for (int category : {kFlag, kGlasses, kHat, kSuit}) setShown(piece(category), false);
  setShown(sprTxtPlayer, true);
  setShown(fbBt, true);
}
