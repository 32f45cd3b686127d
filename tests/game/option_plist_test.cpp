// The shipped settings defaults "option.plist": what a fresh installation
// needs to play, and nothing the settings store would never read.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "testsupport/TempFolder.h"

namespace {

using platform::PlistValue;

// Each test reads the built copy anew. The assertions in SetUp are fatal, so GoogleTest skips the
// test body when the file can't be read or its root is no dictionary.
class OptionPlistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    auto read = platform::PropertyList::readFile(std::string(QUIMBLE_RESOURCES) + "/option.plist");
    // This has to stop the set-up and not just record a failure, because the lines below
    // dereference `read`, which is empty after a failed read.
    ASSERT_TRUE(read.has_value()) << "option.plist is missing from the built resources or is no property list";
    ASSERT_TRUE(read->isDictionary());
    plist_ = *read;
  }
  // Gives null for an absent key, which lets a test tell a missing setting from one stored as 0.
  const PlistValue* get(const std::string& key) const { return plist_.find(key); }

  PlistValue plist_;
};

TEST_F(OptionPlistTest, BuiltCopyIsTheAuthoredFile) {
  // Compares the contents of the two files, not the parsed values, so a build step that re-encoded
  // the list would fail here even with every value intact.
  EXPECT_EQ(testsupport::readFile(std::string(QUIMBLE_RESOURCES) + "/option.plist"),
            testsupport::readFile(std::string(QUIMBLE_SOURCE_DIR) + "/assets/resources/option.plist"));
}

TEST_F(OptionPlistTest, FreshInstallationRequirements) {
  // World 1 open (its cost is 0: locked, it could be neither played nor bought),
  // worlds 2..6 locked, the first level of every world open.
  for (int world = 1; world <= 6; ++world) {
    SCOPED_TRACE("world " + std::to_string(world));
    const PlistValue* lock = get("lockforstage" + std::to_string(world));
    if (world == 1) {
      // A missing entry counts as open for world 1 only. The argument given to number() in these
      // checks lies on the failing side (1 where 0 is wanted, 0 where non-zero is wanted), so
      // getting it back fails the test.
      EXPECT_TRUE(lock == nullptr || lock->number(1) == 0);
    } else {
      ASSERT_NE(lock, nullptr);
      EXPECT_NE(lock->number(0), 0);
    }
    // The count must be 1 to 20: at least 1 keeps the first level open, and 20 is also the highest
    // level knownKey() accepts in a ranking key.
    const PlistValue* levels = get("levelInStage" + std::to_string(world));
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->isInteger());
    EXPECT_GE(*levels->as<int64_t>(), 1);
    EXPECT_LE(*levels->as<int64_t>(), 20);
  }
  // Rocket packs: nothing else prices them; a bigger pack costs more in all
  // but never more per rocket.
  const int packs[] = {1, 5, 10, 25};
  // Starting values for the first pack: its price only has to be above 0, and 1e18 lets its price
  // per rocket through.
  double previousPrice = 0, previousPerRocket = 1e18;
  for (int n : packs) {
    SCOPED_TRACE("pack of " + std::to_string(n));
    const PlistValue* price = get("buypowerupitem" + std::to_string(n));
    ASSERT_NE(price, nullptr);
    ASSERT_TRUE(price->isInteger());
    // Held as a double so that p / n keeps its fraction; whole-number division would hide small
    // rises in the price per rocket.
    const double p = static_cast<double>(*price->as<int64_t>());
    EXPECT_GT(p, previousPrice);
    // For example, 1 for 100 and 5 for 450 pass, as 450 / 5 = 90 is not above 100. Then 10 for 950
    // would fail: dearer in all, but 95 per rocket. Equal prices per rocket are allowed.
    EXPECT_LE(p / n, previousPerRocket);
    previousPrice = p;
    previousPerRocket = p / n;
  }
  for (const char* key : {"music", "effect"}) {
    SCOPED_TRACE(key);
    const PlistValue* v = get(key);
    ASSERT_NE(v, nullptr);
    // Together with the next check this keeps the volume above 0 and at most 1. The arguments -1
    // and 2 both lie outside that range.
    EXPECT_GT(v->number(-1), 0.0) << "a fresh installation starts silent";
    EXPECT_LE(v->number(2), 1.0);
  }
  ASSERT_NE(get("currentStage"), nullptr);
  EXPECT_EQ(get("currentStage")->number(), 1);
  // The worn character counts as owned.
  const int worn = get("currentplayer") ? static_cast<int>(get("currentplayer")->number()) : 0;
  // With no "currentplayer" stored the key is "lockchar0". Mind the sense of the value: non-zero
  // means owned here, while a non-zero "lockforstage" means locked.
  const PlistValue* owned = get("lockchar" + std::to_string(worn));
  ASSERT_NE(owned, nullptr);
  EXPECT_NE(owned->number(), 0);
  // The first bonus is still to be collected.
  EXPECT_EQ(get("BonusFirstPressed"), nullptr);
  // The name may be left out, but if present it must be a string.
  if (const PlistValue* name = get("QVName")) {
    EXPECT_TRUE(name->isString());
  }
}

