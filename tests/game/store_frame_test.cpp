// The store frame: which tab is on show and takes touches, the wallet and
// rocket read-outs, and where closing leads.
#include <nlohmann/json.hpp>

#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "menus/StoreSubAvatarLayer.h"
#include "menus/StoreSubPowerupLayer.h"
#include "menus/StoreSubUpgradeLayer.h"
#include "menus/TitleLayer.h"
#include "store_fixture.h"

namespace {

// The helpers list their values in tab order, avatars, upgrades, power-ups, which is also the
// order of nSelectIdx 0, 1 and 2. One expected list can therefore serve both the tabs and the side
// pictures.
class StoreFrameTest : public StoreFixture {
 public:
  // The selected tab's toggle stands at 1 and the other two at 0.
  std::vector<int> toggleIndices(StoreLayer& s) {
    return {s.btnAvator->getSelectedIndex(), s.btnUpgrade->getSelectedIndex(), s.btnPowerup->getSelectedIndex()};
  }
  std::vector<bool> visibleTabs(StoreLayer& s) {
    return {s.subAvatarLayer->getVisible(), s.subUpgradeLayer->getVisible(), s.subPowerupLayer->getVisible()};
  }
  std::vector<bool> visibleSides(StoreLayer& s) {
    return {s.bgSideSprite[0]->getVisible(), s.bgSideSprite[1]->getVisible(), s.bgSideSprite[2]->getVisible()};
  }
};

TEST_F(StoreFrameTest, EntryAlwaysOpensTheAvatarTab) {
  delegate->nSelectIdx = 2;  // the power-ups tab was on show at the last visit
  StoreLayer* store = openStore();
  ASSERT_NE(store, nullptr);
  // The index lives on the delegate and so outlasts a store layer; opening the store has to set it
  // back.
  EXPECT_EQ(delegate->nSelectIdx, 0);
  EXPECT_EQ(visibleTabs(*store), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(visibleSides(*store), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(toggleIndices(*store), (std::vector<int>{1, 0, 0}));
  // The rocket read-out belongs to the power-ups tab and is hidden on the other two.
  EXPECT_FALSE(store->labelMyPowerup->getVisible());
  EXPECT_FALSE(store->sprPowerup->getVisible());
  EXPECT_TRUE(store->subAvatarLayer->isTouchEnabled());
  EXPECT_EQ(pictureOf(store->sprTitle), "BgMain-iPad.jpg");
  EXPECT_EQ(pictureOf(store->bgSideSprite[2]), "BgSide3-iPad.png");
}

TEST_F(StoreFrameTest, TabButtonsSwitchTheTabOnShow) {
  StoreLayer* store = openStore();
  struct Case {
    const char* name;
    int tab;
    std::vector<bool> tabs;
    bool rockets;
  };
  // The last one taps the tab already on show: it stays, with its "_off" look.
  const Case cases[] = {{"upgrades", 1, {false, true, false}, false},
                        {"power-ups", 2, {false, false, true}, true},
                        {"avatars", 0, {true, false, false}, false},
                        {"avatars again", 0, {true, false, false}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::MenuItemToggle* buttons[] = {store->btnAvator, store->btnUpgrade, store->btnPowerup};
    // Goes through a real touch on the button, unlike the tests below that call the tab actions
    // directly.
    tapNode(buttons[c.tab]);
    tick();
    EXPECT_EQ(delegate->nSelectIdx, c.tab);
    EXPECT_EQ(store->selectedTab(), c.tab);
    EXPECT_EQ(visibleTabs(*store), c.tabs);
    EXPECT_EQ(visibleSides(*store), c.tabs);
    // Expects 1 at the tapped tab and 0 elsewhere; tab 2 gives {0, 0, 1}.
    std::vector<int> looks{0, 0, 0};
    looks[static_cast<size_t>(c.tab)] = 1;
    EXPECT_EQ(toggleIndices(*store), looks);
    EXPECT_EQ(store->labelMyPowerup->getVisible(), c.rockets);
    EXPECT_EQ(store->sprPowerup->getVisible(), c.rockets);
  }
  EXPECT_EQ(shownName(), "StoreLayer");
}

TEST_F(StoreFrameTest, OnlyTheTabOnShowTakesTouches) {
  // Plenty of money, so a purchase that does not happen is down to the hidden tab and not to an
  // empty wallet.
  AppSettings::setMyQC(100000);
  AppSettings::setPowerups(0);
  StoreLayer* store = openStore();
  StoreSubUpgradeLayer* upgrades = store->subUpgradeLayer;
  StoreSubPowerupLayer* powerups = store->subPowerupLayer;

  // The avatar tab is on show: the hidden tabs' buttons stay still.
  press(upgrades->_speedUpgradeMenu);
  // The press aims at the button's place on screen, hidden or not, so a touch does arrive there.
  press(powerups->buyButton1);
  EXPECT_EQ(AppSettings::speedLevel(), 0);
  EXPECT_EQ(AppSettings::getPowerups(), 0);
  // The untouched wallet shows that nothing was charged either.
  EXPECT_EQ(AppSettings::getMyQC(), 100000);

  // Switches the tab by calling its action, which keeps this test apart from the tab buttons.
  store->actionShowSelUpgrade(nullptr);
  press(powerups->buyButton1);  // still hidden
  EXPECT_EQ(AppSettings::getPowerups(), 0);
  press(upgrades->_speedUpgradeMenu);
  EXPECT_EQ(AppSettings::speedLevel(), 1);

  store->actionShowSelPowerup(nullptr);
  press(upgrades->_speedUpgradeMenu);  // hidden now
  // Still 1 from the purchase above; a press that got through would have raised it.
  EXPECT_EQ(AppSettings::speedLevel(), 1);
  press(powerups->buyButton1);
  EXPECT_EQ(AppSettings::getPowerups(), 1);
}

TEST_F(StoreFrameTest, ReadoutsFollowTheStoredValues) {
  struct Case {
    const char* name;
    platform::DeviceProfile profile;
    int wallet;
    float fontSize;
  };
  // The wallets sit on either side of the step from five digits to six, where the font shrinks to
  // four fifths: 40 to 32 on the pad, 17.5 to 14 on the phone.
  const Case cases[] = {{"pad, small wallet", platform::DeviceProfile::IPad, 99999, 40},
                        {"pad, big wallet", platform::DeviceProfile::IPad, 100000, 32},
                        {"phone, small wallet", platform::DeviceProfile::IPhone, 99999, 17.5f},
                        {"phone, big wallet", platform::DeviceProfile::IPhone, 100000, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before the store is opened, so that the read-outs are built at this device's
    // sizes.
    platform::Device::current().setProfile(c.profile);
    // Differs from both wallets in the table, so the change further down does cause a rebuild.
    AppSettings::setMyQC(7);
    AppSettings::setPowerups(3);
    StoreLayer* store = openStore();
    EXPECT_EQ(store->labelMyQC->getString(), "7");
    EXPECT_EQ(store->labelMyPowerup->getString(), "3");

    // A purchase elsewhere: the next tick shows the new amounts, rebuilt at their size.
    std::weak_ptr<engine::Node> before = store->labelMyQC->sharedFromThis();
    AppSettings::setMyQC(c.wallet);
    AppSettings::setPowerups(12);
    tick();
    // A weak pointer does not keep the old label alive, so this proves it is destroyed and not
    // just taken off the screen. A raw pointer to the label must not be kept across a tick that
    // changes the wallet.
    EXPECT_TRUE(before.expired());
    EXPECT_EQ(store->labelMyQC->getString(), std::to_string(c.wallet));
    EXPECT_FLOAT_EQ(store->labelMyQC->getFontSizeInPixels(), c.fontSize);
    // The rebuilt label has to be hung on the store again to be drawn.
    EXPECT_EQ(store->labelMyQC->getParent(), store);
    EXPECT_EQ(store->labelMyPowerup->getString(), "12");

    // An unchanged wallet keeps its read-out.
    std::weak_ptr<engine::Node> kept = store->labelMyQC->sharedFromThis();
    tick(3);
    EXPECT_FALSE(kept.expired());
    // The same object after three more ticks, not an equal one built anew.
    EXPECT_EQ(store->labelMyQC, kept.lock().get());
  }
}

TEST_F(StoreFrameTest, ClosingLeadsBackToWhereTheStoreWasOpened) {
  struct Case {
    const char* name;
    bool fromTitle;
    const char* screen;
    std::vector<std::string> interstitials;
  };
  const Case cases[] = {{"from the title", true, "TitleLayer", {"ExitedFromStore"}},
                        {"from anywhere else", false, "LevelLayer", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set by hand in place of the screen that opened the store; the next test lets the screens set
    // it themselves.
    delegate->fFromTitleLayer = c.fromTitle;
    // Gives the way back to level selection a stage to be recognised by.
    LevelLayer::setStage(4);
    StoreLayer* store = openStore();
    // Cleared after the store has opened, so just the interstitials of closing are compared, and
    // none left from the case before.
    services::ServiceRecorder::shared().clear();
    press(store->btnTabExit);
    press(store->btnTabExit);  // a second tap during the fade changes nothing
    // Checked before settle(): closing resets the flag at once, not when the fade ends.
    EXPECT_FALSE(delegate->fFromTitleLayer);
    // The lists must match exactly, so two presses may ask for one interstitial from the title and
    // for none from elsewhere.
    EXPECT_EQ(interstitialLocations(), c.interstitials);
    settle();
    EXPECT_EQ(shownName(), c.screen);
    // Null when the title is on show, which skips the stage check for that case.
    if (auto* level = shownAs<LevelLayer>()) {
      EXPECT_EQ(level->shownStage(), 4);
    }
  }
}

// Walks both round trips through the screens' own buttons, so the flag that decides the way back
// is set by the game here.
TEST_F(StoreFrameTest, TitleAndLevelSelectionOpenTheStore) {
  show(TitleLayer::node());
  auto* title = shownAs<TitleLayer>();
  ASSERT_NE(title, nullptr);
  press(title->btnPlay);
  settle();
  ASSERT_EQ(shownName(), "StoreLayer");
  EXPECT_TRUE(delegate->fFromTitleLayer);
  EXPECT_EQ(countOf(events(), "storePressed"), 1);
  press(shownAs<StoreLayer>()->btnTabExit);
  settle();
  EXPECT_EQ(shownName(), "TitleLayer");

  LevelLayer::setStage(2);
  show(LevelLayer::node());
  tap({809, 694});  // level selection's store button
  settle();
  ASSERT_EQ(shownName(), "StoreLayer");
  EXPECT_FALSE(delegate->fFromTitleLayer);
  // The events add up over the whole test: one from the title, one from level selection.
  EXPECT_EQ(countOf(events(), "storePressed"), 2);
  press(shownAs<StoreLayer>()->btnTabExit);
  settle();
  ASSERT_EQ(shownName(), "LevelLayer");
  EXPECT_EQ(shownAs<LevelLayer>()->shownStage(), 2);
}

TEST_F(StoreFrameTest, AnUnknownTabIndexShowsTheAvatarSide) {
  StoreLayer* store = openStore();
  // Leaves the avatar tab first; otherwise the index would be 0 already and the fallback would not
  // show.
  store->actionShowSelPowerup(nullptr);
  store->selectSideState(7);
  EXPECT_EQ(delegate->nSelectIdx, 0);
  EXPECT_EQ(visibleSides(*store), (std::vector<bool>{true, false, false}));
  // The index is 0 by now, so this shows that -1 is not stored as it stands.
  store->selectSideState(-1);
  EXPECT_EQ(delegate->nSelectIdx, 0);
}

}  // namespace
