// The avatar tab's catalogue and preview: opening the five categories,
// stepping through their items, the pieces the preview shows and where,
// and the buttons and labels for the item on show.
#include <climits>

#include <nlohmann/json.hpp>

#include "avatar_fixture.h"
#include "engine/Sprite.h"
#include "menus/AvatarCatalogue.h"
#include "platform/UserDefaults.h"

namespace {

using Tab = StoreSubAvatarLayer;

// Describes one avatar category as data, so the tests can run the same steps over the five of
// them. A test taps the category and arrow buttons through the fixture, lets the slide finish,
// then compares the tab's fields and sprites with the row of this table. The helpers pieceOf,
// itemOf and storeWorn turn a category number into the matching sprite, shown item or stored
// setting.
struct Kind {
  const char* name;
  int category;
  // Row of the position tables, passed to tablePoint. It differs from the category number's order:
  // the flag is row 1 and the hat row 3.
  int row;
  // Number of items; valid items run from 0 to count - 1.
  int count;
  const char* stem;
  // Expected z-order on the preview: the character lies at the bottom, then glasses, suit, hat and
  // flag.
  int z;
};
const Kind kKinds[] = {
    {"character", Tab::kCharacter, 0, 8, "avatars-quimble", 0}, {"hat", Tab::kHat, 3, 13, "avatars-hat", 3},
    {"glasses", Tab::kGlasses, 2, 5, "avatars-sunglasses", 1},  {"flag", Tab::kFlag, 1, 34, "avatars-flag", 4},
    {"suit", Tab::kSuit, 4, 7, "avatars-clothing", 2},
};

// Reads the tab's pointer afresh on each call. The tab replaces the sprite when an item changes,
// so a result kept from before a slide may no longer be the piece on show. Any category without
// its own case falls to the character's body.
engine::Sprite* pieceOf(Tab* t, int category) {
  switch (category) {
    case Tab::kHat: return t->sprHatCategory;
    case Tab::kGlasses: return t->sprGlassCategory;
    case Tab::kFlag: return t->sprFlagCategory;
    case Tab::kSuit: return t->sprSuitCategory;
    default: return t->sprViewLevel;
  }
}

// Gives the item being browsed, which can differ from the stored one: the arrows move this field
// and leave the settings alone.
int itemOf(Tab* t, int category) {
  switch (category) {
    case Tab::kHat: return t->currentHatItem;
    case Tab::kGlasses: return t->currentGlassItem;
    case Tab::kFlag: return t->currentFlagItem;
    case Tab::kSuit: return t->currentSuitItem;
    default: return t->currentPlayer;
  }
}

// Stores the item without switching its category on, so an accessory stored this way is not worn.
// A character has to be owned to count as worn, which is why that branch also opens its lock.
void storeWorn(int category, int item) {
  switch (category) {
    case Tab::kHat: AppSettings::setCurrentAvatarHatItem(item); break;
    case Tab::kGlasses: AppSettings::setCurrentAvatarGlassItem(item); break;
    case Tab::kFlag: AppSettings::setCurrentAvatarFlagItem(item); break;
    case Tab::kSuit: AppSettings::setCurrentAvatarSuitItem(item); break;
    default:
      AppSettings::setCurrentPlayer(item);
      AppSettings::setCharLock(item, true);
      break;
  }
}

class AvatarCatalogueTest : public AvatarFixture {
 public:
  // Items count from 0 but picture files from 1, so hat item 1 is "avatars-hat2-iPad.png" on the
  // iPad. The suffix follows the device profile set at the time of the call.
  std::string picture(int category, int item) {
    for (const Kind& k : kKinds)
      if (k.category == category) return k.stem + std::to_string(item + 1) + (pad() ? "-iPad.png" : ".png");
    return "";
  }
};

TEST_F(AvatarCatalogueTest, EachCategoryOpensOnItsStoredItemAtItsTablePlace) {
  for (auto profile : {platform::DeviceProfile::IPad, platform::DeviceProfile::IPhone}) {
    SCOPED_TRACE(platform::Device::current().profileName());
    // Restarting the fixture by hand gives each profile a fresh game. The profile is set before
    // launch so that the game starts on that device.
    TearDown();
    SetUp();
    platform::Device::current().setProfile(profile);
    launch();
    // Stored items that no category wears: the open category shows them anyway.
    for (const Kind& k : kKinds) storeWorn(k.category, k.count - 2);
    // Opened only after the settings are written, so the tab starts from the stored items. Each is
    // count - 2, for example flag 32 of 34, which cannot be mistaken for the default 0 or for the
    // last item.
    Tab* t = openTab(profile);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->nSelectedItemIdx, Tab::kCharacter);

    for (const Kind& k : kKinds) {
      SCOPED_TRACE(k.name);
      openCategory(k.category);
      EXPECT_EQ(t->nSelectedItemIdx, k.category);
      // Listed in the order of the category numbers, because c below is both the index here and
      // the category compared with k.category.
      engine::MenuItemToggle* toggles[] = {t->btnQuimble, t->btnHat, t->btnSunGlasses, t->btnFlag, t->btnSuit};
      for (int c = 0; c < Tab::kCategoryCount; ++c)
        EXPECT_EQ(toggles[c]->getSelectedIndex(), c == k.category ? 1 : 0) << "button " << c;

      EXPECT_EQ(itemOf(t, k.category), k.count - 2);
      engine::Sprite* p = pieceOf(t, k.category);
      ASSERT_TRUE(p);
      EXPECT_TRUE(p->getVisible());
      EXPECT_EQ(pictureOf(p), picture(k.category, k.count - 2));
      EXPECT_EQ(p->getPosition(), tablePoint(k.row, k.count - 2));
      EXPECT_EQ(p->getZOrder(), k.z);
      // A worn character shows the check mark; an accessory whose category
      // is not worn does not, even on its stored item.
      EXPECT_EQ(shown(t->sprTxtPlayer), k.category == Tab::kCharacter);
    }
  }
}

