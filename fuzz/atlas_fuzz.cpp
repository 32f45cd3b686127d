// The sprite-frame atlas over any bytes (a property list, XML or binary):
// its frames made into sprites on a headless texture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setLogQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> pixels(64 * 32 * 4, 0x80);
  static const auto texture = engine::Texture2D::createWithData(pixels.data(), engine::PixelFormat::RGBA8888, 64, 32,
                                                                engine::Size(64, 32), true, 1);
  auto& cache = engine::SpriteFrameCache::sharedSpriteFrameCache();
  cache.removeSpriteFrames();
  if (cache.addSpriteFramesWithData(std::vector<uint8_t>(data, data + size), "fuzz.plist", texture)) {
    for (const auto& name : cache.frameNames()) {
      auto sprite = engine::Sprite::createWithSpriteFrameName(name);
      if (sprite) (void)sprite->quad();
    }
  }
  platform::clearLog();
  return 0;
}
