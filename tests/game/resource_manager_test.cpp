// The resource manager: file names by device, world tags, piece positions,
// removal of sprites and menu items with their textures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "kit/ResourceManager.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace {

using platform::DeviceProfile;

// Starts each test with a new resource manager and an empty texture cache. Both are shared by the
// whole process, so names and textures from one test would otherwise answer the lookups of the
// next.
class ResourceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    platform::clearLog();
    saved_ = platform::Device::current().profile();
    ResourceManager::releaseResourceManager();
    engine::TextureCache::purgeSharedTextureCache();
  }
  // The profile is put back last, once nothing made under the test's own profile is left in the
  // manager or the cache.
  void TearDown() override {
    ResourceManager::releaseResourceManager();
    engine::TextureCache::purgeSharedTextureCache();
    platform::Device::current().setProfile(saved_);
  }
  ResourceManager& rm() { return ResourceManager::sharedResourceManager(); }

  // A small texture kept in the cache under `key`, as a loaded image would be.
  static engine::TexturePtr cachedTexture(const std::string& key) {
    // 2 by 2 pixels of 4 bytes each make the 16 bytes that createWithData reads.
    const uint8_t pixels[4 * 4] = {};
    auto tex = engine::Texture2D::createWithData(pixels, engine::PixelFormat::RGBA8888, 2, 2);
    // The key is the file name that the manager looks up, so the tests need no image on disk.
    engine::TextureCache::sharedTextureCache().addTexture(key, tex);
    return tex;
  }
  static std::shared_ptr<engine::Sprite> cachedSprite(const std::string& key) {
    return engine::Sprite::createWithTexture(cachedTexture(key));
  }

  DeviceProfile saved_ = DeviceProfile::IPad;
};

TEST_F(ResourceManagerTest, TextureFileNameByDevice) {
  struct Case {
    DeviceProfile profile;
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {DeviceProfile::IPad, "nester", "nester-hd.png"},      {DeviceProfile::IPhone, "nester", "nester.png"},
      {DeviceProfile::IPhoneRetina, "nester", "nester.png"},  // the screen scale plays no part
      {DeviceProfile::IPad, "magnet", "magnet-hd.png"},      {DeviceProfile::IPhone, "fireeffect3", "fireeffect3.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Device::current().profileName() + " " + c.name);
    platform::Device::current().setProfile(c.profile);
    EXPECT_EQ(rm().getTextureFilenameByName(c.name), c.file);
    EXPECT_EQ(rm().getTextureFilenameByName(c.name), c.file) << "second call, from the cache";
  }
  // A name cached on one device is not handed out on another.
  platform::Device::current().setProfile(DeviceProfile::IPhone);
  EXPECT_EQ(rm().getTextureFilenameByName("nester"), "nester.png");
  platform::Device::current().setProfile(DeviceProfile::IPad);
  EXPECT_EQ(rm().getTextureFilenameByName("nester"), "nester-hd.png");
}

TEST_F(ResourceManagerTest, SpriteByNameUsesTheDevicesFile) {
  platform::Device::current().setProfile(DeviceProfile::IPad);
  // Stored under the exact name the iPad profile gives for "magnet". Getting this same texture
  // back shows that the suffix was added and the cache was used.
  auto tex = cachedTexture("magnet-hd.png");
  auto sprite = rm().getTextureWithName("magnet");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getTexture(), tex);
  // The first sprite is still held here, so the second cannot reuse its address and the comparison
  // is sound.
  EXPECT_NE(rm().getTextureWithName("magnet"), sprite) << "a new sprite each call";
  EXPECT_EQ(rm().getTextureWithId(0), nullptr);
}

TEST_F(ResourceManagerTest, WorldTags) {
  const char* tags[] = {"snow", "desert", "city", "qv", "magical", "under"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rm().returnszName(i), tags[i]) << i;
  // A bad world index (a corrupt "currentStage") never reads past the table.
  for (int bad : {-1, 6, 127}) {
    // Cleared on each pass, so the line found below belongs to this index and not to the one
    // before.
    platform::clearLog();
    // Falls back to the name of world 0.
    EXPECT_EQ(rm().returnszName(bad), "snow") << bad;
    EXPECT_FALSE(platform::logLines().empty());
  }
}

