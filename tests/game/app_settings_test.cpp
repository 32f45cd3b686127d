// The settings store: keys, stored types, read styles, defaults, durability.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fresh_state.h"
#include "kit/AppSettings.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "testsupport/TempFolder.h"

namespace {

using platform::DefaultsValue;
using platform::UserDefaults;

// Runs the settings tests against a private SQLite file in a temporary folder, opened as the
// process-wide standard store that the static AppSettings functions use. A test writes through
// AppSettings and inspects the raw value through store(), or plants a raw value and reads it
// through a getter. reopen() keeps the stored rows and drops the registered defaults, so it tells
// the two sources apart. The log is process-wide too, so tests clear it just before the read whose
// messages they check.
class AppSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    platform::clearLog();
    platform::setDataDirectory(dir_.path());
    platform::setResourceDirectoryOverride(QUIMBLE_RESOURCES);
    UserDefaults::resetStandard(dir_.file("defaults.sqlite"));
  }
  // Runs before the fixture's members are destroyed, so the store is reset while its folder still
  // exists, and the next test does not inherit this resource directory.
  void TearDown() override {
    UserDefaults::resetStandard();
    platform::setResourceDirectoryOverride("");
  }
  // A new process on the same installation (registered defaults are gone).
  void reopen() { UserDefaults::resetStandard(dir_.file("defaults.sqlite")); }
  // Asked for afresh at each use, since reopen() resets the standard store and a reference kept
  // across it would be a risk.
  UserDefaults& store() { return UserDefaults::standardUserDefaults(); }

  // GoogleTest builds a new fixture object for each test, so each test gets its own folder and no
  // stored rows carry over.
  testsupport::TempFolder dir_;
};

