// The sky headless: its pictures follow the stored world, the visible
// rectangle tiles the square texture, scrolling and the zoom floor, and
// what painting it holds in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/NullRenderDevice.h"
#include "engine/TextureCache.h"
#include "fresh_state.h"
#include "kit/AppSettings.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "play/Sky.h"
#include "testsupport/TempFolder.h"

namespace {

class SkyTest : public ::testing::Test {
 protected:
  void SetUp() override { use(platform::DeviceProfile::IPhone); }
  void use(platform::DeviceProfile profile) { useFreshDeviceAndData(profile, dir_); }
  void TearDown() override {
    platform::UserDefaults::resetStandard();
    platform::setResourceDirectoryOverride("");
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    engine::Director::resetSharedDirector();
  }
  testsupport::TempFolder dir_;
};

TEST_F(SkyTest, PicturesFollowTheStoredWorldNotTheLevelsName) {
  AppSettings::setStage(2);
  Sky::setBackgroundImage("backTxt_snow.jpg", 1);
  EXPECT_EQ(Sky::backImageBase(), "backTxt_desert");
  EXPECT_EQ(Sky::skyImageBase(), "sky_desert");
  // No world stored in range: the world being played gives them.
  for (int stored : {0, 7, -3}) {
    AppSettings::setStage(stored);
    platform::clearLog();
    Sky::setBackgroundImage("backTxt_snow.jpg", 5);
    EXPECT_EQ(Sky::backImageBase(), "backTxt_magical") << stored;
    EXPECT_TRUE(logged("using world 5's pictures"));
  }
}

TEST_F(SkyTest, VisibleRectangleTilesTheTextureAndScrolls) {
  struct Case {
    platform::DeviceProfile profile;
    int size;
    float width, floor, y;
  };
  for (const Case& c : std::vector<Case>{{platform::DeviceProfile::IPhone, 1024, 1536, 0.3125f, -20},
                                         {platform::DeviceProfile::IPad, 2048, 1024.f / 384 * 2048, 0.1875f, -50}}) {
    use(c.profile);
    AppSettings::setStage(1);
    Sky::setBackgroundImage("", 1);
    auto sky = Sky::skyWithTextureSize(c.size);
    ASSERT_NE(sky, nullptr);
    const auto& s = sky->sprite();
    ASSERT_EQ(s->getParent(), sky.get());
    EXPECT_NEAR(s->getTextureRect().size.width, c.width, 0.01);
    EXPECT_EQ(s->getTextureRect().size.height, c.size);
    EXPECT_EQ(s->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(s->getPosition(), engine::Vec2(0, c.y));
    EXPECT_EQ(s->getTexture()->getTexParameters().wrapS, engine::kGL_REPEAT);
    // The pictures repeat across the texture's width: it holds them once.
    EXPECT_EQ(s->getTexture()->getContentSize(), engine::Size(c.size / 2.f, c.size));

    // Far past the texture's width it still just moves the rectangle.
    sky->setOffsetX(5000);
    EXPECT_EQ(s->getTextureRect().origin.x, 5000);
    EXPECT_NEAR(s->getTextureRect().size.width, c.width, 0.01);

    sky->setScale(0.1f);
    EXPECT_FLOAT_EQ(sky->scale(), c.floor);
    EXPECT_FLOAT_EQ(s->getScale(), c.floor);
    sky->setScale(0.5f);
    EXPECT_FLOAT_EQ(s->getScale(), 0.5f);
  }
}

TEST_F(SkyTest, AnUnchangedOffsetOrScaleLeavesTheSpriteAlone) {
  auto sky = Sky::skyWithTextureSize(1024);
  ASSERT_NE(sky, nullptr);
  sky->setOffsetX(300);
  // Someone else moved the rectangle: the same offset again does not put it back.
  sky->sprite()->setTextureRect(engine::Rect(1, 0, 1536, 1024));
  sky->setOffsetX(300);
  EXPECT_EQ(sky->sprite()->getTextureRect().origin.x, 1);
  sky->setScale(0.7f);
  sky->sprite()->setScale(2);
  sky->setScale(0.7f);
  EXPECT_EQ(sky->sprite()->getScale(), 2);
}

TEST_F(SkyTest, ThePaintedPicturesLeaveTheCacheUnlessSomeoneElseHoldsThem) {
  AppSettings::setStage(1);
  Sky::setBackgroundImage("", 1);
  auto& cache = engine::TextureCache::sharedTextureCache();
  cache.removeAllTextures();
  // Painted once per play scene: nothing keeps them afterwards.
  auto sky = Sky::skyWithTextureSize(1024);
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(cache.textureForKey("backTxt_snow.jpg"), nullptr);
  EXPECT_EQ(cache.textureForKey("sky_snow.jpg"), nullptr);

  // A picture another node still shows stays shared.
  auto held = cache.addImage("sky_snow.jpg");
  ASSERT_NE(held, nullptr);
  ASSERT_FALSE(cache.isPlaceholder(held));
  auto again = Sky::skyWithTextureSize(1024);
  EXPECT_EQ(cache.textureForKey("sky_snow.jpg"), held);
  EXPECT_EQ(cache.textureForKey("backTxt_snow.jpg"), nullptr);
}

// Counts the bytes of the textures alive on the device and their peak.
class TextureBytesDevice : public engine::NullRenderDevice {
 public:
  engine::TextureHandle createTexture(int w, int h, engine::PixelFormat f, const void* p) override {
    const engine::TextureHandle t = NullRenderDevice::createTexture(w, h, f, p);
    live_[t] = static_cast<size_t>(w) * h * 4;
    bytes_ += live_[t];
    peak_ = std::max(peak_, bytes_);
    made_.push_back({w, h});
    return t;
  }
  void deleteTexture(engine::TextureHandle t) override {
    // GL keeps a deleted texture's memory while a queued draw still reads it.
    if (queued_.count(t)) ++deletedWhileQueued_;
    bytes_ -= live_[t];
    live_.erase(t);
  }
  void bindTexture(engine::TextureHandle t) override { bound_ = t; }
  void drawArrays(engine::Primitive p, const engine::VertexArrays& a, int first, int count) override {
    NullRenderDevice::drawArrays(p, a, first, count);
    if (bound_) queued_.insert(bound_);
  }
  void finish() override { queued_.clear(); }
  int deletedWhileQueued() const { return deletedWhileQueued_; }
  size_t bytes() const { return bytes_; }
  size_t peak() const { return peak_; }
  void resetPeak() {
    peak_ = bytes_;
    made_.clear();
  }
  // Sizes of the textures made since the last resetPeak, in order.
  const std::vector<std::pair<int, int>>& made() const { return made_; }

 private:
  std::map<engine::TextureHandle, size_t> live_;
  size_t bytes_ = 0, peak_ = 0;
  std::vector<std::pair<int, int>> made_;
  std::set<engine::TextureHandle> queued_;
  engine::TextureHandle bound_ = 0;
  int deletedWhileQueued_ = 0;
};

TEST_F(SkyTest, OnlyOnePictureIsHeldBesideThePaintedSkyWhilePainting) {
  use(platform::DeviceProfile::IPad);
  AppSettings::setStage(1);
  Sky::setBackgroundImage("", 1);
  engine::TextureCache::sharedTextureCache().removeAllTextures();
  auto device = std::make_shared<TextureBytesDevice>();
  engine::setRenderDevice(device);
  constexpr size_t kMB = 1024 * 1024;
  // The painted sky is 1024 x 2048 texels, each picture 1024 x 1024.
  constexpr size_t kSky = 8 * kMB, kPicture = 4 * kMB;
  const std::vector<std::pair<int, int>> paintedFromPictures = {{1024, 2048}, {1024, 1024}, {1024, 1024}};
  std::vector<std::shared_ptr<Sky>> skies;
  // A return to the same world paints it again from the same pictures,
  // loaded again since the first painting let them go.
  for (int visit = 0; visit < 2; ++visit) {
    device->resetPeak();
    const size_t before = device->bytes();
    skies.push_back(Sky::skyWithTextureSize(2048));
    ASSERT_NE(skies.back(), nullptr);
    EXPECT_EQ(device->made(), paintedFromPictures) << visit;
    EXPECT_LE(device->peak() - before, kSky + kPicture) << visit;
    EXPECT_EQ(device->bytes() - before, kSky) << visit;
  }
  EXPECT_EQ(device->deletedWhileQueued(), 0);
  skies.clear();
  EXPECT_EQ(device->bytes(), 0u);
  engine::setRenderDevice(std::make_shared<engine::NullRenderDevice>());
}

}  // namespace
