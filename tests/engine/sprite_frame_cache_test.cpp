/*
 * Loads small atlas property lists, built as text by one helper, into the shared frame cache and
 * checks what comes out: frame data, the quads of sprites made by frame name, and what survives
 * each kind of removal. The cache is shared, so a test that loads several good atlases empties it
 * between loads. Refused input must show both in the result and in the log.
 */
#include <gtest/gtest.h>

#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "graphics_test_support.h"

using namespace engine;
using graphics_test::GraphicsTest;
using graphics_test::writeSolidPNG;
using testsupport::logged;

namespace {

// Two frames of a 64 x 32 atlas: "plain" as it is, "turned" stored a quarter
// turn clockwise and trimmed from a 20 x 30 original.
std::string atlas(int format) {
  // Both formats carry the same values under different keys; a number other than 3 gets the format
  // 2 keys.
  bool v3 = format == 3;
  auto frame = [&](const char* name, const char* rect, const char* offset, const char* source, bool rotated) {
    std::string s = std::string("<key>") + name + "</key><dict>";
    s += std::string("<key>") + (v3 ? "textureRect" : "frame") + "</key><string>" + rect + "</string>";
    s += std::string("<key>") + (v3 ? "spriteOffset" : "offset") + "</key><string>" + offset + "</string>";
    s += std::string("<key>") + (v3 ? "textureRotated" : "rotated") + "</key>" + (rotated ? "<true/>" : "<false/>");
    s += std::string("<key>") + (v3 ? "spriteSourceSize" : "sourceSize") + "</key><string>" + source + "</string>";
    return s + "</dict>";
  };
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>)") +
         frame("plain.png", "{{0,0},{16,8}}", "{0,0}", "{16,8}", false) +
         frame("turned.png", "{{32,0},{10,24}}", "{2,-1}", "{20,30}", true) +
         "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
         "</integer><key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
}

// Puts the picture that the atlas names on disk before each test. Its size matters, as texture
// coordinates are divided by 64 x 32; its colour does not, as no pixel is read here.
class SpriteFrameCacheTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    writeSolidPNG(folder.file("sheet.png"), 64, 32, 10, 20, 30);
  }
};

TEST_F(SpriteFrameCacheTest, ReadsAtlasFramesInEachFormat) {
  for (int format : {2, 3}) {
    SCOPED_TRACE(format);
    auto& cache = SpriteFrameCache::sharedSpriteFrameCache();
    // Both rounds use the same frame names, so leftovers from format 2 could otherwise pass for
    // format 3.
    cache.removeSpriteFrames();
    folder.write("ui.plist", atlas(format));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui.plist"));
    EXPECT_EQ(cache.count(), 2u);

    auto plain = cache.spriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture(), TextureCache::sharedTextureCache().textureForKey("sheet.png"));
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 16, 8));

    auto turned = cache.spriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getOffsetInPixels(), Vec2(2, -1));

    auto sprite = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(sprite, nullptr);
    // The node is as big as the untrimmed picture; the quad sits at the trim
    // offset from the centre.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 30));
    // Corners run bottom-left, bottom-right, top-left, top-right, two floats each. The 10 x 24
    // region is centred in the 20 x 30 original, then moved by the offset: left 2 + 5 = 7, bottom
    // -1 + 3 = 2.
    const auto& q = sprite->quad();
    EXPECT_FLOAT_EQ(q.positions[0], 2 + (20 - 10) / 2.f);
    EXPECT_FLOAT_EQ(q.positions[1], -1 + (30 - 24) / 2.f);
    EXPECT_FLOAT_EQ(q.positions[6] - q.positions[0], 10);
    // Stored turned: the quad's bottom-left samples the region's top-left,
    // its top-left the region's top-right.
    EXPECT_FLOAT_EQ(q.texCoords[0], 32 / 64.f);
    EXPECT_FLOAT_EQ(q.texCoords[1], 0);
    // The rect gives the upright size, but the turned region covers 24 x 10 texels of the sheet,
    // so s runs from 0.5 to 56 / 64 = 0.875 and t from 0 to 0.3125.
    EXPECT_FLOAT_EQ(q.texCoords[4], (32 + 24) / 64.f);
    EXPECT_FLOAT_EQ(q.texCoords[3], 10 / 32.f);
    EXPECT_TRUE(sprite->isFrameDisplayed(turned));
    EXPECT_FALSE(sprite->isFrameDisplayed(plain));
    sprite->setDisplayFrame(plain);
    EXPECT_TRUE(sprite->isFrameDisplayed(plain));
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
  }
}

