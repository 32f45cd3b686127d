// The pickup table: a row for every kind, pictures and sounds that ship,
// each kind's height rule on a placed pickup, and the picture a pickup draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>

#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/UserDefaults.h"
#include "play/Coin.h"
#include "play/CoinManager.h"
#include "play/PickupTable.h"
#include "testsupport/TempFolder.h"

namespace {

// Returns the second word of each line whose first word is the wanted kind. Blank and one-word
// lines are skipped, and words after the second are ignored. A file that cannot be opened gives an
// empty set, so the lookups made with it fail instead of passing unnoticed.
std::set<std::string> manifest(const std::string& file, const std::string& kind) {
  std::set<std::string> names;
  std::ifstream in(std::string(QUIMBLE_SOURCE_DIR) + "/assets/manifest/" + file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string k, name;
    if (words >> k >> name && k == kind) names.insert(name);
  }
  return names;
}

// Gives each test an empty settings store in its own folder and the iPhone profile, which decides
// the picture file names expected below.
class PickupTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    savedProfile_ = platform::Device::current().profile();
    platform::Device::current().setProfile(platform::DeviceProfile::IPhone);
    platform::setDataDirectory(dir_.path());
    platform::setResourceDirectoryOverride(QUIMBLE_RESOURCES);
    platform::UserDefaults::resetStandard(dir_.file("defaults.sqlite"));
  }
  // Runs before dir_ is destroyed, so the store is switched away from the file in that folder
  // first. The profile and resource folder are process-wide and would otherwise carry over into
  // later tests.
  void TearDown() override {
    platform::UserDefaults::resetStandard();
    platform::setResourceDirectoryOverride("");
    platform::Device::current().setProfile(savedProfile_);
  }
  testsupport::TempFolder dir_;
  platform::DeviceProfile savedProfile_{};
};

TEST(PickupTable, OneRowPerKindAndNoneForEmptyOrUnknown) {
  std::set<int> types;
  for (const PickupKind& row : PickupTable::rows()) {
    // insert() reports false in second when the type is already there, which is how a duplicate
    // row shows up.
    EXPECT_TRUE(types.insert(row.type).second) << "two rows for type " << row.type;
    EXPECT_GT(row.type, Coin::kNone);
    EXPECT_LT(row.type, PickupTable::kTypeCount) << row.name;
    // Compares addresses: find() must hand back the table's own row, not an equal one.
    EXPECT_EQ(PickupTable::find(row.type), &row);
    EXPECT_NE(row.effect, nullptr) << row.name;
    EXPECT_NE(row.sound, nullptr) << row.name;
  }
  // Every kind the pool deals has a row, or it would vanish uneaten and undrawn.
  for (int t : std::initializer_list<int>{Coin::kGold, Coin::kSpeed, Coin::kTime, Coin::kDead, Coin::kDouble,
                                          Coin::kMagnet, Coin::kBooster})
    EXPECT_TRUE(types.count(t)) << t;
  // Covers the empty kind, a negative number, the first number past the table and one far beyond
  // it.
  for (int t : {static_cast<int>(Coin::kNone), -1, PickupTable::kTypeCount, 99})
    EXPECT_EQ(PickupTable::find(t), nullptr) << t;
}

TEST(PickupTable, PicturesAndSoundsAreInTheManifest) {
  const auto textures = manifest("images.txt", "texture");
  const auto sounds = manifest("sounds.txt", "sound");
  for (const PickupKind& row : PickupTable::rows()) {
    SCOPED_TRACE(row.name);
    // A row with 0 frames still has one picture, so at least one pass is made.
    for (int f = 0; f < std::max(1, row.frames); ++f) {
      // The resource manager adds the device's suffix.
      EXPECT_TRUE(textures.count(row.pictureName(f) + ".png")) << row.pictureName(f);
      EXPECT_TRUE(textures.count(row.pictureName(f) + "-hd.png")) << row.pictureName(f);
    }
    EXPECT_TRUE(sounds.count(row.sound)) << row.sound;
  }
  // Frames count from 0 but file names from 1, so frame 8 is coin_gold9. A kind with a single
  // picture gets no number at all.
  EXPECT_EQ(PickupTable::find(Coin::kGold)->pictureName(8), "coin_gold9");
  EXPECT_EQ(PickupTable::find(Coin::kMagnet)->pictureName(), "coin_magnet");
}

