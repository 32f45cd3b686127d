// Prices, upgrade purchases and coin payments of the settings store.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/AppSettings.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "testsupport/TempFolder.h"

namespace {

// Each test works on a settings file of its own, so wallets, levels and locks set in one do not
// show in another.
class PricesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    platform::clearLog();
    platform::setDataDirectory(dir_.path());
    platform::UserDefaults::resetStandard(dir_.file("defaults.sqlite"));
  }
  void TearDown() override { platform::UserDefaults::resetStandard(); }
  // Opens the same file again as the standard store, so the reads that follow show what was saved
  // and not what the earlier store object held.
  void reopen() { platform::UserDefaults::resetStandard(dir_.file("defaults.sqlite")); }

  testsupport::TempFolder dir_;
};

// Runs every price function over its whole table and then past both ends. The length of the
// expected list also fixes where the table must stop, so a table that grows needs its new prices
// added here.
TEST(PriceTables, EveryTableEntryAndOutsideTheTables) {
  struct Case {
    const char* what;
    std::function<int(int)> price;
    std::vector<int> expected;  // indexed from 0
  };
  // Flags 0 to 30 cost 2000 each; flags 31, 32 and 33 cost 10000, 20000 and 30000.
  std::vector<int> flags(31, 2000);
  flags.insert(flags.end(), {10000, 20000, 30000});
  const std::vector<int> upgrades{0, 500, 2000, 4000, 10000, 30000, 50000};  // level 0 costs nothing
  const std::vector<Case> cases{
      {"character", AppSettings::getNeedGoldForCharLock, {0, 100, 1000, 2000, 4000, 7000, 9000, 11000}},
      {"flag", AppSettings::needCoinsForAvatarFlagItem, flags},
      {"glasses", AppSettings::needCoinsForAvatarGlassItem, {100, 1000, 3000, 5000, 10000}},
      {"hat",
       AppSettings::needCoinsForAvatarHatItem,
       {100, 500, 1000, 2000, 3000, 5000, 6000, 8000, 10000, 12000, 15000, 20000, 30000}},
      {"suit", AppSettings::needCoinsForAvatarSuitItem, {100, 500, 2000, 3000, 5000, 7000, 10000}},
      {"speed", AppSettings::needCoinsForSpeedLevel, upgrades},
      {"height", AppSettings::needCoinsForHeightLevel, upgrades},
      {"magnet", AppSettings::needCoinsForMagnetLevel, upgrades},
      {"coins", AppSettings::needCoinsForCoinsLevel, upgrades},
  };
  platform::setLogQuiet(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(c.price(static_cast<int>(i)), c.expected[i]) << i;
    // Past either end nothing is read out of the table.
    EXPECT_EQ(c.price(-1), 0);
    // The first index past the end: glasses have five prices, so item 5 must answer 0.
    EXPECT_EQ(c.price(static_cast<int>(c.expected.size())), 0);
    EXPECT_EQ(c.price(INT_MAX), 0);
  }
}

TEST(PriceTables, WorldUnlockCosts) {
  // A 0 here does not tell a free world from an index without a price: worlds 0, 1 and 7 all
  // answer 0, and so does a negative index.
  const int expected[] = {0, 0, 1500, 4000, 7000, 8500, 10000, 0};  // worlds 0..7
  for (int world = 0; world <= 7; ++world)
    EXPECT_EQ(AppSettings::getQuimblGoldForStage(world), expected[world]) << world;
  EXPECT_EQ(AppSettings::getQuimblGoldForStage(-2), 0);
}

// Pointers to the static functions of one upgrade, so the same cases can run over all four of
// them.
struct Upgrade {
  const char* name;
  bool (*update)(int, bool);
  int (*level)();
  void (*setLevel)(int);
};
const Upgrade kUpgrades[] = {
    {"speed", AppSettings::updateSpeedLevel, AppSettings::speedLevel, AppSettings::setSpeedLevel},
    {"height", AppSettings::updateHeightLevel, AppSettings::heightLevel, AppSettings::setHeightLevel},
    {"magnet", AppSettings::updateMagnetLevel, AppSettings::magnetLevel, AppSettings::setMagnetLevel},
    {"coins", AppSettings::updateCoinsLevel, AppSettings::coinsLevel, AppSettings::setCoinsLevel},
};

