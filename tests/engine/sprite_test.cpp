/*
 * Checks what sprites hand to the renderer: texture coordinates, vertex colours, blend state and
 * whether a draw happens at all. Render devices that need no screen stand in for the real one and
 * count or record the calls. The remaining tests draw into a render texture and purge the texture
 * cache through the director. Device, director and cache are shared, so the order of setting and
 * resetting them matters.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/NullRenderDevice.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "graphics_test_support.h"

using namespace engine;
using graphics_test::writeSolidPNG;

namespace {

// Supplies two pictures of equal size and colour: sky.png is opaque, glass.png has alpha 128,
// which lets the blending test vary translucency alone.
class SpriteTest : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    writeSolidPNG(folder.file("sky.png"), 64, 32, 100, 150, 200);
    writeSolidPNG(folder.file("glass.png"), 64, 32, 100, 150, 200, 128);
  }
};

TEST_F(SpriteTest, TextureRectGivesCoordinatesAndSize) {
  struct Case {
    const char* what;
    Rect rect;
    bool flipX;
    float left, right, top, bottom;  // expected s and t
  } cases[] = {
      {"whole picture", Rect(0, 0, 64, 32), false, 0, 1, 0, 1},
      {"right half", Rect(32, 0, 32, 32), false, 0.5f, 1, 0, 1},
      {"flipped", Rect(32, 8, 32, 16), true, 1, 0.5f, 0.25f, 0.75f},
      // Wider than the texture and scrolled: a repeating texture tiles it.
      {"scrolled past the edge", Rect(100, 0, 96, 32), false, 100 / 64.f, 196 / 64.f, 0, 1},
  };
  // Coordinates are the rectangle divided by the 64 x 32 texture. For the flipped case, x 32 to 64
  // gives 0.5 to 1, swapped by the flip, and y 8 to 24 gives 0.25 to 0.75. Values above 1 must
  // stay unwrapped, or the texture would not tile.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = Sprite::create("sky.png");
    s->setFlipX(c.flipX);
    s->setTextureRect(c.rect);
    EXPECT_EQ(s->getContentSize(), c.rect.size);
    const auto& t = s->quad().texCoords;  // bl, br, tl, tr
    EXPECT_FLOAT_EQ(t[0], c.left);
    EXPECT_FLOAT_EQ(t[2], c.right);
    EXPECT_FLOAT_EQ(t[5], c.top);  // the quad's top takes the rectangle's top row
    EXPECT_FLOAT_EQ(t[1], c.bottom);
    EXPECT_FLOAT_EQ(s->quad().positions[6], c.rect.size.width);
  }
}

TEST_F(SpriteTest, DefaultsColourOpacityAndBlending) {
  auto s = Sprite::create("sky.png");
  EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(s->getBlendFunc(), kBlendPremultiplied);
  s->setColor(Color3B{200, 100, 0});
  s->setOpacity(128);
  // Premultiplied pictures: the colour is scaled by the opacity.
  const uint8_t* c = s->quad().colors;
  // Integer division rounds down: 25600 / 255 gives 100 and 12800 / 255 gives 50. Alpha itself is
  // stored unscaled.
  EXPECT_EQ(c[0], 200 * 128 / 255);
  EXPECT_EQ(c[1], 100 * 128 / 255);
  EXPECT_EQ(c[3], 128);

  NullRenderDevice device;
  // A blend function unlike the sprite's own, so that the check after the draw can tell restoring
  // from leaving it alone.
  device.setBlendFunc(kBlendAlpha);
  s->setBlendFunc(BlendFunc{kGL_DST_COLOR, kGL_ZERO});  // multiply, as the hills' picture does
  s->draw(device);
  EXPECT_EQ(device.drawCalls(), 1u);
  EXPECT_EQ(device.blendFunc(), kBlendAlpha);  // handed back to the next draw

  auto empty = Sprite::create();
  empty->draw(device);
  EXPECT_EQ(device.drawCalls(), 1u);  // nothing to draw
}

TEST_F(SpriteTest, RenderTextureWorksHeadless) {
  Director::sharedDirector().setContentScaleFactor(2);
  auto rt = RenderTexture::create(100, 50);
  ASSERT_NE(rt, nullptr);
  // The size asked for is in points: 100 at scale 2 makes 200 pixels, while the sprite still
  // measures 100 x 50.
  EXPECT_EQ(rt->getTexture()->getPixelsWide(), 200);
  EXPECT_EQ(rt->getSprite()->getContentSize(), Size(100, 50));
  EXPECT_TRUE(rt->getSprite()->isFlipY());

  auto device = std::make_shared<NullRenderDevice>();
  setRenderDevice(device);
  rt->beginWithClear(0, 0, 0, 0);
  EXPECT_TRUE(rt->isDrawing());
  Sprite::create("sky.png")->visit(*device);
  rt->end();
  // Begin, visit and end must pop every matrix they push.
  EXPECT_EQ(device->matrixDepth(), 0);
  EXPECT_FALSE(rt->isDrawing());
  setRenderDevice(nullptr);
  EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

TEST_F(SpriteTest, DirectorPurgeDropsOnlyUnusedPictures) {
  writeSolidPNG(folder.file("other.png"), 2, 2, 0, 0, 0);
  auto kept = Sprite::create("sky.png");
  // The returned pointer is not kept, so the cache is the sole owner and the purge may drop this
  // picture; the sprite above protects its own.
  TextureCache::sharedTextureCache().addImage("other.png");
  Director::sharedDirector().purgeCachedData();
  EXPECT_NE(TextureCache::sharedTextureCache().textureForKey("sky.png"), nullptr);
  EXPECT_EQ(TextureCache::sharedTextureCache().textureForKey("other.png"), nullptr);
  // A fresh director (tests, a restart) gets the hook too.
  Director::resetSharedDirector();
  TextureCache::sharedTextureCache().addImage("other.png");
  Director::sharedDirector().purgeCachedData();
  EXPECT_EQ(TextureCache::sharedTextureCache().textureForKey("other.png"), nullptr);
}

}  // namespace

namespace {

// Records whether blending was on at each draw.
struct BlendRecorder : NullRenderDevice {
  // Keeps the state here for drawArrays to copy. It starts as true, so a sprite that never
  // switches blending counts as blended.
  void setBlendEnabled(bool on) override { blending = on; }
  void drawArrays(Primitive mode, const VertexArrays& a, int first, int count) override {
    NullRenderDevice::drawArrays(mode, a, first, count);
    drawnBlended.push_back(blending);
  }
  bool blending = true;
  std::vector<bool> drawnBlended;
};

TEST_F(SpriteTest, AnOpaquePictureAtFullOpacityIsDrawnWithoutBlending) {
  struct Case {
    const char* what;
    const char* file;
    bool opaquePicture;
    uint8_t opacity;
    BlendFunc blend;
    bool blended;
  } cases[] = {
      {"said to be opaque", "glass.png", true, 255, kBlendPremultiplied, false},
      {"a file without a translucent pixel", "sky.png", false, 255, kBlendPremultiplied, false},
      {"translucent picture", "glass.png", false, 255, kBlendPremultiplied, true},
      {"opaque but fading", "sky.png", true, 128, kBlendPremultiplied, true},
      {"opaque but additive", "sky.png", true, 255, kBlendAdditive, true},
  };
  // Blending is skipped when the picture is opaque, by the flag or by its own pixels, and opacity
  // is 255 and the blend function is the premultiplied one. The first case shows that the flag
  // wins over the real alpha of glass.png; the last two each break one of the other conditions.
  auto recorder = std::make_shared<BlendRecorder>();
  setRenderDevice(recorder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    recorder->drawnBlended.clear();
    auto s = Sprite::create(c.file);
    s->setOpaquePicture(c.opaquePicture);
    s->setOpacity(c.opacity);
    s->setBlendFunc(c.blend);
    s->draw(*recorder);
    // Stops the test here if nothing was drawn, since the next line indexes the first entry.
    ASSERT_EQ(recorder->drawnBlended.size(), 1u);
    EXPECT_EQ(recorder->drawnBlended[0], c.blended);
    EXPECT_TRUE(recorder->blending) << "the next draw finds blending on";
  }
  setRenderDevice(std::make_shared<NullRenderDevice>());
}

}  // namespace
