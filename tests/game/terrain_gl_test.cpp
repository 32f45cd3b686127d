// One real offscreen frame of world 1 level 1 (and world 2, for its tint):
// the hill band shows the world's hill picture times its colour under a dark
// top line, and the sky picture shows above the hills, the right way up.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/RenderDevice.h"
#include "engine/TextureCache.h"
#include "kit/AppSettings.h"
#include "platform/Bundle.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "play/CoinManager.h"
#include "play/DataManager.h"
#include "play/Sky.h"
#include "play/Terrain.h"
#include "testsupport/PixelFrame.h"
#include "testsupport/TempFolder.h"

namespace {

// The least a Terrain needs from its game. The level is fixed at 1, so render chooses only the
// world, and it moves heroNode to the camera's x.
struct Game : Terrain::Game {
  engine::NodePtr heroNode = engine::Node::create();
  int getCurrentLevel() const override { return 1; }
  void StartNewIsland(int) override {}
  engine::Node* hero() const override { return heroNode.get(); }
  bool isInMultiplayer() const override { return false; }
};

using RGB = testsupport::Rgb;
using Frame = testsupport::PixelFrame;
using testsupport::near;

RGB texel(const engine::Image& img, int x, int yFromTop) {
  // The picture repeats sideways. The second modulo brings negative columns into range: with a
  // width of 512, x = -1 becomes 511. Rows don't repeat and are clamped to the picture instead.
  x = ((x % img.width()) + img.width()) % img.width();
  yFromTop = std::clamp(yFromTop, 0, img.height() - 1);
  const size_t i = (static_cast<size_t>(yFromTop) * img.width() + x) * 4;
  return {img.pixels()[i], img.pixels()[i + 1], img.pixels()[i + 2]};
}

// Height of the hill line at world x, interpolated on the first segment that ends at or beyond x:
// between (0, 100) and (10, 120), x = 5 gives 110. Segments without width are passed over, which
// also avoids a division by zero. Beyond the last vertex its height is used. The border must not
// be empty.
float hillAt(const Terrain& t, float x) {
  const auto& b = t.borderVertices();
  for (size_t i = 1; i < b.size(); ++i)
    if (b[i].x >= x && b[i].x > b[i - 1].x)
      return b[i - 1].y + (b[i].y - b[i - 1].y) * (x - b[i - 1].x) / (b[i].x - b[i - 1].x);
  return b.back().y;
}

class TerrainGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 leaves a value already in the environment alone, so another driver can be chosen
    // from outside. Both variables are set before the view is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    platform::setLogQuiet(true);
    platform::Device::current().setProfile(platform::DeviceProfile::IPhone);
    platform::setDataDirectory(dir_.path());
    platform::setResourceDirectoryOverride(QUIMBLE_RESOURCES);
    platform::UserDefaults::resetStandard(dir_.file("defaults.sqlite"));
    engine::Director::resetSharedDirector();
    engine::TextureCache::purgeSharedTextureCache();
    engine::GLView::Options options;
    options.offscreen = true;
    // May be null where no offscreen context can be made, so each test checks it before drawing.
    view_ = engine::GLView::create(options);
  }
  void TearDown() override {
    CoinManager::releaseCoinManager();
    DataManager::releaseDataManager();
    engine::TextureCache::purgeSharedTextureCache();
    view_.reset();
    // The defaults, resource folder, device profile and director are shared by the whole process,
    // so they are put back for the tests that follow.
    platform::UserDefaults::resetStandard();
    platform::setResourceDirectoryOverride("");
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    engine::Director::resetSharedDirector();
  }

  // Draws world w level 1 with the camera at world x `cameraX`, at rest.
  Frame render(int w, float cameraX, std::shared_ptr<Terrain>& terrain, float zoom = 1) {
    AppSettings::setStage(w);
    DataManager::releaseDataManager();
    EXPECT_TRUE(DataManager::sharedManager().loadWorldData(w));
    // The world's data has to be loaded by now, since the background's name comes from it, and the
    // background has to be set before the sky below is painted.
    Sky::setBackgroundImage(DataManager::sharedManager().getBackImageOfStage(), w);
    auto sky = Sky::skyWithTextureSize(1024);
    // Worlds count from 1 and colours from 0, so world 2 uses index 1.
    Terrain::setTerrainColorIndex(w - 1);
    terrain = Terrain::terrainWithWorld(&physics_, &game_);
    auto root = engine::Node::create();
    // The sky is added first so that the hills are drawn over it.
    root->addChild(sky);
    root->addChild(terrain);
    root_ = root;
    sky_ = sky;
    game_.heroNode->setPosition(cameraX, 0);
    terrain->setOffsetY(0);
    terrain->setScale(zoom);
    terrain->setOffsetX(cameraX);
    // The sky scrolls at a fifth of the hills' speed: a terrain offset of 1000 moves it by 200.
    // The sky samples in the first test use the same factor.
    sky->setOffsetX(terrain->offsetX() * 0.2f);
    // The sky shrinks by three quarters of what the hills do: at zoom 0.4 its scale is 0.55.
    sky->setScale(1 - 0.75f * (1 - zoom));
    return redraw();
  }

  // The last frame's hills and sky drawn again.
  Frame redraw() {
    view_->beginFrame();
    auto& device = engine::renderDevice();
    const engine::BlendFunc before = device.blendFunc();
    root_->visit(device);
    EXPECT_EQ(device.blendFunc(), before) << "the hills and the sky leave the blend function as they found it";
    Frame f = Frame::read(*view_);
    EXPECT_FALSE(f.empty());
    return f;
  }

  testsupport::TempFolder dir_;
  std::unique_ptr<engine::GLView> view_;
  // Holds the scene after render returns, so that redraw can draw the same nodes again.
  engine::NodePtr root_;
  std::shared_ptr<Sky> sky_;
  b2World physics_{b2Vec2(0, -9.8f)};
  Game game_;
};

