// The upgrades tab: buying the next level of each upgrade, the refusal when
// the wallet is short, and the top level.
#include <functional>

#include "engine/Sprite.h"
#include "menus/StoreSubUpgradeLayer.h"
#include "platform/UserDefaults.h"
#include "store_fixture.h"

namespace {

// One upgrade row described as data, so that the same test body can run for each of the four. The
// member pointers name fields of the tab without holding a tab, and need a live one to be read, as
// in tab->*row.button.
struct RowAccess {
  const char* name;
  // Counted from 1; passed to the tab's levelOfRow and setPropertyOfSprites.
  int row;
  GrowButton* StoreSubUpgradeLayer::*button;
  engine::LabelTTF* StoreSubUpgradeLayer::*price;
  std::array<engine::Sprite*, StoreSubUpgradeLayer::kBarCount> StoreSubUpgradeLayer::*bars;
  // Start of the picture's file name. The level and the device suffix follow, so "silder1_" at
  // level 2 gives "silder1_2-iPad.png".
  const char* barStem;
  const char* event;
  const char* messageKey;
  // Sets the stored level of this row, and the function below reads it back, so a case can compare
  // the settings with what the tab says.
  void (*setLevel)(int);
  int (*level)();
  engine::Vec2 buttonAt;  // the buy button's centre on the iPad
};

// The four rows differ only in data. A new upgrade needs its own entry here, with its texts,
// pictures and button position, before the cases can use it.
const RowAccess kSpeed{"speed",
                       1,
                       &StoreSubUpgradeLayer::_speedUpgradeMenu,
                       &StoreSubUpgradeLayer::_labelSpeedUpgrade,
                       &StoreSubUpgradeLayer::fasterSprite,
                       "silder1_",
                       "UpgradeBought-Speed",
                       "notenoughforspeedlevelup",
                       &AppSettings::setSpeedLevel,
                       &AppSettings::speedLevel,
                       {885, 581}};
const RowAccess kHeight{"height",
                        2,
                        &StoreSubUpgradeLayer::_heightUpgradeMenu,
                        &StoreSubUpgradeLayer::_labelHeightUpgrade,
                        &StoreSubUpgradeLayer::higherSprite,
                        "silder2_",
                        "UpgradeBought-Height",
                        "notenoughforheightlevelup",
                        &AppSettings::setHeightLevel,
                        &AppSettings::heightLevel,
                        {885, 419}};
const RowAccess kMagnet{"magnet",
                        3,
                        &StoreSubUpgradeLayer::_magnetUpgradeMenu,
                        &StoreSubUpgradeLayer::_labelMagnetUpgrade,
                        &StoreSubUpgradeLayer::magnetSprite,
                        "silder3_",
                        "UpgradeBought-Magnet",
                        "notenoughformagnetlevelup",
                        &AppSettings::setMagnetLevel,
                        &AppSettings::magnetLevel,
                        {885, 248}};
const RowAccess kCoins{"coins",
                       4,
                       &StoreSubUpgradeLayer::_coinUpgradeMenu,
                       &StoreSubUpgradeLayer::_labelCoinUpgrade,
                       &StoreSubUpgradeLayer::coinsSprite,
                       "silder4_",
                       "UpgradeBought-Coins",
                       "notenoughforcoinslevelup",
                       &AppSettings::setCoinsLevel,
                       &AppSettings::coinsLevel,
                       {885, 70}};

// Purchases change the settings, and the tab has to show the same state, so the cases compare both
// sides after each step.
class StoreUpgradeTest : public StoreFixture {
 public:
  // The store on its upgrades tab.
  StoreSubUpgradeLayer* openUpgrades() {
    StoreLayer* store = openStore();
    store->actionShowSelUpgrade(nullptr);
    return store->subUpgradeLayer;
  }
  // The level whose bar picture shows (-1 when none or more than one does).
  static int shownBar(StoreSubUpgradeLayer& tab, const RowAccess& r) {
    // Counting as well as remembering the index catches a bar left over from the old level: with
    // bars 2 and 3 both visible the count is 2 and the result is -1, which matches no expected
    // level.
    int shown = -1, count = 0;
    for (int i = 0; i < StoreSubUpgradeLayer::kBarCount; ++i)
      if ((tab.*r.bars)[static_cast<size_t>(i)]->getVisible()) shown = i, ++count;
    return count == 1 ? shown : -1;
  }
  std::string localized(const char* key) { return delegate->getLocalizeString2(key); }
};

TEST_F(StoreUpgradeTest, BuyingTheNextLevel) {
  struct Case {
    const RowAccess& row;
    int level, wallet;
    bool bought;
    int walletAfter;
    const char* priceAfter;  // "" when the price is hidden
  };
  // The wallet has to cover the price of the next level, and priceAfter is the price shown once
  // the attempt is over. Speed at level 0 costs 500, so 500 coins leave 0 and the label moves on
  // to 2000, while 499 coins leave both wallet and label as they were.
  const Case cases[] = {
      {kSpeed, 0, 500, true, 0, "2000"},    // an equal wallet buys
      {kSpeed, 0, 499, false, 499, "500"},  // one coin short
      {kHeight, 2, 4500, true, 500, "10000"}, {kHeight, 3, 9999, false, 9999, "10000"},
      {kMagnet, 4, 30000, true, 0, "50000"},  {kMagnet, 5, 49999, false, 49999, "50000"},
      {kCoins, 5, 50001, true, 1, ""},  // the top level
      {kCoins, 1, 0, false, 0, "2000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.row.name) + " from level " + std::to_string(c.level) + " with " +
                 std::to_string(c.wallet));
    // Alerts and events of the previous case would spoil the exact counts below, as a refused case
    // leaves an alert behind.
    platform::AlertCenter::shared().reset();
    services::ServiceRecorder::shared().clear();
    // Level and wallet are stored before the tab opens, so that it is built from the values of
    // this case.
    c.row.setLevel(c.level);
    AppSettings::setMyQC(c.wallet);
    StoreSubUpgradeLayer* tab = openUpgrades();
    ASSERT_NE(tab, nullptr);
    const int newLevel = c.bought ? c.level + 1 : c.level;

    EXPECT_EQ((tab->*c.row.button)->convertToWorldSpace({0, 0}), c.row.buttonAt);
    tap(c.row.buttonAt);
    EXPECT_EQ(c.row.level(), newLevel);
    // The stored level and the level the tab works out for its row must agree after the purchase.
    EXPECT_EQ(tab->levelOfRow(c.row.row), newLevel);
    EXPECT_EQ(AppSettings::getMyQC(), c.walletAfter);
    EXPECT_EQ(shownBar(*tab, c.row), newLevel);
    // The visible bar must also carry the right picture, since a bar could show at the right index
    // with the wrong image.
    EXPECT_EQ(pictureOf((tab->*c.row.bars)[static_cast<size_t>(newLevel)]),
              std::string(c.row.barStem) + std::to_string(newLevel) + "-iPad.png");
    engine::LabelTTF* price = tab->*c.row.price;
    // A hidden label counts as an empty text, whatever string it still holds. That is how the
    // coins row expects "" after reaching level 6.
    EXPECT_EQ(price->getVisible() ? price->getString() : std::string(), c.priceAfter);
    // Level 6 is the top, so only the purchase from level 5 to 6 makes the button disappear.
    EXPECT_EQ((tab->*c.row.button)->getVisible(), newLevel < 6);
    EXPECT_EQ(countOf(events(), c.row.event), c.bought ? 1 : 0);
    if (c.bought) {
      EXPECT_EQ(platform::AlertCenter::shared().alertCount(), 0u);
    } else {
      auto alert = platform::AlertCenter::shared().visibleAlert();
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(alert->title(), "");
      EXPECT_EQ(alert->message(), localized(c.row.messageKey));
      EXPECT_NE(alert->message(), c.row.messageKey);  // the text, not the key
      EXPECT_EQ(alert->numberOfButtons(), 1);
      // Dismissing the refusal must not complete the sale, so the wallet is compared once more
      // afterwards.
      EXPECT_TRUE(platform::AlertCenter::shared().pressButton(0));
      EXPECT_EQ(AppSettings::getMyQC(), c.walletAfter);
    }
  }
}

TEST_F(StoreUpgradeTest, TheTopLevelShowsTheFullBarAndNoButton) {
  // Stored levels past either end show the nearest bar instead of reading past the table.
  struct Case {
    const RowAccess& row;
    int stored, shown;
  };
  // A stored 9 is shown as 6 and a stored -3 as 0. The last case also shows that a level below the
  // range still leaves the row open for buying.
  const Case cases[] = {{kSpeed, 6, 6}, {kHeight, 9, 6}, {kMagnet, -3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.row.name) + " stored " + std::to_string(c.stored));
    // Written straight to the defaults key, so the number arrives as it is without passing through
    // the AppSettings setters.
    platform::UserDefaults::standardUserDefaults().setInteger(c.row.row == 1   ? "speedlevel"
                                                              : c.row.row == 2 ? "heightlevel"
                                                              : c.row.row == 3 ? "magnetlevel"
                                                                               : "coinslevel",
                                                              c.stored);
    // Far more than the dearest level costs, so a wrongly accepted purchase would show up as a
    // charge.
    AppSettings::setMyQC(1000000);
    StoreSubUpgradeLayer* tab = openUpgrades();
    EXPECT_EQ(shownBar(*tab, c.row), c.shown);
    const bool top = c.shown == 6;
    EXPECT_EQ((tab->*c.row.button)->getVisible(), !top);
    EXPECT_EQ((tab->*c.row.price)->getVisible(), !top);
    if (top) {
      // Nothing to buy: a tap on the hidden button neither charges nor complains.
      press(tab->*c.row.button);
      // Setting up the row again must not bring back the price label, which is checked below.
      tab->setPropertyOfSprites(c.row.row);
      EXPECT_EQ(AppSettings::getMyQC(), 1000000);
      EXPECT_EQ(platform::AlertCenter::shared().alertCount(), 0u);
      EXPECT_FALSE((tab->*c.row.price)->getVisible());
    }
  }
}

