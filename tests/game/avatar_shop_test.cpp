// The avatar tab's purchases and equipping: the buy button with an equal
// wallet and one coin short, the equip button, the tap on the preview,
// clearing, and what the quimble then wears in play.
#include <box2d/box2d.h>

#include <memory>

#include "avatar_fixture.h"
#include "menus/AvatarCatalogue.h"
#include "play/CoinManager.h"
#include "play/Hero.h"
#include "quiet_game.h"

namespace {

using Tab = StoreSubAvatarLayer;

// Collects what a Hero reports wearing, so the tests can follow an item from the shop to play.
// They set the wallet and locks through AppSettings, browse to an item with showItem, tap a button
// or the body, and then read the settings back through AvatarCatalogue or make a hero with
// heroWears. The field order matters: heroWears fills this struct by position, and two swapped
// flags would still compile.
struct Worn {
  int player;
  bool flag, glasses, hat, suit;
  int flagItem, glassItem, hatItem, suitItem;
};

class AvatarShopTest : public AvatarFixture {
 public:
  // The shared coin manager is released first, while the game of the base fixture is still up.
  void TearDown() override {
    CoinManager::releaseCoinManager();
    AvatarFixture::TearDown();
  }

  // What a quimble made for play now wears.
  Worn heroWears() {
    // Declared before the hero, which is made with its address, so that it is destroyed after the
    // hero.
    QuietGame game;
    auto hero = Hero::heroWithGame(&game);
    EXPECT_TRUE(hero);
    // EXPECT does not stop the function, so a missing hero has to return here, as an empty Worn,
    // before it is read.
    if (!hero) return {};
    return {hero->currentPlayer(),        hero->useAvatarFlagCategory(), hero->useAvatarGlassCategory(),
            hero->useAvatarHatCategory(), hero->useAvatarSuitCategory(), hero->currentFlagItem(),
            hero->currentGlassItem(),     hero->currentHatItem(),        hero->currentSuitItem()};
  }

  // Opens the category and steps right from its first item to `item`.
  void showItem(Tab* t, int category, int item) {
    openCategory(category);
    for (int i = 0; i < item; ++i) tap(rightSpot());
    slide();
    ASSERT_EQ(t->nSelectedItemIdx, category);
  }