TEST_F(PricesTest, UpgradePurchasesOfAllFourUpgrades) {
  struct Case {
    const char* what;
    int wallet, currentLevel, level;
    bool checkOnly;
    bool bought;
    int walletAfter, levelAfter;
  };
  // The price is that of the level asked for, not of the current one. Level 6 costs 50000, so
  // 50007 leaves 7 and 49999 is refused. Level 2 costs 2000, so a check with 2000 says yes and one
  // with 1999 says no, and neither touches wallet or level. Level 0 is refused although its listed
  // price is 0.
  const Case cases[] = {
      {"equal wallet buys", 500, 0, 1, false, true, 0, 1},
      {"one coin short refuses", 499, 0, 1, false, false, 499, 0},
      {"top level with change left", 50007, 5, 6, false, true, 7, 6},
      {"top level one short", 49999, 5, 6, false, false, 49999, 5},
      {"check only changes nothing", 2000, 1, 2, true, true, 2000, 1},
      {"check only when short", 1999, 1, 2, true, false, 1999, 1},
      {"level 0 is never bought", 1000000, 2, 0, false, false, 1000000, 2},
      {"negative level is never bought", 1000000, 2, -1, false, false, 1000000, 2},
  };
  for (const auto& u : kUpgrades) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(u.name) + ": " + c.what);
      // Wallet and level are set afresh for each row, so no row depends on what an earlier one
      // bought.
      AppSettings::setMyQC(c.wallet);
      u.setLevel(c.currentLevel);
      EXPECT_EQ(u.update(c.level, c.checkOnly), c.bought);
      EXPECT_EQ(AppSettings::getMyQC(), c.walletAfter);
      EXPECT_EQ(u.level(), c.levelAfter);
    }
  }
}

// Only a bug asks for level 7 (the store hides the button at the top): debug
// builds stop there, release builds refuse and change nothing.
TEST_F(PricesTest, UpgradeAboveTheTopLevelIsAProgrammerError) {
  for (const auto& u : kUpgrades) {
    for (bool checkOnly : {false, true}) {
      SCOPED_TRACE(std::string(u.name) + (checkOnly ? ", check only" : ""));
      AppSettings::setMyQC(1000000);
      // Level 6 is the highest priced level, and the wallet is far above its 50000, so lack of
      // coins cannot be the reason for a refusal.
      u.setLevel(6);
#ifndef NDEBUG
      // The threadsafe style starts the test program anew for the child instead of going on from a
      // bare fork, which matters when other threads are running. The death stays in that child, so
      // this test carries on to the checks below.
      GTEST_FLAG_SET(death_test_style, "threadsafe");
      EXPECT_DEATH(u.update(7, checkOnly), "above the top level");
#else
      EXPECT_FALSE(u.update(7, checkOnly));
#endif
      EXPECT_EQ(AppSettings::getMyQC(), 1000000);
      EXPECT_EQ(u.level(), 6);
    }
  }
}

TEST_F(PricesTest, UpgradePurchaseIsDurable) {
  // Level 2 costs 2000, which leaves 500 to be found after reopening.
  AppSettings::setMyQC(2500);
  ASSERT_TRUE(AppSettings::updateMagnetLevel(2, false));
  reopen();
  EXPECT_EQ(AppSettings::getMyQC(), 500);
  EXPECT_EQ(AppSettings::magnetLevel(), 2);
}

