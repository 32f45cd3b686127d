#pragma once
// Shared by the drawing tests: a fresh temporary resource folder, small PNGs
// written into it, and caches/director reset around each test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/LabelBMFont.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace graphics_test {

class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quimble-gfx-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    path_ = made ? made : "";
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }

 private:
  std::string path_;
};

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

inline bool logHas(const std::string& needle) {
  for (const auto& l : platform::logLines())
    if (l.find(needle) != std::string::npos) return true;
  return false;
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
  TempFolder folder;
};

}  // namespace graphics_test