// Pins the storage format as well as the round trip: the key's exact spelling, the variant type
// and the value. Changing any of these in a setter would leave existing files with values that the
// getters no longer find or read differently.
TEST_F(AppSettingsTest, EverySetterWritesItsKeyAsItsTypeAndItLastsAReopen) {
  using namespace std::chrono;
  // A whole number of seconds, so the equality check after a reopen does not depend on how
  // fractions of a second are stored.
  const system_clock::time_point when{seconds(1700000000)};
  struct Case {
    std::function<void()> write;
    std::string key;
    // The type counts, not just the value: a stage lock is expected as the double 1.0 or 0.0,
    // while isentergame is expected as a bool.
    DefaultsValue stored;
    std::function<bool()> readsBack;
  };
  using A = AppSettings;
  // The volumes 0.25 and 0.75 are exact in binary, so they compare equal after going from float to
  // double and back. The ranking setter takes rank, level, stage, while its getter takes level,
  // stage. Storing rank 2 for level 7 at stage 3 must therefore give 2 for (7, 3) and 0 for (3,
  // 7), which shows up swapped arguments that a lone read could miss.
  const std::vector<Case> cases{
      {[] { A::setBackgroundVolume(0.25f); }, "music", 0.25, [] { return A::backgroundVolume() == 0.25f; }},
      {[] { A::setEffectVolume(0.75f); }, "effect", 0.75, [] { return A::effectVolume() == 0.75f; }},
      {[] { A::setStage(4); }, "currentStage", int64_t{4}, [] { return A::getStage() == 4; }},
      {[] { A::setMyQC(1234); }, "myqc", int64_t{1234}, [] { return A::getMyQC() == 1234; }},
      {[] { A::setCurrentPlayer(3); }, "currentplayer", int64_t{3}, [] { return A::getCurrentPlayer() == 3; }},
      {[] { A::setPowerups(9); }, "powerups", int64_t{9}, [] { return A::getPowerups() == 9; }},
      {[] { A::setEnterGame(); }, "isentergame", true, [] { return A::isEnterGame(); }},
      {[] { A::setStateNewState(true); }, "NewState", true, [] { return A::getStateNewState(); }},
      {[] { A::setUnlockedExpertMode(true); }, "ExpertModeUnlocked", true, [] { return A::getUnlockedExpertMode(); }},
      {[=] { A::setCurrentDate(when); }, "currentTime", when, [=] { return A::getOldDate() == when; }},
      {[] { A::setBonusTime(321); }, "bonusTime", int64_t{321}, [] { return A::getBonusTime() == 321; }},
      {[] { A::setBonusFirstType(true); }, "BonusFirstPressed", true, [] { return A::getBonusFirstPressType() == 1; }},
      {[] { A::setLockForStage(3, true); }, "lockforstage3", 1.0, [] { return A::getLockForStage(3); }},
      {[] { A::setLockForStage(4, false); }, "lockforstage4", 0.0, [] { return !A::getLockForStage(4); }},
      {[] { A::setLevelForStage(5, 12); }, "levelInStage5", int64_t{12}, [] { return A::getLevelForStage(5) == 12; }},
      {[] { A::setRankingForLevel(2, 7, 3); }, "rankingForLevel7AtStage3", int64_t{2},
       [] { return A::getRankingForLevel(7, 3) == 2 && A::getRankingForLevel(3, 7) == 0; }},
      {[] { A::setRankingForLevel(1, 20, 6); }, "rankingForLevel20AtStage6", int64_t{1},
       [] { return A::getRankingForLevel(20, 6) == 1; }},
      {[] { A::setCharLock(6, true); }, "lockchar6", 1.0, [] { return A::getCharLock(6); }},
      {[] { A::setUseAvatarFlagCategory(true); }, "useavatarflagcategory", true,
       [] { return A::getUseAvatarFlagCategory(); }},
      {[] { A::setAvatarFlagItemLock(33, true); }, "lockavatarflagitem33", 1.0,
       [] { return A::getAvatarFlagItemLock(33); }},
      {[] { A::setCurrentAvatarFlagItem(21); }, "avatarFlagItem", int64_t{21},
       [] { return A::getCurrentAvatarFlagItem() == 21; }},
      {[] { A::setUseAvatarGlassCategory(true); }, "useavatarglasscategory", true,
       [] { return A::getUseAvatarGlassCategory(); }},
      {[] { A::setAvatarGlassItemLock(4, true); }, "lockavatarglassitem4", 1.0,
       [] { return A::getAvatarGlassItemLock(4); }},
      {[] { A::setCurrentAvatarGlassItem(2); }, "avatarGlassItem", int64_t{2},
       [] { return A::getCurrentAvatarGlassItem() == 2; }},
      {[] { A::setUseAvatarHatCategory(true); }, "useavatarhatcategory", true,
       [] { return A::getUseAvatarHatCategory(); }},
      {[] { A::setAvatarHatItemLock(12, true); }, "lockavatarhatitem12", 1.0,
       [] { return A::getAvatarHatItemLock(12); }},
      {[] { A::setCurrentAvatarHatItem(11); }, "avatarHatItem", int64_t{11},
       [] { return A::getCurrentAvatarHatItem() == 11; }},
      {[] { A::setUseAvatarSuitCategory(true); }, "useavatarsuitcategory", true,
       [] { return A::getUseAvatarSuitCategory(); }},
      {[] { A::setAvatarSuitItemLock(0, true); }, "lockavatarsuititem0", 1.0,
       [] { return A::getAvatarSuitItemLock(0); }},
      {[] { A::setCurrentAvatarSuitItem(6); }, "avatarSuitItem", int64_t{6},
       [] { return A::getCurrentAvatarSuitItem() == 6; }},
      {[] { A::setSpeedLevel(3); }, "speedlevel", int64_t{3}, [] { return A::speedLevel() == 3; }},
      {[] { A::setHeightLevel(6); }, "heightlevel", int64_t{6}, [] { return A::heightLevel() == 6; }},
      {[] { A::setMagnetLevel(1); }, "magnetlevel", int64_t{1}, [] { return A::magnetLevel() == 1; }},
      {[] { A::setCoinsLevel(5); }, "coinslevel", int64_t{5}, [] { return A::coinsLevel() == 5; }},
  };
  // All writes come before the first check, so a setter that also changed another case's key would
  // be caught.
  for (const auto& c : cases) c.write();
  // The first pass reads the store that took the writes; the second reads what a newly opened
  // store finds in the file.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.key + (pass ? " after reopening" : ""));
      auto v = store().objectForKey(c.key);
      // Must stop the test on failure, because the next lines dereference the optional.
      ASSERT_TRUE(v.has_value());
      // Variant equality already includes the type; this separate check makes a failure say
      // whether the type or the value is off.
      EXPECT_EQ(v->index(), c.stored.index()) << "stored as another type";
      EXPECT_TRUE(*v == c.stored);
      EXPECT_TRUE(c.readsBack());
    }
    reopen();
  }
}