TEST_F(ResourceManagerTest, PiecePositions) {
  // x and y are the position in the plain table, hdX and hdY the one in the HD table; both are
  // looked up with the same row and item.
  struct Case {
    int row, item;
    float x, y, hdX, hdY;
  };
  const Case cases[] = {
      {0, 0, 292, 146, 624, 360},
      {0, 1, 294, 151, 632, 375},
      {0, 7, 294, 150, 630, 360},
      {1, 0, 276, 187, 588, 460},
      {1, 2, 272, 187, 580, 460},
      {1, 4, 276, 187, 585, 460},
      {1, 7, 276, 187, 588, 460},
      {1, 8, 272, 187, 580, 460},
      {1, 14, 257, 187, 550, 460},
      {1, 15, 272, 187, 580, 460},
      {1, 16, 272, 194, 580, 475},
      {1, 33, 272, 194, 580, 475},
      {2, 0, 313, 150, 668, 370},
      {2, 3, 317, 168, 678, 413},
      {2, 4, 312, 155, 665, 382},
      {3, 0, 302, 183, 645, 450},
      {3, 6, 321, 159, 692, 382},
      {3, 8, 295, 172, 632, 417},
      {3, 12, 300, 200, 645, 475},
      {4, 0, 275, 135, 586, 340},
      {4, 1, 281, 134, 600, 330},
      {4, 6, 265, 146, 565, 360},
      // Beyond a kind's items and in rows 5..9 the tables hold 0.
      {0, 8, 0, 0, 0, 0},
      {4, 7, 0, 0, 0, 0},
      {9, 34, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " item " + std::to_string(c.item));
    EXPECT_EQ(rm().returnItemPosition(c.row, c.item), engine::Vec2(c.x, c.y));
    EXPECT_EQ(rm().returnHDItemPosition(c.row, c.item), engine::Vec2(c.hdX, c.hdY));
    // The integer getters read the same tables: row 1 item 14 must give 257 from the plain x and
    // 460 from the HD y.
    EXPECT_EQ(rm().returnEquipX(c.row, c.item), static_cast<int>(c.x));
    EXPECT_EQ(rm().returnEquipHDY(c.row, c.item), static_cast<int>(c.hdY));
  }
  // Out-of-range rows and items (a corrupt worn item) answer 0, not memory.
  for (auto [row, item] : {std::pair{-1, 0}, {10, 0}, {0, -1}, {0, 35}, {2, 1000}}) {
    // Row 9 and item 34 are the last that count, so row 10 and item 35 are the first refused. Row
    // and item need a check each: in one flat table, row 0 item 35 would land on row 1 item 0 and
    // answer 276, 187.
    EXPECT_EQ(rm().returnItemPosition(row, item), engine::Vec2(0, 0));
    EXPECT_EQ(rm().returnHDItemPosition(row, item), engine::Vec2(0, 0));
  }
}

TEST_F(ResourceManagerTest, ShadowFontNameByDevice) {
  platform::Device::current().setProfile(DeviceProfile::IPad);
  EXPECT_EQ(rm().getShadowFontName(), "shadowFont-2x.fnt");
  platform::Device::current().setProfile(DeviceProfile::IPhone);
  EXPECT_EQ(rm().getShadowFontName(), "shadowFont.fnt");
  // The retina phone draws at twice the pixels once retina display is on.
  platform::Device::current().setProfile(DeviceProfile::IPhoneRetina);
  // Still the small font, because for this phone the content scale decides and not the profile
  // alone. The iPad above gets the large one without any scale being set.
  EXPECT_EQ(rm().getShadowFontName(), "shadowFont.fnt");
  engine::Director::sharedDirector().setContentScaleFactor(2);
  EXPECT_EQ(rm().getShadowFontName(), "shadowFont-2x.fnt");
  // The director is shared and TearDown does not touch it, so the scale is put back here.
  engine::Director::sharedDirector().setContentScaleFactor(0);
}

