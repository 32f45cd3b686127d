#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "engine/Image.h"
#include "engine/ImagePreload.h"
#include "engine/NullRenderDevice.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "graphics_test_support.h"
#include "platform/Bundle.h"

using namespace engine;
using graphics_test::GraphicsTest;
using graphics_test::writeSolidPNG;
using testsupport::logged;

class TextureCacheTest : public GraphicsTest {};

TEST_F(TextureCacheTest, SameNameGivesSameTextureWithItsPixelAndPointSize) {
  // Neither side a power of two: uploaded as it is (see TexturePadTest).
  writeSolidPNG(folder.file("coin.png"), 12, 10, 255, 0, 0);
  auto& cache = TextureCache::sharedTextureCache();
  auto a = cache.addImage("coin.png");
  auto b = cache.addImage("coin.png");
  EXPECT_EQ(a, b);
  EXPECT_FALSE(cache.isPlaceholder(a));
  EXPECT_EQ(a->getPixelsWide(), 12);
  EXPECT_EQ(a->getPixelsHigh(), 10);
  EXPECT_EQ(a->getContentSize(), Size(12, 10));
  EXPECT_EQ(cache.textureForKey("coin.png"), a);

  // Retina: a picture file is 1x, a point per pixel (drawn at twice its
  // pixel size); a texture made at screen resolution counts half as many points.
  Director::sharedDirector().setContentScaleFactor(2);
  EXPECT_EQ(a->getContentSize(), Size(12, 10));
  EXPECT_EQ(Sprite::create("coin.png")->getContentSize(), Size(12, 10));
  std::vector<uint8_t> px(20 * 10 * 4, 255);
  auto screenRes = Texture2D::createWithData(px.data(), PixelFormat::RGBA8888, 20, 10);
  EXPECT_EQ(screenRes->getContentSize(), Size(10, 5));
  auto sprite = Sprite::createWithTexture(screenRes, Rect(0, 0, 5, 5));
  EXPECT_EQ(sprite->getTextureRectInPixels(), Rect(0, 0, 10, 10));
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsWhatSpritesHold) {
  writeSolidPNG(folder.file("held.png"), 4, 4, 0, 255, 0);
  writeSolidPNG(folder.file("loose.png"), 4, 4, 0, 0, 255);
  auto& cache = TextureCache::sharedTextureCache();
  auto sprite = Sprite::create("held.png");
  cache.addImage("loose.png");
  ASSERT_EQ(cache.count(), 2u);

  cache.removeUnusedTextures();
  EXPECT_EQ(cache.count(), 1u);
  EXPECT_EQ(cache.textureForKey("held.png"), sprite->getTexture());
  EXPECT_EQ(cache.textureForKey("loose.png"), nullptr);

  // Removing by texture forgets it, yet the sprite keeps drawing it.
  cache.removeTexture(sprite->getTexture());
  EXPECT_EQ(cache.count(), 0u);
  EXPECT_NE(sprite->getTexture(), nullptr);
  // A new load is a new texture.
  EXPECT_NE(cache.addImage("held.png"), sprite->getTexture());
  cache.removeTextureForKey("held.png");
  cache.addImage("loose.png");
  cache.removeAllTextures();
  EXPECT_EQ(cache.count(), 0u);
}

TEST_F(TextureCacheTest, MissingOrBrokenFileGivesPlaceholderAndNamesTheFile) {
  folder.write("broken.png", "this is not a picture");
  auto& cache = TextureCache::sharedTextureCache();
  for (const char* name : {"nothere.png", "broken.png"}) {
    SCOPED_TRACE(name);
    platform::clearLog();
    auto t = cache.addImage(name);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(cache.isPlaceholder(t));
    EXPECT_EQ(t->getPixelsWide(), 16);
    EXPECT_TRUE(logged(name));
    // Asked again (a sprite per frame): no new error line.
    platform::clearLog();
    EXPECT_TRUE(cache.isPlaceholder(cache.addImage(name)));
    EXPECT_FALSE(logged(name));
  }
  // Not cached under the name: the file appearing later is picked up.
  writeSolidPNG(folder.file("nothere.png"), 2, 2, 1, 2, 3);
  EXPECT_FALSE(cache.isPlaceholder(cache.addImage("nothere.png")));
}