TEST_F(TerrainGlTest, HillBandAndSkyShowTheirWorldsPictures) {
  if (!view_) GTEST_SKIP() << "no offscreen GL ES 1.1 context";
  struct Case {
    int world;
    const char* tag;
    // Multiplied into the hill picture per channel, where 255 changes nothing: a green of 200
    // under 207 is expected as 162.
    RGB tint;
  };
  for (const Case& c : std::vector<Case>{{1, "snow", {255, 255, 255}}, {2, "desert", {238, 207, 161}}}) {
    SCOPED_TRACE(c.tag);
    std::shared_ptr<Terrain> terrain;
    const float cameraX = 1000;
    const Frame f = render(c.world, cameraX, terrain);
    ASSERT_EQ(f.width(), 480);
    engine::Image hills, sky;
    ASSERT_TRUE(hills.initWithFile(
        platform::Bundle::mainBundle().pathForResource(std::string("hillsTexture_") + c.tag + ".jpg")));
    ASSERT_TRUE(sky.initWithFile(platform::Bundle::mainBundle().pathForResource(std::string("sky_") + c.tag + ".jpg")));

    int bandOk = 0, bandTotal = 0, skyOk = 0, skyTotal = 0, darkLine = 0, lineTotal = 0;
    for (int col = 20; col < 470; col += 23) {
      // World x at the middle of the pixel column. The camera's x stands 60 points from the left
      // edge, so with the camera at 1000 column 20 shows x = 960.5. This relies on one pixel per
      // point, hence the width check above.
      const float worldX = static_cast<float>(col) + 0.5f - 60 + cameraX;
      const float top = hillAt(*terrain, worldX);
      // Inside the band: the picture's row (top first) is 512 minus the depth below the hill line.
      for (int depth = 20; depth < 200 && top - depth > 2; depth += 37) {
        const int y = static_cast<int>(top) - depth;
        // Frame rows count from the bottom and picture rows from the top. With top = 150.3 and
        // depth 20, y is 130, its middle lies 19.8 below the line, and the picture's row is 512 -
        // 19 = 493.
        const RGB p = texel(hills, static_cast<int>(worldX), 512 - static_cast<int>(top - (y + 0.5f)));
        const RGB want{p.r * c.tint.r / 255, p.g * c.tint.g / 255, p.b * c.tint.b / 255};
        bandOk += near(f.at(col, y), want, 24);
        ++bandTotal;
      }
      // Just under the line the band is darker than a little deeper.
      if (top > 12) {
        const RGB line = f.at(col, static_cast<int>(top) - 2);
        const RGB deep = texel(hills, static_cast<int>(worldX), 512 - 8);
        // The drawn pixel is compared with the tinted picture 8 rows deep, not with another drawn
        // pixel. Its three channels together must be more than 60 darker: against a sum of 400,
        // the line has to stay below 340.
        darkLine += line.r + line.g + line.b + 60 < (deep.r * c.tint.r + deep.g * c.tint.g + deep.b * c.tint.b) / 255;
        ++lineTotal;
      }
      // Above the hills: the sky picture, painted at the bottom of the sky texture
      // (the sprite stands 20 points low).
      for (int y = static_cast<int>(top) + 30; y < 320; y += 41) {
        const float skyX = static_cast<float>(col) + cameraX * 0.2f;
        // The 20 makes up for the lowered sprite: frame row 200 shows picture row 512 - 220 = 292.
        const RGB want = texel(sky, static_cast<int>(skyX), 512 - (y + 20));
        skyOk += near(f.at(col, y), want, 24);
        ++skyTotal;
      }
    }
    // Without enough samples the shares below would mean little, and with none at all they would
    // pass as 0 >= 0.
    ASSERT_GT(bandTotal, 20);
    ASSERT_GT(skyTotal, 20);
    // Nine tenths in whole numbers: of 100 samples at least 90 must match. The rest leaves room
    // for samples that land on an edge or are filtered differently.
    EXPECT_GE(bandOk * 10, bandTotal * 9) << bandOk << " of " << bandTotal << " band samples match";
    EXPECT_GE(skyOk * 10, skyTotal * 9) << skyOk << " of " << skyTotal << " sky samples match";
    EXPECT_GE(darkLine * 10, lineTotal * 9) << darkLine << " of " << lineTotal << " top-line samples are dark";
    CoinManager::releaseCoinManager();
  }
}