TEST_F(PickupTableTest, PlacingLiftsByTheKindsHeightRule) {
  auto& random = platform::Random::shared();
  for (const PickupKind& row : PickupTable::rows()) {
    SCOPED_TRACE(row.name);
    Coin coin;
    coin.setCoinType(row.type);
    std::set<float> lifts;
    for (int i = 0; i < 400; ++i) {
      // Seeding with the loop index makes each lift repeatable, so a failure comes back on the
      // next run.
      random.seed(static_cast<uint64_t>(i));
      coin.setY(100);
      const float lift = coin.y() - 100;
      lifts.insert(lift);
      // A kind with no rule draws no random number: the deal after it is unchanged.
      if (!row.heightRule) {
        // If setY drew nothing, the next number is still the first one of this seed, which is what
        // the reseeded generator returns below.
        const uint32_t next = random.next();
        random.seed(static_cast<uint64_t>(i));
        EXPECT_EQ(next, random.next());
      }
    }
    if (row.type == Coin::kDead) {
      // The set is sorted, so its first and last elements are the lowest and highest lift. Placed
      // at 100, this kind ends up between 150 and 289.
      EXPECT_GE(*lifts.begin(), 50);
      EXPECT_LE(*lifts.rbegin(), 189);
      EXPECT_GT(lifts.size(), 100u);  // spread over the range, not one height
    } else if (row.type == Coin::kGold) {
      // Both heights must turn up over the 400 seeds: gold asked for at 100 lands at 100 or at
      // 350.
      EXPECT_EQ(lifts, (std::set<float>{0, 250}));
    } else {
      EXPECT_EQ(lifts, (std::set<float>{0}));
    }
  }
}

TEST_F(PickupTableTest, TheMagnetPullsTheKindsItsRowsLetItPull) {
  auto& pool = CoinManager::sharedCoinManager();
  for (const PickupKind& row : PickupTable::rows()) {
    SCOPED_TRACE(row.name);
    // One pool coin serves for all rows, so its type and position are set again on each pass
    // before the magnet acts.
    Coin& coin = *pool.coinArray()[0];
    coin.setCoinType(row.type);
    // 50 to the right of the magnet point and level with it, so a pull shows as a change in x.
    coin.setPulledPosition(150, 100);
    pool.magnetAction({100, 100});
    EXPECT_EQ(coin.x() != 150, row.magnetPulls);
  }
  EXPECT_FALSE(PickupTable::find(Coin::kDead)->magnetPulls);  // a spike never comes to the quimble
  // Drops the shared pool, so the coin altered here does not reach later tests.
  CoinManager::releaseCoinManager();
}

TEST_F(PickupTableTest, APickupDrawsItsRowsPicture) {
  for (const PickupKind& row : PickupTable::rows()) {
    SCOPED_TRACE(row.name);
    Coin coin;
    coin.setCoinType(row.type);
    coin.setM_fFlag(true);
    auto sprite = coin.spriteToDraw();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->getTexture(), nullptr);
    const std::string source = sprite->getTexture()->getSource();
    const std::string expected = row.pictureName(0) + ".png";
    // Compares only the end of the source, which may carry a folder in front. With 30 characters
    // against 15 expected, the tail starts at 15. The min keeps the start from wrapping below zero
    // when the source is the shorter one.
    EXPECT_EQ(source.substr(source.size() - std::min(source.size(), expected.size())), expected) << source;
  }
  Coin unknown;
  // The first number past the table has no row, so the pickup must draw nothing, not some fallback
  // picture.
  unknown.setCoinType(PickupTable::kTypeCount);
  unknown.setM_fFlag(true);
  EXPECT_EQ(unknown.spriteToDraw(), nullptr);
}

}  // namespace