// Whether `key` is `prefix` followed by a number in lo..hi written without
// leading zeros, and what follows the number is `suffix`.
bool numbered(const std::string& key, const std::string& prefix, int lo, int hi, const std::string& suffix = "") {
  // The size test comes first: it makes sure that at least one character lies between prefix and
  // suffix, and that the lengths subtracted below can't wrap around. "lockchar" alone is refused
  // here, as 8 is not more than 8 + 0.
  if (key.size() <= prefix.size() + suffix.size() || key.compare(0, prefix.size(), prefix) != 0 ||
      key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string digits = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
  // Digits only and no more than three of them, so std::stoi can neither throw nor overflow. A
  // lone "0" passes, which "lockchar0" needs, while "08" is refused.
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 3 ||
      (digits.size() > 1 && digits[0] == '0'))
    return false;
  const int n = std::stoi(digits);
  return n >= lo && n <= hi;
}

// A new setting in the shipped defaults has to be added here too: to the fixed names, or with its
// number range to the patterns below.
bool knownKey(const std::string& key) {
  static const std::set<std::string> plain{"music",
                                           "effect",
                                           "currentStage",
                                           "myqc",
                                           "currentplayer",
                                           "powerups",
                                           "buypowerupitem1",
                                           "buypowerupitem5",
                                           "buypowerupitem10",
                                           "buypowerupitem25",
                                           "isentergame",
                                           "useavatarflagcategory",
                                           "useavatarglasscategory",
                                           "useavatarhatcategory",
                                           "useavatarsuitcategory",
                                           "avatarFlagItem",
                                           "avatarGlassItem",
                                           "avatarHatItem",
                                           "avatarSuitItem",
                                           "speedlevel",
                                           "heightlevel",
                                           "magnetlevel",
                                           "coinslevel",
                                           "NewState",
                                           "QVName",
                                           "ExpertModeUnlocked",
                                           "bonusTime",
                                           "BonusFirstPressed"};
  if (plain.count(key)) return true;
  if (key.rfind("rankingForLevel", 0) == 0) {
    // Cuts the key in two so that each number gets its own range: "rankingForLevel7AtStage2"
    // becomes "rankingForLevel7", checked against 1..20, and "AtStage2", checked against 1..6.
    // Without "AtStage" the key is refused.
    const auto at = key.find("AtStage");
    return at != std::string::npos && numbered(key.substr(0, at), "rankingForLevel", 1, 20) &&
           numbered(key.substr(at), "AtStage", 1, 6);
  }
  // The ranges are inclusive and differ in where they start: worlds count from 1, characters and
  // avatar items from 0.
  return numbered(key, "lockforstage", 1, 6) || numbered(key, "levelInStage", 1, 6) ||
         numbered(key, "lockchar", 0, 7) || numbered(key, "lockavatarflagitem", 0, 33) ||
         numbered(key, "lockavatarglassitem", 0, 4) || numbered(key, "lockavatarhatitem", 0, 12) ||
         numbered(key, "lockavatarsuititem", 0, 6) || numbered(key, "distanceforstage", 1, 6) ||
         numbered(key, "goldforcompletestage", 1, 6);
}

TEST_F(OptionPlistTest, EveryKeyIsOneTheSettingsStoreReads) {
  // A misspelt key would silently leave its setting at 0.
  for (const auto& [key, value] : *plist_.as<PlistValue::Dictionary>()) {
    EXPECT_TRUE(knownKey(key)) << "unknown key \"" << key << "\"";
    EXPECT_FALSE(value.isDictionary() || value.isArray() || value.isData()) << key << " is no scalar";
  }
  // The check itself tells near-misses apart.
  for (const char* wrong : {"levelinstage4", "lockforstage7", "lockchar08", "rankingForLevel21AtStage1",
                            "lockavatarhatitem13", "buypowerupitem2"})
    EXPECT_FALSE(knownKey(wrong)) << wrong;
}

}  // namespace