TEST_F(AvatarCatalogueTest, ArrowsWrapAroundEveryCategoryAndStoreNothing) {
  Tab* t = openTab();
  ASSERT_TRUE(t);
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    openCategory(k.category);
    // A fresh game has stored no accessory, so those categories are expected to open on item 0.
    const int stored = k.category == Tab::kCharacter ? AppSettings::getCurrentPlayer() : 0;
    ASSERT_EQ(itemOf(t, k.category), stored);
    // Left from the first item: the last one, whose picture carries the count.
    if (stored == 0) {
      tap(leftSpot());
      // The sprite is swapped at the end of the slide, so the picture and position can be checked
      // only after these ticks.
      slide();
      EXPECT_EQ(itemOf(t, k.category), k.count - 1);
      EXPECT_EQ(pictureOf(pieceOf(t, k.category)), picture(k.category, k.count - 1));
      EXPECT_EQ(pieceOf(t, k.category)->getPosition(), tablePoint(k.row, k.count - 1));
      // Right from the last item: the first again.
      tap(rightSpot());
      slide();
      EXPECT_EQ(itemOf(t, k.category), 0);
      EXPECT_EQ(pictureOf(pieceOf(t, k.category)), picture(k.category, 0));
    }
    // The taps follow each other without waiting for a slide, so each must count even while a
    // piece is moving. Thirteen taps through 13 hats lead from item 0 back to item 0.
    for (int i = 0; i < k.count; ++i) tap(rightSpot());
    slide();
    EXPECT_EQ(itemOf(t, k.category), 0) << "a full round comes back";
  }
  // Browsing alone must leave the worn items and the wallet as they were.
  EXPECT_EQ(AppSettings::getCurrentPlayer(), 0);
  EXPECT_FALSE(AppSettings::getUseAvatarHatCategory());
  EXPECT_EQ(AppSettings::getCurrentAvatarFlagItem(), 0);
  EXPECT_EQ(AppSettings::getMyQC(), 0);
}

TEST_F(AvatarCatalogueTest, TheOldItemSlidesOutWhileTheButtonsAlreadyShowTheNewOne) {
  Tab* t = openTab();
  ASSERT_TRUE(t);
  openCategory(Tab::kHat);
  // Kept to tell the old sprite from the new one. After the swap it is only compared as an address
  // and not read, since the sprite may be gone by then.
  engine::Sprite* old = t->sprHatCategory;
  const engine::Vec2 start = old->getPosition();
  tap(rightSpot());
  // At once, before the swap: hat 1's price, its buy button, no check mark.
  EXPECT_EQ(t->labelUnlockByGold->getString(), std::to_string(AppSettings::needCoinsForAvatarHatItem(1)));
  EXPECT_TRUE(shown(t->buyMenu));
  // Three ticks are fewer than the 20 that slide() runs, so the check falls in the middle of the
  // movement.
  tick(3);
  ASSERT_EQ(t->sprHatCategory, old) << "the old piece is still sliding";
  EXPECT_NE(old->getPosition(), start);
  slide();
  EXPECT_NE(t->sprHatCategory, old);
  EXPECT_EQ(pictureOf(t->sprHatCategory), "avatars-hat2-iPad.png");
  EXPECT_EQ(t->sprHatCategory->getPosition(), tablePoint(3, 1));
}