TEST_F(ResourceManagerTest, LoadDataMakesTheShadowFontAtTheScreensResolution) {
  // loadData builds a real label, so the font files have to be found in the project's resources.
  platform::setResourceDirectoryOverride(QUIMBLE_RESOURCES);
  platform::Device::current().setProfile(DeviceProfile::IPhoneRetina);
  // Both passes use the same manager, so the second loadData must replace the font made at scale 1
  // and not keep it.
  for (float scale : {1.0f, 2.0f}) {
    engine::Director::sharedDirector().setContentScaleFactor(scale);
    rm().loadData();
    ASSERT_NE(rm().shadowFont(), nullptr) << scale;
    EXPECT_EQ(rm().shadowFont()->getString(), "Now");
    EXPECT_EQ(rm().shadowFont()->getFntFile(), scale == 2.0f ? "shadowFont-2x.fnt" : "shadowFont.fnt");
  }
  engine::Director::sharedDirector().setContentScaleFactor(0);
  platform::setResourceDirectoryOverride("");
}

TEST_F(ResourceManagerTest, MemoryReadOutAddsUpWithoutOverflow) {
  rm().print_memory_size();
  // -1 can only remain if no line matched, which the assertion after the loop reports as a missing
  // read-out.
  long long used = -1, freeBytes = -1, total = -1;
  for (const auto& line : platform::logLines()) {
    const auto at = line.find("used: ");
    // The figures are searched for inside the line, since the log may put text in front. A result
    // of 3 from sscanf means that all three numbers were read; the first such line ends the
    // search.
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at, "used: %lld free: %lld total: %lld", &used, &freeBytes, &total) == 3)
      break;
  }
  ASSERT_GE(used, 0) << "no read-out logged";
  EXPECT_GE(freeBytes, 0);
  // A sum kept in 32 bits would wrap above 4294967295 and no longer match.
  EXPECT_EQ(total, used + freeBytes);
}

TEST_F(ResourceManagerTest, RemoveSpriteDropsItsTextureAndTakesItOut) {
  auto& cache = engine::TextureCache::sharedTextureCache();
  auto parent = engine::Node::create();
  // The test's own handle keeps the sprite alive after its parent lets go, so its parent pointer
  // can still be checked.
  auto sprite = cachedSprite("hill.png");
  auto other = cachedTexture("sky.png");
  parent->addChild(sprite);
  rm().removeSprite(sprite.get());
  EXPECT_EQ(cache.textureForKey("hill.png"), nullptr);
  // Only the removed sprite's texture may go; a texture the sprite does not use stays in the
  // cache.
  EXPECT_EQ(cache.textureForKey("sky.png"), other);
  EXPECT_EQ(sprite->getParent(), nullptr);
  EXPECT_TRUE(parent->getChildren().empty());

  const size_t before = cache.count();
  // Null is accepted and leaves the cache as it was.
  rm().removeSprite(nullptr);
  EXPECT_EQ(cache.count(), before);
}

TEST_F(ResourceManagerTest, RemoveToggleItemRemovesEveryImageAndTexture) {
  auto& cache = engine::TextureCache::sharedTextureCache();
  // Each item has a normal and a selected image, so two items make four textures. All four must
  // go, including those of the item the toggle is not showing.
  auto onItem = engine::MenuItemSprite::create(cachedSprite("tab_on.png"), cachedSprite("tab_on_sel.png"));
  auto offItem = engine::MenuItemSprite::create(cachedSprite("tab_off.png"), cachedSprite("tab_off_sel.png"));
  auto toggle = engine::MenuItemToggle::create({onItem, offItem});
  // A texture that no item uses, to show that the removal does not simply empty the cache.
  auto kept = cachedTexture("other.png");
  rm().removeTogleMenuItem(toggle.get());
  for (const char* key : {"tab_on.png", "tab_on_sel.png", "tab_off.png", "tab_off_sel.png"})
    EXPECT_EQ(cache.textureForKey(key), nullptr) << key;
  EXPECT_EQ(cache.textureForKey("other.png"), kept);
  // The images hang under their item as children, so an empty list shows that they were taken out
  // along with their textures.
  EXPECT_TRUE(onItem->getChildren().empty());
  EXPECT_TRUE(offItem->getChildren().empty());
}

}  // namespace