TEST(ImageTest, DecodesPremultiplied) {
  testsupport::TempFolder folder{"quimble-gfx"};
  writeSolidPNG(folder.file("half.png"), 3, 2, 200, 100, 50, 128);
  Image img;
  ASSERT_TRUE(img.initWithFile(folder.file("half.png")));
  EXPECT_EQ(img.width(), 3);
  EXPECT_EQ(img.height(), 2);
  EXPECT_TRUE(img.hasAlpha());
  const auto& p = img.pixels();
  EXPECT_EQ(p[0], 100);  // 200 * 128 / 255
  EXPECT_EQ(p[1], 50);
  EXPECT_EQ(p[2], 25);
  EXPECT_EQ(p[3], 128);
  Image bad;
  EXPECT_FALSE(bad.initWithFile(folder.file("none.png")));
  EXPECT_FALSE(bad.error().empty());
}

TEST(TexturePadTest, OnePowerOfTwoSideGetsItsEdgeCopiedOnce) {
  struct Case {
    int w, h, padW, padH;
  } cases[] = {{8, 6, 9, 6}, {6, 8, 6, 9}, {1024, 768, 1025, 768}, {8, 8, 8, 8}, {6, 5, 6, 5}, {1, 3, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    std::vector<uint8_t> rgba(static_cast<size_t>(c.w) * c.h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 13 + 1);
    int w = c.w, h = c.h;
    const std::vector<uint8_t> padded = Texture2D::padToOneSizeClass(rgba, w, h);
    EXPECT_EQ(w, c.padW);
    EXPECT_EQ(h, c.padH);
    if (w == c.w && h == c.h) {
      EXPECT_TRUE(padded.empty());
      continue;
    }
    ASSERT_EQ(padded.size(), static_cast<size_t>(w) * h * 4);
    // Every texel of the padded picture is the original's nearest: its own
    // inside, the last column's or row's on the pad.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 4; ++k)
          ASSERT_EQ(padded[(static_cast<size_t>(y) * w + x) * 4 + k],
                    rgba[(static_cast<size_t>(std::min(y, c.h - 1)) * c.w + std::min(x, c.w - 1)) * 4 + k])
              << "texel " << x << "," << y;
  }
}

TEST(TexturePadTest, PaddedPictureKeepsItsSizeInPointsAndTexels) {
  std::vector<uint8_t> straight(8 * 6 * 4, 255);
  Image image;
  image.initWithRGBA(8, 6, straight);
  auto tex = Texture2D::createWithImage(image);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->getPixelsWide(), 9);
  EXPECT_EQ(tex->getPixelsHigh(), 6);
  EXPECT_EQ(tex->getContentSize().width, 8);
  EXPECT_EQ(tex->getContentSize().height, 6);
  EXPECT_FLOAT_EQ(tex->getMaxS(), 8.f / 9.f);
  EXPECT_FLOAT_EQ(tex->getMaxT(), 1.f);
  auto sprite = Sprite::createWithTexture(tex);
  EXPECT_EQ(sprite->getContentSize().width, 8);
  // The sprite's texture coordinates end at the picture's last texel, not the pad's.
  EXPECT_FLOAT_EQ(sprite->quad().texCoords[2], 8.f / 9.f);
}

namespace {
// What each upload was handed, and on which thread.
struct UploadRecorder : NullRenderDevice {
  TextureHandle createTexture(int w, int h, PixelFormat f, const void* pixels) override {
    const auto* p = static_cast<const uint8_t*>(pixels);
    uploads.push_back({w, h, std::vector<uint8_t>(p, p + static_cast<size_t>(w) * h * 4), std::this_thread::get_id()});
    return NullRenderDevice::createTexture(w, h, f, pixels);
  }
  struct Upload {
    int w, h;
    std::vector<uint8_t> pixels;
    std::thread::id thread;
  };
  std::vector<Upload> uploads;
};
}  // namespace