TEST_F(SpriteFrameCacheTest, BadAtlasesAndNamesAreLoggedNotFatal) {
  auto& cache = SpriteFrameCache::sharedSpriteFrameCache();
  folder.write("junk.plist", "{{{ not a plist");
  folder.write("noframes.plist",
               R"(<?xml version="1.0"?><plist version="1.0"><dict><key>x</key><string>y</string></dict></plist>)");
  for (const char* name : {"absent.plist", "junk.plist", "noframes.plist"}) {
    SCOPED_TRACE(name);
    platform::clearLog();
    EXPECT_FALSE(cache.addSpriteFramesWithFile(name));
    EXPECT_TRUE(logged(name));
  }
  EXPECT_EQ(cache.count(), 0u);
  platform::clearLog();
  // An unknown frame name gives null, not a placeholder sprite.
  EXPECT_EQ(Sprite::createWithSpriteFrameName("backbutton.png"), nullptr);
  EXPECT_TRUE(logged("backbutton.png"));
}

TEST_F(SpriteFrameCacheTest, RemoveUnusedKeepsFramesSomeoneHolds) {
  auto& cache = SpriteFrameCache::sharedSpriteFrameCache();
  folder.write("ui.plist", atlas(2));
  ASSERT_TRUE(cache.addSpriteFramesWithFile("ui.plist"));
  auto tex = TextureCache::sharedTextureCache().addImage("sheet.png");
  auto mine = SpriteFrame::create(tex, Rect(0, 0, 4, 4));
  cache.addSpriteFrame(mine, "mine");
  // Now plain.png and mine each have an owner outside the cache; turned.png has none and is the
  // one to go.
  auto held = cache.spriteFrameByName("plain.png");

  cache.removeUnusedSpriteFrames();
  EXPECT_TRUE(cache.hasSpriteFrame("plain.png"));
  EXPECT_TRUE(cache.hasSpriteFrame("mine"));
  EXPECT_FALSE(cache.hasSpriteFrame("turned.png"));
  // Unlike the call above, this drops frames that are still held.
  cache.removeSpriteFrames();
  EXPECT_EQ(cache.count(), 0u);
}

// Numbers are checked before they are converted: a format of 1e11 made an
// int is undefined, and a frame of 1e30 or inf pixels no texture has.
TEST_F(SpriteFrameCacheTest, NumbersOutOfRangeRefuseTheAtlasOrTheFrame) {
  auto& cache = SpriteFrameCache::sharedSpriteFrameCache();
  const std::string good = atlas(2);
  // Replaces the first match in a copy of the good atlas, so a case differs in one value. The
  // piece must occur, or replace throws on npos.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    size_t frames;  // kept; none means the atlas is refused
    const char* logged;
  };
  // A bad format or an oversized file refuses the whole atlas; a bad frame is dropped alone and
  // the other kept, hence 1. As a float 1e39 overflows to infinity, the limit being about 3.4e38.
  // The last case only adds 17 MiB of spaces to a good atlas.
  const Case cases[] = {
      {"format 1e11", with("<integer>2</integer>", "<real>1e11</real>"), 0, "format"},
      {"format -1e300", with("<integer>2</integer>", "<real>-1e300</real>"), 0, "format"},
      {"format 2.5", with("<integer>2</integer>", "<real>2.5</real>"), 0, "format"},
      {"format as huge text", with("<integer>2</integer>", "<string>1e11</string>"), 0, "format"},
      {"a frame of 1e30 pixels", with("{{0,0},{16,8}}", "{{0,0},{1e30,8}}"), 1, "plain.png"},
      {"a frame of inf pixels", with("{{0,0},{16,8}}", "{{0,0},{16,1e39}}"), 1, "plain.png"},
      {"an offset of 1e39", with("{2,-1}", "{1e39,-1}"), 1, "turned.png"},
      {"an atlas over the size bound", good + std::string(17u << 20, ' '), 0, "larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cache.removeSpriteFrames();
    folder.write("odd.plist", c.text);
    platform::clearLog();
    EXPECT_EQ(cache.addSpriteFramesWithFile("odd.plist"), c.frames > 0);
    EXPECT_EQ(cache.count(), c.frames);
    EXPECT_TRUE(logged(c.logged));
  }
}

}  // namespace