// SetUp registers no defaults, so these answers come from the getters' own fallbacks. They can
// differ from a fresh installation: the level of stage 1 is 0 here but at least 1 once the shipped
// defaults are registered.
TEST_F(AppSettingsTest, NeverStoredKeysAnswerTheirReadStylesEmptyValue) {
  EXPECT_EQ(AppSettings::backgroundVolume(), 0.0f);
  EXPECT_EQ(AppSettings::getStage(), 0);
  EXPECT_EQ(AppSettings::getMyQC(), 0);
  EXPECT_EQ(AppSettings::getNeedGoldForPowerupItem25(), AppSettings::kUnknownPrice);  // unknown, never free
  EXPECT_FALSE(AppSettings::getLockForStage(2));                                      // absent = open
  EXPECT_EQ(AppSettings::getLevelForStage(1), 0);
  EXPECT_FALSE(AppSettings::getCharLock(0));
  EXPECT_FALSE(AppSettings::isEnterGame());
  EXPECT_FALSE(AppSettings::getStateNewState());
  EXPECT_FALSE(AppSettings::getUnlockedExpertMode());
  EXPECT_EQ(AppSettings::getQvName(), "My Quimble");
  EXPECT_FALSE(AppSettings::getOldDate().has_value());
  EXPECT_EQ(AppSettings::getBonusFirstPressType(), 0);
  EXPECT_EQ(AppSettings::getDistanceForStage(3), 0);
  EXPECT_EQ(AppSettings::getGoldForCompleteStage(3), 0);
  EXPECT_EQ(AppSettings::getCurrentAvatarHatItem(), 0);
  EXPECT_EQ(AppSettings::speedLevel(), 0);
}

// Covers the conversions that getters accept. They are not the same for each key:
// BonusFirstPressed reads a truth value as 1, whereas myqc and avatarHatItem refuse one, as the
// wrong-type test below shows.
TEST_F(AppSettingsTest, ValuesOfAnotherTypeAnswerInTheGettersReadStyle) {
  store().setBool("BonusFirstPressed", true);  // written as a truth value, read as a number
  EXPECT_EQ(AppSettings::getBonusFirstPressType(), 1);
  store().setBool("lockforstage2", true);  // a truth value where a float flag is usual
  EXPECT_TRUE(AppSettings::getLockForStage(2));
  store().setInteger("NewState", 5);
  EXPECT_TRUE(AppSettings::getStateNewState());
  store().setDouble("avatarHatItem", 2.9);
  // The fraction is cut off, not rounded: 2.9 gives item 2, not 3.
  EXPECT_EQ(AppSettings::getCurrentAvatarHatItem(), 2);
  store().setDouble("music", 1);
  EXPECT_EQ(AppSettings::backgroundVolume(), 1.0f);
  store().setInteger("QVName", 42);
  // A number is not turned into text, so the name is the built-in one rather than "42", and the
  // refusal is logged.
  EXPECT_EQ(AppSettings::getQvName(), "My Quimble");
  EXPECT_TRUE(logged("QVName"));
  // Beyond 32 bits the wallet saturates instead of wrapping to a small or negative sum.
  store().setInteger("myqc", int64_t{1} << 40);
  // The low 32 bits of 2^40 are all zero, so plain narrowing would show an empty wallet. The limit
  // has to be applied while the value is still 64 bits wide.
  EXPECT_EQ(AppSettings::getMyQC(), INT_MAX);
}