// Start-up decodes the title's pictures on a worker: the cache takes them
// from there and uploads on its own thread the very pixels it would have
// decoded itself; a broken file falls back to the usual error.
TEST_F(TextureCacheTest, PicturesDecodedAheadUploadAsTheirOwnDecodeOnTheCallingThread) {
  // Mixed sizes and a soft alpha, so padding and premultiplying show.
  writeSolidPNG(folder.file("bg.png"), 16, 10, 200, 40, 90, 128);
  writeSolidPNG(folder.file("button.png"), 6, 6, 10, 250, 30);
  std::FILE* f = std::fopen(folder.file("broken.png").c_str(), "wb");
  std::fputs("\x89PNG not really", f);
  std::fclose(f);
  auto path = [](const char* name) { return platform::Bundle::mainBundle().findResource(name); };
  auto uploadsOf = [&](bool ahead) {
    TextureCache::purgeSharedTextureCache();
    auto device = std::make_shared<UploadRecorder>();
    setRenderDevice(device);
    auto& preload = ImagePreload::shared();
    if (ahead) preload.start({path("bg.png"), path("button.png"), path("broken.png")});
    auto& cache = TextureCache::sharedTextureCache();
    EXPECT_FALSE(cache.isPlaceholder(cache.addImage("bg.png")));
    EXPECT_FALSE(cache.isPlaceholder(cache.addImage("button.png")));
    platform::clearLog();
    EXPECT_TRUE(cache.isPlaceholder(cache.addImage("broken.png")));
    EXPECT_TRUE(logged("broken image \"broken.png\""));
    EXPECT_EQ(preload.waiting(), 0u) << "every picture asked for was taken";
    preload.finish();
    setRenderDevice(nullptr);
    return device->uploads;
  };
  const auto ahead = uploadsOf(true), here = uploadsOf(false);
  ASSERT_EQ(ahead.size(), 3u);  // and the placeholder
  ASSERT_EQ(here.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ahead[i].w, here[i].w);
    EXPECT_EQ(ahead[i].h, here[i].h);
    EXPECT_EQ(ahead[i].pixels, here[i].pixels);
    EXPECT_EQ(ahead[i].thread, std::this_thread::get_id());
  }
}

// What the first screen did not take is dropped, and a later ask decodes as always.
TEST_F(TextureCacheTest, PicturesNotTakenAreDroppedAtTheEndOfStartUp) {
  writeSolidPNG(folder.file("unused.png"), 4, 4, 1, 2, 3);
  auto& preload = ImagePreload::shared();
  preload.start({platform::Bundle::mainBundle().findResource("unused.png")});
  preload.finish();
  EXPECT_EQ(preload.waiting(), 0u);
  EXPECT_FALSE(preload.take(platform::Bundle::mainBundle().findResource("unused.png")));
  auto& cache = TextureCache::sharedTextureCache();
  EXPECT_FALSE(cache.isPlaceholder(cache.addImage("unused.png")));
}

TEST(ImageTest, APngChunkLongerThanTheFileIsRefusedBeforeDecoding) {
  // A 46x56 header, then a data chunk whose length says 2 GB: the decoder
  // would grow its buffer to that before noticing the file ends.
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0,    0,    13,
                                    'I',  'H', 'D', 'R', 0,    0,    0,    46,   0,    0,    0,    56,
                                    8,    6,   0,   0,   0,    0x82, 0x36, 0xca, 0xb1, 0x7f, 0xff, 0xff,
                                    0xf0, 'I', 'D', 'A', 'T',  0x68, 0x81, 0xed, 0xd8};
  engine::Image image;
  EXPECT_FALSE(image.initWithData(png.data(), png.size()));
  EXPECT_NE(image.error().find("a PNG chunk is longer than the file"), std::string::npos) << image.error();
}
