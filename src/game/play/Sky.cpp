#include "play/Sky.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/RenderDevice.h"
#include "engine/TextureCache.h"
#include "kit/AppSettings.h"
#include "kit/ResourceManager.h"
#include "platform/Device.h"
#include "platform/Log.h"

namespace {
std::string g_backImage = "backTxt_snow";
std::string g_skyImage = "sky_snow";
}  // namespace

void Sky::setBackgroundImage(const std::string&, int playedWorld) {
  int w = AppSettings::getStage();
  if (w < 1 || w > ResourceManager::kWorldCount) {
    const int fallback = playedWorld >= 1 && playedWorld <= ResourceManager::kWorldCount ? playedWorld : 1;
    platform::logError("Sky: the stored world " + std::to_string(w) + " is not 1..6; using world " +
                       std::to_string(fallback) + "'s pictures");
    w = fallback;
  }
  const std::string tag = ResourceManager::sharedResourceManager().returnszName(w - 1);
  g_backImage = "backTxt_" + tag;
  g_skyImage = "sky_" + tag;
}

const std::string& Sky::backImageBase() { return g_backImage; }
const std::string& Sky::skyImageBase() { return g_skyImage; }

std::shared_ptr<Sky> Sky::skyWithTextureSize(int size) {
  auto sky = std::make_shared<Sky>();
  if (!sky->initWithTextureSize(size)) return nullptr;
  return sky;
}

bool Sky::initWithTextureSize(int size) {
  textureSize_ = size;
  const engine::Size win = engine::Director::sharedDirector().getWinSize();
  screenW_ = static_cast<int>(win.width);
  screenH_ = static_cast<int>(platform::Device::current().isPad() ? win.height * 0.5f : win.height);
  // Each picture is painted twice side by side, so half the width holds
  // the whole sky: the sprite's rectangle keeps the full texture's numbers
  // and, the texture repeating, samples the very same texels.
  _renderTexture = engine::RenderTexture::create(size / 2, size);
  if (!_renderTexture || screenH_ <= 0) {
    platform::logError("Sky: cannot paint a " + std::to_string(size) + " point sky");
    return false;
  }
  _sprite = generateSprite();
  addChild(_sprite);
  return true;
}

engine::TexturePtr Sky::generateTexture() {
  engine::RenderDevice& d = engine::renderDevice();
  const engine::BlendFunc savedBlend = d.blendFunc();
  _renderTexture->beginWithClear(140 / 255.f, 205 / 255.f, 221 / 255.f, 1.0f);
  const bool pad = platform::Device::current().isPad();
  const std::string suffix = pad ? "-hd.jpg" : ".jpg";
  const float u = pad ? 512.f : 256.f;  // the middle of the iPhone / iPad texture
  // The sky is painted once per play scene: each large picture would only
  // hold memory until the next purge, so it goes as soon as it is painted,
  // before the next one is loaded (unless another node still shows it).
  auto& cache = engine::TextureCache::sharedTextureCache();
  auto paint = [&](const std::string& file, float y) {
    {
      auto picture = engine::Sprite::create(file);
      picture->setAnchorPoint({0.5f, 0.5f});
      picture->setPosition(u, y);
      picture->visit(d);
    }
    // Drawn, not only queued: only then is a deleted picture's memory freed.
    d.finish();
    if (auto t = cache.textureForKey(file); t && t.use_count() == 2) cache.removeTextureForKey(file);
  };
  paint(g_backImage + suffix, pad ? 1536.f : 756.f);
  paint(g_skyImage + suffix, u);
  d.setColor({1, 1, 1, 1});
  _renderTexture->end();
  d.setBlendFunc(savedBlend);
  return _renderTexture->getTexture();
}

engine::SpritePtr Sky::generateSprite() {
  auto texture = generateTexture();
  const float T = static_cast<float>(textureSize_);
  const float width = static_cast<float>(screenW_) / static_cast<float>(screenH_) * T;
  // Wider than the texture: the rectangle tiles it sideways.
  texture->setTexParameters({engine::kGL_NEAREST, engine::kGL_NEAREST, engine::kGL_REPEAT, engine::kGL_REPEAT});
  auto sprite = engine::Sprite::createWithTexture(texture, engine::Rect(0, 0, width, T));
  // Framebuffer rows run bottom up: shown the way it was painted, the sky
  // picture lies behind the hills and the back picture above it, in view
  // when the camera zooms out.
  sprite->setFlipY(true);
  // Painted over an opaque clear colour: every texel is opaque.
  sprite->setOpaquePicture(true);
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition(0, platform::Device::current().isPad() ? -50.f : -20.f);
  return sprite;
}

void Sky::visit(engine::RenderDevice& device) {
  if (drawnByHills_) return;
  Node::visit(device);
}

void Sky::setOffsetX(float x) {
  if (x == _offsetX) return;
  _offsetX = x;
  if (!_sprite) return;
  const engine::Rect r = _sprite->getTextureRect();
  _sprite->setTextureRect(engine::Rect(x, 0, r.size.width, r.size.height));
}

void Sky::setScale(float x) {
  if (x == _scale) return;
  x = std::max(x, static_cast<float>(screenH_) / static_cast<float>(textureSize_));
  _scale = x;
  if (_sprite) _sprite->setScale(x);
}