  // The position is the middle of the sprite, so half its height added to y reaches its upper
  // edge.
  engine::Vec2 bodyCentre(Tab* t) const { return t->sprViewLevel->getPosition(); }
};

TEST_F(AvatarShopTest, BuyingTakesTheExactPriceOrShowsTheShortOfCoinsAlert) {
  struct Case {
    const char* event;
    int category;
    int item;
  };
  const Case kinds[] = {
      {"BoughtCharacter-2", Tab::kCharacter, 2}, {"BoughtFlag-4", Tab::kHat, 4},  {"BoughtGlasses-1", Tab::kGlasses, 1},
      {"BoughtFlag-31", Tab::kFlag, 31},         {"BoughtSuit-2", Tab::kSuit, 2},
  };
  for (const Case& c : kinds) {
    // Both sides of the price limit are tried: a wallet equal to the price must buy, and one coin
    // less must not.
    for (int shortBy : {0, 1}) {
      SCOPED_TRACE(std::string(c.event) + (shortBy ? ", one coin short" : ", an equal wallet"));
      TearDown();
      SetUp();
      Tab* t = openTab();
      ASSERT_TRUE(t);
      const int price = AvatarCatalogue::price(c.category, c.item);
      // A price of 0 would hide the buy button and make the short wallet negative, so such items
      // cannot be used here.
      ASSERT_GT(price, 0);
      AppSettings::setMyQC(price - shortBy);
      showItem(t, c.category, c.item);
      ASSERT_TRUE(shown(t->buyMenu));
      tap(buySpot());

      const bool bought = shortBy == 0;
      // A purchase empties the equal wallet; a refusal leaves price - 1 untouched.
      EXPECT_EQ(AppSettings::getMyQC(), bought ? 0 : price - 1);
      EXPECT_EQ(AvatarCatalogue::owned(c.category, c.item), bought);
      EXPECT_EQ(AvatarCatalogue::isWorn(c.category, c.item), bought) << "a purchase also puts the item on";
      EXPECT_EQ(countOf(events(), c.event), bought ? 1 : 0);
      EXPECT_EQ(shown(t->sprTxtPlayer), bought);
      EXPECT_EQ(shown(t->buyMenu), !bought);
      if (c.category != Tab::kCharacter) {
        // Worn straight away: the category was not worn before.
        EXPECT_EQ(AvatarCatalogue::categoryWorn(c.category), bought);
      }
      auto a = alert();
      if (bought) {
        EXPECT_FALSE(a);
        // The rest of the loop deals with the alert, which appears only on a refusal.
        continue;
      }
      ASSERT_TRUE(a);
      EXPECT_EQ(a->title(), "");
      EXPECT_EQ(a->message(), delegate->getLocalizeString2("notenough"));
      EXPECT_FALSE(a->message().empty());
      EXPECT_EQ(a->numberOfButtons(), 1);
      ASSERT_TRUE(platform::AlertCenter::shared().pressButton(0));
      EXPECT_FALSE(alert());
      // Closing the alert must not complete the purchase after all.
      EXPECT_EQ(AppSettings::getMyQC(), price - 1);
      EXPECT_FALSE(AvatarCatalogue::owned(c.category, c.item));
    }
  }
}

TEST_F(AvatarShopTest, EquippedPiecesAreWhatTheQuimbleWearsInPlay) {
  launch();
  // Each picked item is owned beforehand, so the shared button spot holds the equip button and not
  // the buy button.
  AppSettings::setCharLock(5, true);
  AppSettings::setAvatarHatItemLock(3, true);
  AppSettings::setAvatarGlassItemLock(2, true);
  AppSettings::setAvatarFlagItemLock(20, true);
  AppSettings::setAvatarSuitItemLock(6, true);
  AppSettings::setMyQC(77);
  Tab* t = openTab();
  ASSERT_TRUE(t);
  const struct {
    int category, item;
  } picks[] = {{Tab::kCharacter, 5}, {Tab::kHat, 3}, {Tab::kGlasses, 2}, {Tab::kFlag, 20}, {Tab::kSuit, 6}};
  for (const auto& p : picks) {
    SCOPED_TRACE(p.category);
    showItem(t, p.category, p.item);
    ASSERT_TRUE(shown(t->selectMenu));
    EXPECT_FALSE(shown(t->buyMenu));
    tap(buySpot());
    EXPECT_FALSE(shown(t->selectMenu));
    EXPECT_TRUE(shown(t->sprTxtPlayer));
  }
  EXPECT_EQ(AppSettings::getMyQC(), 77) << "equipping costs nothing";
  // The hero is made only now, after the five taps, so it is built from the settings they stored.
  const Worn w = heroWears();
  EXPECT_EQ(w.player, 5);
  EXPECT_TRUE(w.hat && w.glasses && w.flag && w.suit);
  EXPECT_EQ(w.hatItem, 3);
  EXPECT_EQ(w.glassItem, 2);
  EXPECT_EQ(w.flagItem, 20);
  EXPECT_EQ(w.suitItem, 6);
  // Back on the character, the preview wears every piece just equipped.
  openCategory(Tab::kCharacter);
  EXPECT_EQ(pictureOf(t->sprHatCategory), "avatars-hat4-iPad.png");
  EXPECT_EQ(pictureOf(t->sprFlagCategory), "avatars-flag21-iPad.png");
  EXPECT_TRUE(shown(t->sprHatCategory) && shown(t->sprGlassCategory) && shown(t->sprFlagCategory) &&
              shown(t->sprSuitCategory));
}

TEST_F(AvatarShopTest, TheTapOnTheBodyEquipsOrBuys) {
  // The first fields set up the item, wallet and visible store tab; wornAfter and walletAfter are
  // what one tap on the preview must lead to.
  struct Case {
    const char* name;
    int category;
    int item;
    bool owned;
    int wallet;
    // In these cases the tap acts only while this is 0.
    int storeTab;    // nSelectIdx
    bool onTheBody;  // else just above it, on the hat
    bool wornAfter;
    int walletAfter;
  };
  // Where the item is owned, the wallet stays at 10, because equipping is free. The hat not owned
  // costs 500, taking the wallet from 600 to 100. Each row that expects no change differs from a
  // working one in a single condition: the place of the tap or the store tab.
  const Case cases[] = {
      {"an owned character", Tab::kCharacter, 4, true, 10, 0, true, true, 10},
      {"an owned hat with the hats open", Tab::kHat, 2, true, 10, 0, true, true, 10},
      {"a hat not owned, enough coins", Tab::kHat, 1, false, 600, 0, true, true, 100},
      {"a free character not owned: bought for nothing", Tab::kCharacter, 0, false, 10, 0, true, true, 10},
      {"the hat beyond the body is no target", Tab::kHat, 2, true, 10, 0, false, false, 10},
      {"the upgrades tab is on show", Tab::kHat, 2, true, 10, 1, true, false, 10},
      {"the power-ups tab is on show", Tab::kCharacter, 4, true, 10, 2, true, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    launch();
    // Character 0 is the one worn at the start, so another must take its place before a tap can
    // put it on.
    if (c.category == Tab::kCharacter && c.item == 0) {
      AppSettings::setCharLock(1, true);
      AppSettings::setCurrentPlayer(1);
    }
    AppSettings::setMyQC(c.wallet);
    Tab* t = openTab();
    ASSERT_TRUE(t);
    if (c.category == Tab::kCharacter) {
      // The lock is set before the arrows reach the item, so the tab meets the ownership under
      // test when it shows it.
      AppSettings::setCharLock(c.item, c.owned);
      openCategory(Tab::kCharacter);
      while (t->currentPlayer != c.item) tap(rightSpot());
      slide();
    } else {
      AppSettings::setAvatarHatItemLock(c.item, c.owned);
      showItem(t, c.category, c.item);
    }
    // Makes sure that a worn item afterwards is the work of the tap and not of the setup.
    ASSERT_FALSE(AvatarCatalogue::isWorn(c.category, c.item));
    // Changed only after the setup taps, which have to work on the avatar tab first.
    delegate->nSelectIdx = c.storeTab;
    const engine::Vec2 body = bodyCentre(t);
    const float half = t->sprViewLevel->getContentSize().height / 2;
    // Four units above the upper edge of the body, where the tap meets only the hat.
    tap(c.onTheBody ? body : engine::Vec2{body.x, body.y + half + 4});

    EXPECT_EQ(AvatarCatalogue::isWorn(c.category, c.item), c.wornAfter);
    // An item not owned before can be worn afterwards only by buying it, so the lock must have
    // opened as well.
    EXPECT_EQ(AvatarCatalogue::owned(c.category, c.item), c.owned || c.wornAfter);
    EXPECT_EQ(AppSettings::getMyQC(), c.walletAfter);
    EXPECT_EQ(shown(t->sprTxtPlayer), c.wornAfter);
    EXPECT_FALSE(alert());
  }
}

TEST_F(AvatarShopTest, ClearingTakesOffEveryAccessoryAndKeepsWhatIsOwned) {
  launch();
  AppSettings::setCharLock(2, true);
  AppSettings::setCurrentPlayer(2);
  AppSettings::setAvatarHatItemLock(3, true);
  AppSettings::setAvatarFlagItemLock(5, true);
  AppSettings::setUseAvatarHatCategory(true);
  AppSettings::setCurrentAvatarHatItem(3);
  AppSettings::setUseAvatarFlagCategory(true);
  AppSettings::setCurrentAvatarFlagItem(5);
  // The suit is worn without its lock being opened here, and clearing has to take it off all the
  // same.
  AppSettings::setUseAvatarSuitCategory(true);
  AppSettings::setCurrentAvatarSuitItem(4);
  Tab* t = openTab();
  ASSERT_TRUE(t);
  openCategory(Tab::kFlag);
  // Counted just before the tap, so the comparison below shows that clearing reports no event.
  const size_t eventsBefore = events().size();
  tap(clearSpot());

  EXPECT_FALSE(AppSettings::getUseAvatarHatCategory() || AppSettings::getUseAvatarFlagCategory() ||
               AppSettings::getUseAvatarSuitCategory() || AppSettings::getUseAvatarGlassCategory());
  EXPECT_EQ(AppSettings::getCurrentAvatarHatItem(), 0);
  EXPECT_EQ(AppSettings::getCurrentAvatarFlagItem(), 0);
  EXPECT_EQ(AppSettings::getCurrentAvatarSuitItem(), 0);
  // The character is no accessory, so clearing leaves it in place.
  EXPECT_EQ(AppSettings::getCurrentPlayer(), 2);
  EXPECT_TRUE(AppSettings::getAvatarHatItemLock(3) && AppSettings::getAvatarFlagItemLock(5));
  EXPECT_EQ(events().size(), eventsBefore);
  // The character is open again, with nothing on it.
  EXPECT_EQ(t->nSelectedItemIdx, Tab::kCharacter);
  EXPECT_FALSE(shown(t->sprHatCategory) || shown(t->sprFlagCategory) || shown(t->sprSuitCategory) ||
               shown(t->sprGlassCategory));
  EXPECT_TRUE(shown(t->sprTxtPlayer) && shown(t->fbBt));
  EXPECT_FALSE(shown(t->coinSprite) || shown(t->labelUnlockByGold));
  // Hats now open on hat 0, which is not worn.
  openCategory(Tab::kHat);
  EXPECT_EQ(pictureOf(t->sprHatCategory), "avatars-hat1-iPad.png");
  EXPECT_FALSE(shown(t->sprTxtPlayer));
  // A new hero confirms that the cleared settings reach play and not only the preview.
  const Worn w = heroWears();
  EXPECT_EQ(w.player, 2);
  EXPECT_FALSE(w.hat || w.flag || w.glasses || w.suit);
}

}  // namespace