TEST_F(AvatarCatalogueTest, ThePreviewKeepsTheWornAccessoriesOfTheOtherCategories) {
  launch();
  AppSettings::setAvatarHatItemLock(6, true);
  AppSettings::setUseAvatarHatCategory(true);
  AppSettings::setCurrentAvatarHatItem(6);
  // No lock is opened for the flag here, unlike the hat, and the preview is still expected to show
  // it: the use setting and the stored item decide.
  AppSettings::setUseAvatarFlagCategory(true);
  AppSettings::setCurrentAvatarFlagItem(14);
  AppSettings::setCurrentAvatarSuitItem(3);  // stored, but suits are not worn
  Tab* t = openTab();
  ASSERT_TRUE(t);

  // Reads the sprites from t on each call, because opening a category can replace them. A failed
  // ASSERT leaves only this lambda, and the test goes on with the next category.
  auto check = [&](const char* when, bool glassesShown) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(t->sprHatCategory && t->sprFlagCategory);
    EXPECT_TRUE(shown(t->sprHatCategory));
    EXPECT_EQ(pictureOf(t->sprHatCategory), "avatars-hat7-iPad.png");
    EXPECT_EQ(t->sprHatCategory->getPosition(), tablePoint(3, 6));
    EXPECT_TRUE(shown(t->sprFlagCategory));
    EXPECT_EQ(pictureOf(t->sprFlagCategory), "avatars-flag15-iPad.png");
    EXPECT_EQ(t->sprFlagCategory->getPosition(), tablePoint(1, 14));
    EXPECT_FALSE(shown(t->sprSuitCategory));
    EXPECT_EQ(shown(t->sprGlassCategory), glassesShown);
  };
  check("the character open", false);
  // Glasses are not worn, so they show only while their own category is open and must be gone
  // again once hats are opened.
  openCategory(Tab::kGlasses);
  check("glasses open", true);
  openCategory(Tab::kHat);
  check("hats open", false);
  EXPECT_TRUE(shown(t->sprTxtPlayer)) << "the worn hat is on show";
  // Stepping away from the worn hat hides the worn-only buttons at once.
  tap(rightSpot());
  EXPECT_FALSE(shown(t->sprTxtPlayer));
  EXPECT_FALSE(shown(t->fbBt));
  EXPECT_FALSE(shown(t->changeBt));
  EXPECT_FALSE(shown(t->nameLabel));
}

