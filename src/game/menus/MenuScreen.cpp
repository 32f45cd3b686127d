#include "menus/MenuScreen.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "platform/Device.h"

bool MenuScreen::isPad() { return platform::Device::current().isPad(); }

int MenuScreen::clampWorld(int world) { return std::clamp(world, kFirstWorld, kLastWorld); }

void MenuScreen::purgeUnusedCaches() {
  engine::TextureCache::sharedTextureCache().removeUnusedTextures();
  engine::SpriteFrameCache::sharedSpriteFrameCache().removeUnusedSpriteFrames();
}

void MenuScreen::fadeTo(engine::NodePtr layer, float seconds) {
  if (!layer) return;
  engine::Director::sharedDirector().replaceScene(engine::TransitionFade::create(seconds, std::move(layer)));
}

void MenuScreen::addLoadingPicture(engine::Node& layer, engine::Vec2 phone, engine::Vec2 pad, int z) {
  auto loading = engine::Sprite::create(isPad() ? "loading-iPad.png" : "loading.png");
  loading->setPosition(pickPoint(phone, pad));
  layer.addChild(loading, z);
}