TEST_F(PricesTest, ScreenPurchasesRefuseWhenShortAndPayWhenEqual) {
  // A world, a character and a rocket pack, as the screens buy them.
  AppSettings::setLockForStage(2, true);
  // One coin short of world 2's 1500; the second attempt below has exactly the price.
  AppSettings::setMyQC(1499);
  // The lambda is the grant. A refusal must not run it, which the lock still being set shows.
  EXPECT_FALSE(
      AppSettings::buyWithCoins(AppSettings::getQuimblGoldForStage(2), [] { AppSettings::setLockForStage(2, false); }));
  EXPECT_EQ(AppSettings::getMyQC(), 1499);
  EXPECT_TRUE(AppSettings::getLockForStage(2));

  AppSettings::setMyQC(1500);
  EXPECT_TRUE(
      AppSettings::buyWithCoins(AppSettings::getQuimblGoldForStage(2), [] { AppSettings::setLockForStage(2, false); }));
  EXPECT_EQ(AppSettings::getMyQC(), 0);
  EXPECT_FALSE(AppSettings::getLockForStage(2));

  AppSettings::setMyQC(7000);
  // The two lock flags point opposite ways: a bought world has its lock set to false, a bought
  // character has its flag set to true. Character 5 costs 7000, so this purchase empties the
  // wallet, and the next one relies on that.
  EXPECT_TRUE(
      AppSettings::buyWithCoins(AppSettings::getNeedGoldForCharLock(5), [] { AppSettings::setCharLock(5, true); }));
  AppSettings::setPowerups(2);
  // With 0 coins left even a price of 1 is refused, and the powerups stay at 2.
  EXPECT_FALSE(AppSettings::buyWithCoins(1, [] { AppSettings::addPowerups(25); }));
  EXPECT_EQ(AppSettings::getPowerups(), 2);
  reopen();
  EXPECT_EQ(AppSettings::getMyQC(), 0);
  EXPECT_TRUE(AppSettings::getCharLock(5));
  EXPECT_FALSE(AppSettings::getLockForStage(2));
}

TEST_F(PricesTest, PurchaseLandsWhollyOrNotAtAll) {
  AppSettings::setMyQC(3000);
  AppSettings::setPowerups(1);
  // The item's write fails half-way: the coins must not be gone either.
  EXPECT_THROW(AppSettings::buyWithCoins(1000,
                                         [] {
                                           // Written before the throw on purpose: an item write
                                           // already made has to be undone together with the
                                           // payment, and the exception must still reach the
                                           // caller.
                                           AppSettings::addPowerups(5);
                                           throw std::runtime_error("disk gone");
                                         }),
               std::runtime_error);
  EXPECT_EQ(AppSettings::getMyQC(), 3000);
  EXPECT_EQ(AppSettings::getPowerups(), 1);
  // The checks are repeated on the reopened file, because a rollback in memory alone would pass
  // the first pair.
  reopen();
  EXPECT_EQ(AppSettings::getMyQC(), 3000);
  EXPECT_EQ(AppSettings::getPowerups(), 1);
}

TEST_F(PricesTest, PurchaseCommitsWalletAndItemInOneTransaction) {
  AppSettings::setMyQC(600);
  // A second connection sees the file as another process (or a crash)
  // would: while the grant runs, neither write may be on disk yet.
  int64_t walletOnDiskDuringGrant = -1;
  // The grant runs inside the purchase's transaction. The second connection therefore still reads
  // 600 and no hat key, although this connection has already written the hat. After the commit a
  // fresh connection finds both, with 600 - 500 = 100 coins.
  ASSERT_TRUE(AppSettings::buyWithCoins(500, [&] {
    AppSettings::setAvatarHatItemLock(4, true);
    platform::UserDefaults other(dir_.file("defaults.sqlite"));
    walletOnDiskDuringGrant = other.integerForKey("myqc");
    EXPECT_FALSE(other.hasKey("lockavatarhatitem4"));
  }));
  EXPECT_EQ(walletOnDiskDuringGrant, 600);
  platform::UserDefaults after(dir_.file("defaults.sqlite"));
  EXPECT_EQ(after.integerForKey("myqc"), 100);
  EXPECT_TRUE(after.boolForKey("lockavatarhatitem4"));
}

TEST_F(PricesTest, NegativePriceIsRefused) {
  AppSettings::setMyQC(10);
  bool granted = false;
  // A price of -100 is below any wallet, so a plain comparison would let it through, and
  // subtracting it would turn 10 coins into 110.
  EXPECT_FALSE(AppSettings::buyWithCoins(-100, [&] { granted = true; }));
  EXPECT_FALSE(granted);
  EXPECT_EQ(AppSettings::getMyQC(), 10);
}

}  // namespace