// Draws one scene twice, first with the whole sky, then after the terrain has been given that sky
// as its backdrop, and compares the two frames pixel by pixel.
TEST_F(TerrainGlTest, TheSkyTheHillsDrawLeavesTheFrameAsTheWholeSkyDid) {
  if (!view_) GTEST_SKIP() << "no offscreen GL ES 1.1 context";
  struct Case {
    float zoom;
    // Zoomed out, a pixel may fall on a tie between two sky texels, which
    // the sky's pieces, cut otherwise than the whole picture, break otherwise.
    int farAllowed, differAllowed;
  } cases[] = {{1, 0, 960}, {0.4f, 1200, 4800}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    std::shared_ptr<Terrain> terrain;
    const Frame whole = render(1, 1300, terrain, c.zoom);
    terrain->setBackdrop(sky_);
    const Frame cut = redraw();
    // Had the terrain drawn no sky pieces, the two frames could agree without testing the cut at
    // all.
    ASSERT_FALSE(terrain->backdropSteps().empty()) << "the cut sky was drawn";
    ASSERT_EQ(whole.rgba().size(), cut.rgba().size());
    int differ = 0, far = 0, holes = 0;
    for (size_t i = 0; i < whole.rgba().size(); i += 4) {
      int d = 0;
      // A pixel's difference is that of its worst colour channel; alpha is ignored. Any difference
      // counts in differ, and only one above 3 counts in far.
      for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(whole.rgba()[i + k] - cut.rgba()[i + k]));
      differ += d > 0;
      far += d > 3;
      // The frame's clear colour where the whole sky showed: a hole in the cut.
      holes += cut.rgba()[i] == 0 && cut.rgba()[i + 1] == 0 && cut.rgba()[i + 2] == 0 && d > 0;
    }
    // A black pixel counts as a hole only if it differs from the first frame, so black that was
    // there before is no failure.
    EXPECT_EQ(holes, 0);
    EXPECT_LE(far, c.farAllowed);
    // At zoom 1 the limit of 960 is two pixels for each of the frame's 480 columns, while
    // farAllowed of 0 permits no difference above 3.
    EXPECT_LT(differ, c.differAllowed) << "a few rounding differences along the hill line at most";
    CoinManager::releaseCoinManager();
  }
}

}  // namespace