TEST_F(AvatarCatalogueTest, ButtonsFollowTheStateOfTheItemOnShow) {
  // The first three flags set up the item; the others are the visibility expected afterwards. The
  // change flag covers the name label too, price covers the coin, and check covers the share
  // button.
  struct Case {
    const char* name;
    bool owned;
    bool worn;
    bool free;  // character 0 costs nothing
    bool equip, buy, price, change, check;
  };
  const Case cases[] = {
      {"not owned", false, false, false, false, true, true, false, false},
      {"not owned and free: price empty, no buy button", false, false, true, false, false, true, false, false},
      {"owned, not worn", true, false, false, true, false, false, false, false},
      {"owned and worn", true, true, false, false, false, false, true, true},
      {"stored as worn but not owned: for sale", false, true, false, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    launch();
    const int character = c.free ? 0 : 3;
    // Character 0 is made unowned, so another character has to be owned and stored as current in
    // its place.
    if (c.free) {
      AppSettings::setCharLock(0, false);
      AppSettings::setCharLock(1, true);
      AppSettings::setCurrentPlayer(1);
    } else {
      AppSettings::setCharLock(character, c.owned);
      AppSettings::setCurrentPlayer(c.worn ? character : 0);
    }
    // The tab may open on a character other than the one under test, so the steps are counted from
    // currentPlayer. Going from 1 to 0 takes (0 - 1 + 8) % 8 = 7 taps to the right.
    Tab* t = openTab();
    ASSERT_TRUE(t);
    // Step with the arrows to the character under test.
    for (int n = (character - t->currentPlayer + 8) % 8; n > 0; --n) tap(rightSpot());
    slide();
    ASSERT_EQ(t->currentPlayer, character);

    const int price = AppSettings::getNeedGoldForCharLock(character);
    // A price of 0 gives an empty text while the label itself stays visible, as the free case
    // expects.
    EXPECT_EQ(t->labelUnlockByGold->getString(), price ? std::to_string(price) : "");
    EXPECT_EQ(shown(t->selectMenu), c.equip);
    EXPECT_EQ(shown(t->buyMenu), c.buy);
    EXPECT_EQ(shown(t->labelUnlockByGold), c.price);
    EXPECT_EQ(shown(t->coinSprite), c.price);
    EXPECT_EQ(shown(t->changeBt), c.change);
    EXPECT_EQ(shown(t->nameLabel), c.change);
    EXPECT_EQ(shown(t->sprTxtPlayer), c.check);
    EXPECT_EQ(shown(t->fbBt), c.check);
    EXPECT_TRUE(shown(t->clearBt) && shown(t->leftStageMenu) && shown(t->rightStageMenu));
    EXPECT_FALSE(shown(t->selectMenu) && shown(t->buyMenu)) << "the two share one spot";

    // A code outside 1..5 changes nothing.
    const nlohmann::json before = [&] {
      // Compares the tab's whole report before and after, so a change in any reported value fails
      // the test, not just one in the buttons checked above.
      nlohmann::json j;
      t->report(j);
      return j;
    }();
    t->setPropertyOfSprites(0);
    t->setPropertyOfSprites(6);
    nlohmann::json after;
    t->report(after);
    EXPECT_EQ(after, before);
  }
}

TEST_F(AvatarCatalogueTest, SwitchedOffTheTabTakesNoTapOnItsButtons) {
  Tab* t = openTab();
  ASSERT_TRUE(t);
  // The same taps are made twice. The second round, with touches on again, shows that the spots
  // are right and that the switch alone stopped the first.
  t->setTouchState(false);
  openCategory(Tab::kFlag);
  tap(rightSpot());
  slide();
  EXPECT_EQ(t->nSelectedItemIdx, Tab::kCharacter);
  EXPECT_EQ(t->currentPlayer, 0);
  t->setTouchState(true);
  openCategory(Tab::kFlag);
  tap(rightSpot());
  slide();
  EXPECT_EQ(t->nSelectedItemIdx, Tab::kFlag);
  EXPECT_EQ(t->currentFlagItem, 1);
}

TEST_F(AvatarCatalogueTest, BrokenStoredItemsShowAValidPiece) {
  launch();
  auto& store = platform::UserDefaults::standardUserDefaults();
  // Written straight to the store by key, which bypasses the AppSettings setters.
  store.setInteger("currentplayer", 42);
  store.setInteger("avatarHatItem", -7);
  AppSettings::setUseAvatarHatCategory(true);
  Tab* t = openTab();
  ASSERT_TRUE(t);
  // Only the range is required, not which valid item replaces the broken one.
  EXPECT_GE(t->currentPlayer, 0);
  EXPECT_LT(t->currentPlayer, AppSettings::kCharacterCount);
  EXPECT_EQ(pictureOf(t->sprViewLevel), picture(Tab::kCharacter, t->currentPlayer));
  EXPECT_GE(t->currentHatItem, 0);
  EXPECT_LT(t->currentHatItem, AppSettings::kHatItemCount);
  EXPECT_EQ(pictureOf(t->sprHatCategory), picture(Tab::kHat, t->currentHatItem));
  // An item field pushed out of range (by a caller) is brought back by the arrows.
  t->currentHatItem = 99;
  openCategory(Tab::kHat);
  // Set again so that the arrow itself meets 99, whatever opening the category did with the first
  // one.
  t->currentHatItem = 99;
  tap(rightSpot());
  slide();
  EXPECT_GE(t->currentHatItem, 0);
  EXPECT_LT(t->currentHatItem, AppSettings::kHatItemCount);
}

// Works on plain numbers without the fixture, so no game is launched.
TEST(AvatarCatalogueSteps, ArrowsWrapAndBringAWildItemBackIntoRange) {
  struct Case {
    int category, item, previous, next;
  };
  const int hats = AppSettings::kHatItemCount, flags = AppSettings::kFlagItemCount;
  // Going back from a value outside the range gives the last item. Going forward gives 0 for a
  // negative value, else (item + 1) % count: with 34 flags, item 34 leads to 35 % 34 = 1. The 1LL
  // widens the sum, since INT_MAX + 1 would overflow an int; with 13 hats the result is 11.
  for (const Case& c :
       {Case{StoreSubAvatarLayer::kHat, 0, hats - 1, 1}, Case{StoreSubAvatarLayer::kHat, hats - 1, hats - 2, 0},
        Case{StoreSubAvatarLayer::kFlag, 5, 4, 6},
        Case{StoreSubAvatarLayer::kCharacter, AppSettings::kCharacterCount - 1, AppSettings::kCharacterCount - 2, 0},
        // Out of range: back to the last item or the first.
        Case{StoreSubAvatarLayer::kFlag, -1, flags - 1, 0}, Case{StoreSubAvatarLayer::kFlag, -50, flags - 1, 0},
        Case{StoreSubAvatarLayer::kFlag, flags, flags - 1, (flags + 1) % flags},
        Case{StoreSubAvatarLayer::kHat, INT_MAX, hats - 1, int((INT_MAX + 1LL) % hats)},
        Case{StoreSubAvatarLayer::kHat, INT_MIN, hats - 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "category " << c.category << ", item " << c.item);
    EXPECT_EQ(AvatarCatalogue::previousItem(c.category, c.item), c.previous);
    EXPECT_EQ(AvatarCatalogue::nextItem(c.category, c.item), c.next);
  }
}

}  // namespace
