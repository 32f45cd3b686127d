/*
 * Handles buying, wearing and clearing avatar items, and sets which buttons and labels the tab
 * shows for the item on show. Each action takes category and item from the tab, writes the outcome
 * to the settings through AvatarCatalogue and then refreshes the controls. The order matters,
 * because showItemState reads ownership and worn state back from the settings. Writes that belong
 * together run inside one transaction, either that of the purchase or that of writeTogether.
 */
#include "menus/AvatarShop.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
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
using Tab = StoreSubAvatarLayer;

// Several worn-state writes land together, so a stop between them never
// leaves a category worn with an item the player has not chosen.
void writeTogether(const std::function<void()>& writes) {
  platform::UserDefaults::standardUserDefaults().transaction(writes);
}
}  // namespace

// Takes a category code, not an index; an unknown code leaves the controls as they are. An item is
// in one of three states: not owned, owned but not worn, or worn. An owned hat that is the stored
// item while hats are switched off counts as not worn, so the select button appears.
void AvatarShop::showItemState(int code) {
  const int category = AvatarCatalogue::categoryOfCode(code);
  if (category < 0) return;
  const int item = tab_.itemOnShow(category);
  const int price = AvatarCatalogue::price(category, item);
  if (tab_.labelUnlockByGold) tab_.labelUnlockByGold->setString(price == 0 ? std::string() : std::to_string(price));
  Tab::setShown(tab_.sprTxtPlayer, false);
  Tab::setShown(tab_.fbBt, false);

  const bool owned = AvatarCatalogue::owned(category, item);
  // An item not owned is offered for sale even when it is stored as worn.
  const bool worn = owned && AvatarCatalogue::isWorn(category, item);
  const bool forSale = !owned;
  const bool wearable = owned && !worn;
  Tab::setShown(tab_.selectMenu, wearable);
  // A price of 0 shows no buy button, and the price label above is left empty for it.
  Tab::setShown(tab_.buyMenu, forSale && price > 0);
  Tab::setShown(tab_.labelUnlockByGold, forSale);
  Tab::setShown(tab_.coinSprite, forSale);
  Tab::setShown(tab_.changeBt, worn);
  Tab::setShown(tab_.nameLabel, worn);
  Tab::setShown(tab_.sprTxtPlayer, worn);
  Tab::setShown(tab_.fbBt, worn);
}

// Looks at the character alone: the select button gives way to the check mark when the character
// on show is the stored one.
void AvatarShop::showEquipState() {
  Tab::setShown(tab_.sprTxtPlayer, false);
  Tab::setShown(tab_.fbBt, false);
  Tab::setShown(tab_.buyMenu, false);
  Tab::setShown(tab_.labelUnlockByGold, false);
  Tab::setShown(tab_.coinSprite, false);
  Tab::setShown(tab_.selectMenu, true);
  if (AvatarCatalogue::wornItem(Tab::kCharacter) == tab_.currentPlayer) {
    Tab::setShown(tab_.selectMenu, false);
    Tab::setShown(tab_.sprTxtPlayer, true);
    Tab::setShown(tab_.fbBt, true);
  }
}

void AvatarShop::showShortOfCoinsAlert() {
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  // Without an app object the English text is used, so the alert still has a message.
  const std::string message = app ? app->getLocalizeString2("notenough")
                                  : platform::StringTable::shared().localizedString("notenough", "English", "");
  platform::AlertView::create("", message, "OK")->show();
}

// The new item is worn at once, since ownership, category and worn item are written in the same
// step. The sound, the log event and the refresh come after the success check, so a refused
// purchase leads to the alert alone.
void AvatarShop::buy() {
  const int category = tab_.openCategory();
  const AvatarCatalogue::Entry& e = AvatarCatalogue::entry(category);
  const int item = tab_.itemOnShow(category);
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
  // The item number is zero-based here, unlike in the picture names: the third suit logs
  // "BoughtSuit-2" but is drawn from "avatars-clothing3".
  services::Analytics::shared().logEvent(e.boughtEvent + std::to_string(item));
  if (category == Tab::kCharacter) tab_.equipWithAvatarItem();
  showItemState(e.code);
}

// Does not check ownership, so callers have to do that first. The refresh comes last because it
// reads the state just written.
void AvatarShop::wear(int category, int item, bool rebuildWorn) {
  writeTogether([category, item] {
    AvatarCatalogue::setCategoryWorn(category, true);
    AvatarCatalogue::setWornItem(category, item);
  });
  if (rebuildWorn) tab_.equipWithAvatarItem();
  showItemState(AvatarCatalogue::entry(category).code);
}

void AvatarShop::equip() {
  const int category = tab_.openCategory();
  const int item = tab_.itemOnShow(category);
  // The button shows only for owned items; never hand out one that is not.
  if (!AvatarCatalogue::owned(category, item)) {
    platform::logError("avatar tab: cannot equip " + std::string(AvatarCatalogue::entry(category).name) + " " +
                       std::to_string(item) + ": it is not owned");
    return;
  }
  // From this button the tab's equipWithAvatarItem runs for a character only, while a tap on the
  // body runs it for every category.
  wear(category, item, category == Tab::kCharacter);
}

// The point must be in the same coordinates as the body's position.
void AvatarShop::tap(engine::Vec2 p) {
  const engine::Sprite* body = tab_.sprViewLevel;
  if (!body) return;
  // Only the body counts: a hat or flag reaching beyond it is not a target.
  const engine::Vec2 c = body->getPosition();
  // The position is taken as the centre and the edges count as inside: a 60 by 80 body at (100,
  // 100) accepts x from 70 to 130 and y from 60 to 140.
  const engine::Size s = body->getContentSize();
  const bool inside = p.x >= c.x - s.width / 2 && p.x <= c.x + s.width / 2 && p.y >= c.y - s.height / 2 &&
                      p.y <= c.y + s.height / 2;
  if (!inside) return;

  // Keeps the index within 0..4, so a selection of -1 is treated as the character.
  const int category = std::clamp(tab_.nSelectedItemIdx, 0, Tab::kCategoryCount - 1);
  const int item = tab_.itemOnShow(category);
  if (!AvatarCatalogue::owned(category, item)) {
    buy();
    return;
  }
  wear(category, item, true);
}

// Takes off the four accessories and resets their items to 0, on show and stored. The stored
// character and what the player owns are not written.
void AvatarShop::clear() {
  tab_.currentFlagItem = tab_.currentGlassItem = tab_.currentHatItem = tab_.currentSuitItem = 0;
  writeTogether([] {
    for (int category : {Tab::kFlag, Tab::kGlasses, Tab::kHat, Tab::kSuit}) AvatarCatalogue::setWornItem(category, 0);
    for (int category : {Tab::kFlag, Tab::kGlasses, Tab::kHat, Tab::kSuit})
      AvatarCatalogue::setCategoryWorn(category, false);
  });
  tab_.charDowned = true;
  tab_.actionShowSelPlayer(nullptr);
  tab_.changePreviewSprite(nullptr);
  // Hiding comes after the two tab calls above, so the accessories and the price end up hidden
  // whatever those calls left showing.
  Tab::setShown(tab_.coinSprite, false);
  Tab::setShown(tab_.labelUnlockByGold, false);
  for (int category : {Tab::kFlag, Tab::kGlasses, Tab::kHat, Tab::kSuit}) Tab::setShown(tab_.piece(category), false);
  Tab::setShown(tab_.sprTxtPlayer, true);
  Tab::setShown(tab_.fbBt, true);
}