// These values are used as table indices, so a getter must return one inside the table even when
// the file holds something else. An out-of-range index goes to the nearest end, unlike an
// out-of-range amount or volume, which gives way to the default.
TEST_F(AppSettingsTest, StoredIndicesOutsideTheirTablesAreClampedOnRead) {
  struct Case {
    const char* key;
    int64_t stored;
    int (*read)();
    int expected;
  };
  // The expected values show the accepted ranges: 0 to 7 for the player, up to 33 for flags, 4 for
  // glasses, and 6 for suits and upgrade levels. The magnetlevel case stores 2^33, whose low 32
  // bits are zero: clamping after narrowing would give 0 instead of 6.
  const Case cases[] = {
      {"currentplayer", 8, AppSettings::getCurrentPlayer, 7},
      {"currentplayer", -1, AppSettings::getCurrentPlayer, 0},
      {"avatarFlagItem", 34, AppSettings::getCurrentAvatarFlagItem, 33},
      {"avatarGlassItem", 99, AppSettings::getCurrentAvatarGlassItem, 4},
      {"avatarHatItem", -5, AppSettings::getCurrentAvatarHatItem, 0},
      {"avatarSuitItem", 7, AppSettings::getCurrentAvatarSuitItem, 6},
      {"speedlevel", 7, AppSettings::speedLevel, 6},
      {"heightlevel", -1, AppSettings::heightLevel, 0},
      {"magnetlevel", int64_t{1} << 33, AppSettings::magnetLevel, 6},
      {"coinslevel", 1000, AppSettings::coinsLevel, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    platform::clearLog();
    store().setInteger(c.key, c.stored);
    EXPECT_EQ(c.read(), c.expected);
    // currentplayer comes twice, holding 8 and then -1, and both must be logged. Silencing a key
    // for good after its first report would fail on the second.
    EXPECT_TRUE(logged(c.key));
    EXPECT_EQ(store().integerForKey(c.key), c.stored) << "a read must not rewrite the store";
    // Read every frame by the hero: reported once, not once a frame.
    platform::clearLog();
    EXPECT_EQ(c.read(), c.expected);
    EXPECT_FALSE(logged(c.key));
  }
}

// Sets the order of fallback: the stored value, then the registered default, then the built-in
// value, each used only if it has a fitting type and range. A stored -40 with a registered 250
// reads as 250; a stored "x" with a registered -1 reads as 0.
TEST_F(AppSettingsTest, StoredValuesOfTheWrongTypeOrOutOfRangeAreLoggedAndReplacedByTheDefault) {
  using std::chrono::system_clock;
  struct Case {
    const char* key;
    DefaultsValue stored;
    std::optional<DefaultsValue> registered;  // the defaults file's value, if any
    std::function<bool()> readsDefault;
  };
  // A price falls back to kUnknownPrice rather than 0, because 0 is a real price. The two
  // currentTime extremes have the right type and are still refused, so the date getter checks
  // range as well as type.
  const Case cases[] = {
      {"myqc", std::string("lots"), std::nullopt, [] { return AppSettings::getMyQC() == 0; }},
      {"myqc", int64_t{-40}, std::nullopt, [] { return AppSettings::getMyQC() == 0; }},
      {"myqc", int64_t{-40}, DefaultsValue(int64_t{250}), [] { return AppSettings::getMyQC() == 250; }},
      // A broken default is no better than the stored value: the built-in one answers.
      {"myqc", std::string("x"), DefaultsValue(int64_t{-1}), [] { return AppSettings::getMyQC() == 0; }},
      {"powerups", int64_t{-3}, std::nullopt, [] { return AppSettings::getPowerups() == 0; }},
      {"powerups", system_clock::now(), std::nullopt, [] { return AppSettings::getPowerups() == 0; }},
      {"levelInStage2", std::numeric_limits<double>::infinity(), DefaultsValue(int64_t{1}),
       [] { return AppSettings::getLevelForStage(2) == 1; }},
      {"music", 7.5, DefaultsValue(0.6), [] { return AppSettings::backgroundVolume() == 0.6f; }},
      {"effect", -std::numeric_limits<double>::infinity(), std::nullopt,
       [] { return AppSettings::effectVolume() == 0.0f; }},
      {"isentergame", std::string("yes please"), std::nullopt, [] { return !AppSettings::isEnterGame(); }},
      {"lockforstage3", std::string("open"), DefaultsValue(true), [] { return AppSettings::getLockForStage(3); }},
      {"currentTime", int64_t{12}, std::nullopt, [] { return !AppSettings::getOldDate(); }},
      {"currentTime", system_clock::time_point(system_clock::duration(INT64_MIN)), std::nullopt,
       [] { return !AppSettings::getOldDate(); }},
      {"currentTime", system_clock::time_point(system_clock::duration(INT64_MAX)), std::nullopt,
       [] { return !AppSettings::getOldDate(); }},
      {"buypowerupitem5", int64_t{-250}, std::nullopt,
       [] { return AppSettings::getNeedGoldForPowerupItem5() == AppSettings::kUnknownPrice; }},
      {"buypowerupitem5", std::string("cheap"), DefaultsValue(int64_t{1250}),
       [] { return AppSettings::getNeedGoldForPowerupItem5() == 1250; }},
      // A truth value or an empty row is no number: a price of YES is not 1 coin.
      {"buypowerupitem1", true, DefaultsValue(int64_t{300}),
       [] { return AppSettings::getNeedGoldForPowerupItem1() == 300; }},
      {"buypowerupitem1", std::monostate{}, std::nullopt,
       [] { return AppSettings::getNeedGoldForPowerupItem1() == AppSettings::kUnknownPrice; }},
      {"myqc", true, std::nullopt, [] { return AppSettings::getMyQC() == 0; }},
      {"myqc", std::monostate{}, DefaultsValue(int64_t{250}), [] { return AppSettings::getMyQC() == 250; }},
      {"music", false, DefaultsValue(0.6), [] { return AppSettings::backgroundVolume() == 0.6f; }},
      {"avatarHatItem", true, std::nullopt, [] { return AppSettings::getCurrentAvatarHatItem() == 0; }},
      {"isentergame", std::monostate{}, DefaultsValue(true), [] { return AppSettings::isEnterGame(); }},
      {"QVName", std::monostate{}, std::nullopt, [] { return AppSettings::getQvName() == "My Quimble"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " holding variant " + std::to_string(c.stored.index()));
    // Drops the previous case's registered default. Otherwise the 300 registered for
    // buypowerupitem1 would answer the next case, which expects kUnknownPrice.
    reopen();
    if (c.registered) store().registerDefaults({{c.key, *c.registered}});
    // Goes round the AppSettings setters, so that values they might alter or refuse reach the
    // store as they are.
    store().setObject(c.key, c.stored);
    // Cleared after the write, so the log line checked below can only come from the read.
    platform::clearLog();
    EXPECT_TRUE(c.readsDefault());
    // The quotes are part of the match, so a message about buypowerupitem10 could not pass for one
    // about buypowerupitem1.
    EXPECT_TRUE(logged(std::string("\"") + c.key + "\"")) << "the key is named in the log";
    // For the std::monostate cases this also shows that the empty row is still there: a missing
    // key would give an empty optional, which is not equal to a stored monostate.
    EXPECT_TRUE(store().objectForKey(c.key) == c.stored) << "a read must not rewrite the store";
  }
  // Sound values read as before, with no word in the log.
  reopen();
  store().setDouble("music", 0.25);
  // Text that spells a number is accepted by the wallet getter without a log line, unlike "lots"
  // above.
  store().setString("myqc", "120");
  store().setDate("currentTime", std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
  platform::clearLog();
  EXPECT_EQ(AppSettings::backgroundVolume(), 0.25f);
  EXPECT_EQ(AppSettings::getMyQC(), 120);
  EXPECT_TRUE(AppSettings::getOldDate());
  EXPECT_TRUE(platform::logLines().empty());
}

// The wallet is empty here, so the refusal must come from the unknown price and the later purchase
// at 0 coins from a known one. The next test covers refusal with 5000 coins in hand.
TEST_F(AppSettingsTest, ARocketPackWithNoPriceInTheStoreCannotBeBought) {
  // No defaults file registered: the packs have no price at all.
  AppSettings::setMyQC(0);
  AppSettings::setPowerups(0);
  platform::clearLog();
  for (auto price : {AppSettings::getNeedGoldForPowerupItem1, AppSettings::getNeedGoldForPowerupItem5,
                     AppSettings::getNeedGoldForPowerupItem10, AppSettings::getNeedGoldForPowerupItem25}) {
    EXPECT_EQ(price(), AppSettings::kUnknownPrice);
    // The callback hands over the goods, so it must not run when the purchase is refused; the
    // rocket count checked after the loop would otherwise have grown by 25 each time.
    EXPECT_FALSE(AppSettings::buyWithCoins(price(), [] { AppSettings::addPowerups(25); }));
  }
  EXPECT_TRUE(logged("buypowerupitem1"));
  EXPECT_EQ(AppSettings::getPowerups(), 0);
  EXPECT_EQ(AppSettings::getMyQC(), 0);
  // A price of 0 that the store does hold is a real price.
  store().registerDefaults({{"buypowerupitem1", int64_t{0}}});
  EXPECT_EQ(AppSettings::getNeedGoldForPowerupItem1(), 0);
  EXPECT_TRUE(
      AppSettings::buyWithCoins(AppSettings::getNeedGoldForPowerupItem1(), [] { AppSettings::addPowerups(1); }));
  EXPECT_EQ(AppSettings::getPowerups(), 1);
}

// The file as another program may leave it: rows whose value is NULL or
// whose value is a truth value where a number belongs.
TEST_F(AppSettingsTest, ANullOrTruthValuePriceInTheFileSellsNothingForFree) {
  struct Case {
    const char* what;
    const char* row;  // the price's row, SQL
    bool priced;      // whether the defaults file prices the pack
    bool bought;
  };
  // A pack is bought only where the registered price of 300 can step in: 5000 - 300 leaves 4700
  // coins and 3 + 1 gives 4 rockets. With no registered price, both the wallet and the rockets
  // must stay as they were.
  const Case cases[] = {
      {"NULL price, the file's price holds", "('buypowerupitem1', 0, NULL)", true, true},
      {"NULL price, no price at all", "('buypowerupitem1', 0, NULL)", false, false},
      {"price stored as YES", "('buypowerupitem1', 2, 1)", true, true},
      {"price stored as text", "('buypowerupitem1', 0, 'free')", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reopen();
    // Written through the game first, so the file and its table exist before the direct SQL below.
    AppSettings::setMyQC(5000);
    AppSettings::setPowerups(3);
    UserDefaults::resetStandard();  // the game closes; another program edits the file
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir_.file("defaults.sqlite").c_str(), &db), SQLITE_OK);
    // The rows stay in the file from one case to the next, so the price row of the previous case
    // has to be replaced, not added again.
    const std::string sql = std::string("INSERT OR REPLACE INTO defaults VALUES ") + c.row;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // The edit was made outside the store, so a new one is opened to read the row from the file;
    // registered defaults have to come after this, as reopening loses them.
    reopen();
    if (c.priced) store().registerDefaults({{"buypowerupitem1", int64_t{300}}});
    platform::clearLog();
    const int price = AppSettings::getNeedGoldForPowerupItem1();
    // Logged even when the registered price takes over, so a damaged row is noticed although the
    // purchase goes through.
    EXPECT_TRUE(logged("\"buypowerupitem1\""));
    EXPECT_EQ(AppSettings::buyWithCoins(price, [] { AppSettings::addPowerups(1); }), c.bought);
    EXPECT_EQ(AppSettings::getMyQC(), c.bought ? 4700 : 5000);
    EXPECT_EQ(AppSettings::getPowerups(), c.bought ? 4 : 3);
  }
  // A NULL wallet is said, not read as an empty one silently.
  UserDefaults::resetStandard();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir_.file("defaults.sqlite").c_str(), &db), SQLITE_OK);
  // Relies on the myqc row that setMyQC wrote in the loop: an UPDATE that matches no row also
  // returns SQLITE_OK.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE defaults SET value = NULL WHERE key = 'myqc'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  reopen();
  platform::clearLog();
  EXPECT_EQ(AppSettings::getMyQC(), 0);
  // The value 0 alone would look the same as a wallet that was never stored; the message is what
  // tells them apart.
  EXPECT_TRUE(logged("\"myqc\" holds no value"));
}

