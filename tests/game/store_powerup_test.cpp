// The power-ups tab: rocket packs of 1, 5, 10 and 25 for coins, the refusal
// when the wallet is short, the 25-pack achievement and the price labels.
#include "fresh_state.h"
#include "menus/StoreSubPowerupLayer.h"
#include "platform/UserDefaults.h"
#include "store_fixture.h"

namespace {

// The cases buy through taps and presses on the tab, then read the outcome from AppSettings, the
// recorded events and the alert centre.
class StorePowerupTest : public StoreFixture {
 public:
  // Returns a raw pointer into the store opened by this call, so each case fetches the tab again
  // instead of keeping one from an earlier store.
  StoreSubPowerupLayer* openPowerups() {
    StoreLayer* store = openStore();
    store->actionShowSelPowerup(nullptr);
    tick();
    return store->subPowerupLayer;
  }
  // The pack is the position 0 to 3, not the number of rockets, and it indexes the array
  // unchecked: 1 gives the button for the pack of 5.
  static GrowButton* button(StoreSubPowerupLayer& tab, int pack) {
    GrowButton* buttons[] = {tab.buyButton1, tab.buyButton2, tab.buyButton3, tab.buyButton4};
    return buttons[pack];
  }
  // The collect buttons' centres on the iPad, packs of 1, 5, 10 and 25.
  static constexpr engine::Vec2 kButtonAt[] = {{442, 438}, {805, 438}, {442, 101}, {805, 101}};
};

TEST_F(StorePowerupTest, BuyingAPack) {
  struct Case {
    int pack;  // 0..3
    int rockets, price;
    int shortBy;  // coins fewer than the price in the wallet
  };
  // Prices are those of the settings defaults file.
  const Case cases[] = {{0, 1, 300, 0}, {1, 5, 1250, 0}, {2, 10, 2250, 0}, {3, 25, 5000, 0},
                        {0, 1, 300, 1}, {1, 5, 1250, 1}, {3, 25, 5000, 1}};
  for (const auto& c : cases) {
    // Tags run on from kFirstTag in pack order, so the pack of 5 (index 1) has tag 101, the number
    // the price test below asks for.
    const int tag = StoreSubPowerupLayer::kFirstTag + c.pack;
    SCOPED_TRACE("pack of " + std::to_string(c.rockets) + (c.shortBy ? ", one coin short" : ", exact wallet"));
    // All cases share one fixture and the counts below are exact. Without this clearing, the
    // purchase event of the first case would still be counted when the same pack is refused later.
    platform::AlertCenter::shared().reset();
    services::ServiceRecorder::shared().clear();
    // Starting from 2 rather than 0 shows that a pack is added to the stock: the pack of 5 must
    // give 7, not 5.
    AppSettings::setPowerups(2);
    // This puts the wallet right at the limit: 300 coins must buy the single rocket, 299 must not.
    AppSettings::setMyQC(c.price - c.shortBy);
    StoreSubPowerupLayer* tab = openPowerups();
    ASSERT_NE(tab, nullptr);
    // Ties the table to the stored prices. If they drifted apart, the wallet would no longer sit
    // at the limit.
    EXPECT_EQ(tab->getNeedGoldCount(tag), c.price);

    // The tap goes to a screen position, so a button that moved is reported here and not just as a
    // purchase that failed to happen.
    EXPECT_EQ(button(*tab, c.pack)->convertToWorldSpace({0, 0}), kButtonAt[c.pack]);
    tap(kButtonAt[c.pack]);
    settle();
    const bool bought = c.shortBy == 0;
    EXPECT_EQ(AppSettings::getPowerups(), bought ? 2 + c.rockets : 2);
    EXPECT_EQ(AppSettings::getMyQC(), bought ? 0 : c.price - c.shortBy);
    EXPECT_EQ(countOf(events(), "purchasedRocket" + std::to_string(tag)), bought ? 1 : 0);
    EXPECT_EQ(countOf(events(), "notEnoughForRocket" + std::to_string(tag)), bought ? 0 : 1);
    // Buying the largest pack earns the achievement; the last case, one coin short of it, must
    // report none.
    const bool earned = bought && c.rockets == 25;
    EXPECT_EQ(achievements(), earned ? std::vector<std::string>{StoreSubPowerupLayer::kPackOf25Achievement}
                                     : std::vector<std::string>{});
    for (const auto& call : services::ServiceRecorder::shared().calls("gameCenter"))
      if (call.call == "reportAchievement") {
        // The fallback of -1 makes a report without a percentage fail.
        EXPECT_DOUBLE_EQ(call.args.value("percentComplete", -1.0), 100.0);
      }
    if (bought) {
      EXPECT_EQ(platform::AlertCenter::shared().alertCount(), 0u);
      EXPECT_EQ(shownAs<StoreLayer>()->labelMyPowerup->getString(), std::to_string(2 + c.rockets));
    } else {
      auto alert = platform::AlertCenter::shared().visibleAlert();
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(alert->title(), "");
      EXPECT_EQ(alert->message(), delegate->getLocalizeString2("notenoughforpowerup"));
      // If the lookup handed back the key itself, the comparison above would still pass, so the
      // message must also differ from the key.
      EXPECT_NE(alert->message(), "notenoughforpowerup");
      EXPECT_EQ(alert->numberOfButtons(), 1);
    }
  }
}

TEST_F(StorePowerupTest, AnUnknownPackGivesNothing) {
  AppSettings::setMyQC(10);
  AppSettings::setPowerups(0);
  StoreSubPowerupLayer* tab = openPowerups();
  // 99 and 104 lie just outside the four pack tags, 100 to 103. The check for no alert shows that
  // they are ignored, not refused as too dear.
  for (int tag : {99, 104, 0}) {
    EXPECT_EQ(tab->getCollectPowerup(tag), 0);
    tab->collectPowerups(tag);
  }
  EXPECT_EQ(AppSettings::getPowerups(), 0);
  EXPECT_EQ(AppSettings::getMyQC(), 10);
  EXPECT_EQ(platform::AlertCenter::shared().alertCount(), 0u);
}

TEST_F(StorePowerupTest, PriceLabelsFollowTheStoredPricesOnTheNextFrame) {
  StoreSubPowerupLayer* tab = openPowerups();
  std::vector<std::string> texts;
  for (auto* label : tab->coinLabel) texts.push_back(label->getString());
  EXPECT_EQ(texts, (std::vector<std::string>{"300", "1250", "2250", "5000"}));

  // The price changes in the store while the tab is open, so the label can only follow by reading
  // it again during the tick.
  platform::UserDefaults::standardUserDefaults().setInteger("buypowerupitem5", 999);
  tick();
  EXPECT_EQ(tab->coinLabel[1]->getString(), "999");
  EXPECT_EQ(tab->getNeedGoldCount(101), 999);
}

TEST_F(StorePowerupTest, APackWhosePriceTheStoreDoesNotHoldIsShownUnpricedAndNotSold) {
  // A damaged defaults file: the pack of 5 has a price of the wrong type.
  platform::UserDefaults::standardUserDefaults().registerDefaults({{"buypowerupitem5", std::string("damaged")}});
  // 10000 coins cover the dearest pack, so a refusal can't come from a short wallet.
  AppSettings::setMyQC(10000);
  AppSettings::setPowerups(0);
  StoreSubPowerupLayer* tab = openPowerups();
  ASSERT_NE(tab, nullptr);
  tick();
  EXPECT_EQ(tab->coinLabel[1]->getString(), "--");
  // Emptied just before the press, so that the message found afterwards belongs to this purchase.
  platform::clearLog();
  press(button(*tab, 1));
  settle();
  EXPECT_EQ(AppSettings::getPowerups(), 0);
  EXPECT_EQ(AppSettings::getMyQC(), 10000);
  EXPECT_TRUE(logged("purchase refused"));
  // The other packs sell as before.
  press(button(*tab, 0));
  settle();
  EXPECT_EQ(AppSettings::getPowerups(), 1);
  EXPECT_EQ(AppSettings::getMyQC(), 10000 - 300);
}

}  // namespace