TEST_F(StoreUpgradeTest, BuyingUpToTheTopStaysThereOnTheNextVisit) {
  // From level 4 the two steps left cost 30000 and 50000, together exactly the 80000 in the
  // wallet. After the first press the label must therefore show 50000, and after the second
  // nothing is left.
  AppSettings::setSpeedLevel(4);
  AppSettings::setMyQC(80000);
  StoreSubUpgradeLayer* tab = openUpgrades();
  press(tab->_speedUpgradeMenu);
  EXPECT_EQ(tab->_labelSpeedUpgrade->getString(), "50000");
  press(tab->_speedUpgradeMenu);
  EXPECT_EQ(AppSettings::speedLevel(), 6);
  EXPECT_EQ(AppSettings::getMyQC(), 0);
  EXPECT_FALSE(tab->_speedUpgradeMenu->getVisible());
  EXPECT_FALSE(tab->_labelSpeedUpgrade->getVisible());

  // The store is opened anew, so the full bar and the hidden button must come from the stored
  // level and not from what the presses left on the old tab.
  tab = openUpgrades();
  EXPECT_EQ(shownBar(*tab, kSpeed), 6);
  EXPECT_FALSE(tab->_speedUpgradeMenu->getVisible());
}

// Only a bug asks a row at the top for another level: its button is hidden
// there. Debug builds stop; release builds neither charge nor complain.
TEST_F(StoreUpgradeTest, BuyingAboveTheTopLevelIsAProgrammerError) {
  AppSettings::setSpeedLevel(6);
  AppSettings::setMyQC(1000000);
  StoreSubUpgradeLayer* tab = openUpgrades();
#ifndef NDEBUG
  // In this style the child process starts the test program again and runs this test from its
  // beginning, instead of carrying on from a fork of the running process. The lines above
  // therefore run in the child as well.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The call runs in the child process, so the parent's wallet and level stay untouched whatever
  // it does.
  EXPECT_DEATH(tab->actionSpeedUpgrade(nullptr), "above the top level");
#else
  // With assertions compiled out the call returns, and the checks here and below show that it
  // changed nothing.
  tab->actionSpeedUpgrade(nullptr);
  EXPECT_EQ(platform::AlertCenter::shared().alertCount(), 0u);
#endif
  EXPECT_EQ(AppSettings::getMyQC(), 1000000);
  EXPECT_EQ(AppSettings::speedLevel(), 6);
}

}  // namespace