// The limit counts characters, not bytes, and a cut must not split a two-byte character.
TEST_F(AppSettingsTest, AStoredNameLongerThanTheDesignerTakesIsCutWhenRead) {
  const std::string longest(AppSettings::kMaxQvNameLength - 1, 'a');
  // Exactly kMaxQvNameLength characters but one byte more than that, so a limit counted in bytes
  // would cut it wrongly.
  const std::string accented = longest + "\xc3\xa9";  // the last character two bytes long
  struct Case {
    std::string stored;
    std::string read;
    bool loggedCut;
  };
  // The third name is malformed: a run of lead bytes with no continuation bytes. Each counts as
  // one character, so a single one fills the last place. The very long names also check that a
  // huge stored value is cut down rather than returned whole.
  const Case cases[] = {
      {accented, accented, false},
      {accented + "b", accented, true},
      {longest + std::string(1'000'000, '\xc3'), longest + "\xc3", true},
      {std::string(5'000'000, 'x'), std::string(AppSettings::kMaxQvNameLength, 'x'), true},
  };
  for (const auto& c : cases) {
    // Traces the size, since printing the name itself could put megabytes into the failure output.
    SCOPED_TRACE(c.stored.size());
    reopen();
    store().setString("QVName", c.stored);
    platform::clearLog();
    EXPECT_EQ(AppSettings::getQvName(), c.read);
    EXPECT_EQ(logged("\"QVName\""), c.loggedCut);
  }
  // The designer keeps no longer a name than it reads back.
  AppSettings::setQvName(accented + "bcd");
  // Read from the raw store, because getQvName would cut the name itself and hide a setter that
  // had stored too much.
  EXPECT_EQ(store().stringForKey("QVName"), accented);
}

