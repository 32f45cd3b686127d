#pragma once
// Shared by the drawing tests: a fresh temporary resource folder, small PNGs
// written into it, and caches/director reset around each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/LabelBMFont.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TempFolder.h"

namespace graphics_test {

// A w x h picture of one straight (not premultiplied) RGBA colour.
inline void writeSolidPNG(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
  }
  ASSERT_TRUE(engine::writePNG(path, px, w, h));
}

// Each test: its own resource folder, empty caches, a fresh director.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    platform::clearLog();
    platform::setResourceDirectoryOverride(folder.path());
    engine::Director::resetSharedDirector();
    engine::TextureCache::purgeSharedTextureCache();
    engine::SpriteFrameCache::purgeSharedSpriteFrameCache();
    engine::BMFontConfiguration::purgeCache();
  }
  void TearDown() override {
    engine::TextureCache::purgeSharedTextureCache();
    engine::SpriteFrameCache::purgeSharedSpriteFrameCache();
    engine::BMFontConfiguration::purgeCache();
    platform::setResourceDirectoryOverride("");
    platform::setLogQuiet(false);
  }
  testsupport::TempFolder folder{"quimble-gfx"};
};

}  // namespace graphics_test