// Balances stay between 0 and INT_MAX: taking too much stops at 0 and adding too much stops at
// INT_MAX, with no wrapping.
TEST_F(AppSettingsTest, WalletAndRocketArithmetic) {
  struct Case {
    const char* what;
    int start;
    void (*op)(int);
    int arg;
    int expected;
  };
  // Negative arguments are allowed and work in reverse: adding -30 to 100 gives 70. Taking INT_MIN
  // from 10 means adding 2147483648, which no int can hold, so the sum has to be formed in a wider
  // type or checked beforehand, and the result is INT_MAX.
  const Case cases[] = {
      {"sub more than held", 300, AppSettings::subMyQC, 301, 0},
      {"sub all", 300, AppSettings::subMyQC, 300, 0},
      {"sub some", 300, AppSettings::subMyQC, 120, 180},
      {"bonus", 50, AppSettings::addMyQC, 200, 250},
      {"add saturates", INT_MAX - 5, AppSettings::addMyQC, 10, INT_MAX},
      {"add negative", 100, AppSettings::addMyQC, -30, 70},
      {"sub of a huge negative saturates", 10, AppSettings::subMyQC, INT_MIN, INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppSettings::setMyQC(c.start);
    c.op(c.arg);
    EXPECT_EQ(AppSettings::getMyQC(), c.expected);
  }
  // addMyQC and subMyQC are on disk when they return.
  AppSettings::setMyQC(1000);
  AppSettings::addMyQC(200);
  AppSettings::subMyQC(50);
  reopen();
  // 1000 + 200 - 50, read through a newly opened store, so the changes must have reached the file
  // and not just memory.
  EXPECT_EQ(AppSettings::getMyQC(), 1150);

  AppSettings::setPowerups(INT_MAX - 1);
  AppSettings::addPowerups(25);
  EXPECT_EQ(AppSettings::getPowerups(), INT_MAX);
  AppSettings::setPowerups(1);
  AppSettings::subOnePowerup();
  EXPECT_EQ(AppSettings::getPowerups(), 0);
}

// Setting the name need not reach the disk by itself; the wallet write that follows must carry it
// along. Reading through the same store would not show the difference, hence the second
// connection.
TEST_F(AppSettingsTest, NameIsReadBackAtOnceAndLandsWithTheNextDurableWrite) {
  AppSettings::setQvName("Blue Bob");
  EXPECT_EQ(AppSettings::getQvName(), "Blue Bob");
  AppSettings::setMyQC(7);
  // Another connection to the same file sees what is on disk.
  UserDefaults disk(dir_.file("defaults.sqlite"));
  EXPECT_EQ(disk.stringForKey("QVName"), "Blue Bob");
}

TEST_F(AppSettingsTest, StageIsNarrowedToEightBits) {
  for (int world = 1; world <= 6; ++world) {
    AppSettings::setStage(world);
    EXPECT_EQ(AppSettings::getStage(), world);
  }
  // 260 is 256 + 4, so keeping the low eight bits leaves 4. Worlds 1 to 6 fit and come back
  // unchanged.
  AppSettings::setStage(260);
  EXPECT_EQ(AppSettings::getStage(), 4);
}

// Uses the real resource directory set in SetUp, so changes to the shipped defaults can fail this
// test. It checks relations, such as larger packs costing more, rather than exact prices, which
// leaves room to adjust them.
TEST_F(AppSettingsTest, FreshInstallationPlaysFromTheShippedDefaults) {
  AppSettings::defineUserDefaults();
  EXPECT_FALSE(AppSettings::getLockForStage(1));
  for (int world = 2; world <= 6; ++world) EXPECT_TRUE(AppSettings::getLockForStage(world)) << world;
  for (int world = 1; world <= 6; ++world) EXPECT_GE(AppSettings::getLevelForStage(world), 1) << world;
  EXPECT_EQ(AppSettings::getStage(), 1);
  // The character flag runs the opposite way to the stage flag: true means the character is owned,
  // while true for a stage means it is closed.
  EXPECT_TRUE(AppSettings::getCharLock(AppSettings::getCurrentPlayer()));  // the worn character is owned
  EXPECT_GT(AppSettings::getNeedGoldForPowerupItem1(), 0);
  EXPECT_GT(AppSettings::getNeedGoldForPowerupItem5(), AppSettings::getNeedGoldForPowerupItem1());
  EXPECT_GT(AppSettings::getNeedGoldForPowerupItem10(), AppSettings::getNeedGoldForPowerupItem5());
  EXPECT_GT(AppSettings::getNeedGoldForPowerupItem25(), AppSettings::getNeedGoldForPowerupItem10());
  EXPECT_EQ(AppSettings::getQvName(), "My Quimble");
  EXPECT_EQ(AppSettings::getBonusFirstPressType(), 0);
  EXPECT_FALSE(AppSettings::getStateNewState());
  EXPECT_FALSE(AppSettings::getUnlockedExpertMode());
  EXPECT_FALSE(AppSettings::isEnterGame());

  // Defaults keep answering for untouched keys after any number of writes,
  // and a stored value wins over its default.
  AppSettings::setMyQC(5000);
  // The purchase succeeds with 5000 coins against 1500, and its callback stores false for stage 2,
  // which must win over the registered true. Stage 3 is untouched and keeps its default.
  ASSERT_TRUE(AppSettings::buyWithCoins(1500, [] { AppSettings::setLockForStage(2, false); }));
  AppSettings::setLevelForStage(1, 4);
  EXPECT_FALSE(AppSettings::getLockForStage(2));
  EXPECT_TRUE(AppSettings::getLockForStage(3));
  EXPECT_EQ(AppSettings::getLevelForStage(1), 4);
  EXPECT_EQ(AppSettings::getLevelForStage(2), 1);
  // Defaults are not written to the file: only what was stored is there.
  UserDefaults disk(dir_.file("defaults.sqlite"));
  // A separate UserDefaults object has none of the registered defaults, so it sees just the file.
  // Stage 3 was read but never set and has no row; stage 2 has one even though its value is false.
  EXPECT_FALSE(disk.hasKey("lockforstage3"));
  EXPECT_TRUE(disk.hasKey("lockforstage2"));
}

TEST_F(AppSettingsTest, MissingOrBrokenDefaultsFileIsLoggedAndTheGameGoesOn) {
  testsupport::TempFolder resources;
  // Replaces the directory from SetUp with an empty one; TearDown clears it again after this local
  // folder is gone.
  platform::setResourceDirectoryOverride(resources.path());
  struct Case {
    const char* what;
    const char* contents;  // nullptr: no file at all
  };
  // The missing-file case has to stay first: later cases write option.plist into the same folder,
  // where it remains until the next one overwrites it.
  const Case cases[] = {
      {"missing", nullptr},
      {"not a property list", "this is not a plist"},
      {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>myqc</key><integer>5"},
      {"an array, not a dictionary",
       "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array></plist>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.contents) testsupport::writeFile(resources.file("option.plist"), c.contents);
    platform::clearLog();
    AppSettings::defineUserDefaults();
    EXPECT_TRUE(logged("option.plist"));
    EXPECT_EQ(AppSettings::getMyQC(), 0);
    // Stage 2 has no stored row here, so the built-in answer is open; with the shipped defaults it
    // would be closed.
    EXPECT_FALSE(AppSettings::getLockForStage(2));
    AppSettings::setMyQC(3);
    EXPECT_EQ(AppSettings::getMyQC(), 3);
    // The store is not reopened between cases, so a wallet left at 3 would fail the next case's
    // check for 0.
    AppSettings::setMyQC(0);
  }
}

}  // namespace
