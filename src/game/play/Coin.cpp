#include "play/Coin.h"

#include <string>

#include "engine/RenderDevice.h"
#include "engine/Sprite.h"
#include "kit/ResourceManager.h"
#include "platform/Random.h"

namespace {
const char* const kKindImages[] = {nullptr, nullptr, "coin_speed", "coin_time", "coin_dead",
                                   "coin_gold2x", "coin_magnet", "coin_booster"};
}

Coin::Coin() {
  auto& resources = ResourceManager::sharedResourceManager();
  for (int i = 0; i < kGoldFrames; ++i)
    goldSpriteArray[static_cast<size_t>(i)] = resources.getTextureWithName("coin_gold" + std::to_string(i + 1));
}

Coin::~Coin() = default;

void Coin::setY(float y) {
  y_ = y;
  auto& random = platform::Random::shared();
  if (coinType_ == kDead)
    y_ += static_cast<float>(50 + random.next() % 140);
  else if (coinType_ == kGold && random.uniform(8) == 0)
    y_ += 250;
}

void Coin::draw(engine::RenderDevice& device) {
  if (auto sprite = spriteToDraw()) sprite->visit(device);
}

std::shared_ptr<engine::Sprite> Coin::spriteToDraw() {
  if (!m_fFlag_ || coinType_ < kGold || coinType_ > kBooster) return nullptr;
  std::shared_ptr<engine::Sprite> sprite;
  if (coinType_ == kGold) {
    if (m_nIdx > kGoldFrames - 1) m_nIdx = 0;
    sprite = goldSpriteArray[static_cast<size_t>(m_nIdx)];
    if (m_nTmpIdx == kDrawsPerFrame) {
      ++m_nIdx;
      m_nTmpIdx = 0;
    }
    ++m_nTmpIdx;
  } else {
    // One shared texture per kind through the texture cache.
    sprite = ResourceManager::sharedResourceManager().getTextureWithName(kKindImages[coinType_]);
  }
  if (!sprite) return nullptr;
  sprite->setPosition(x_, y_);
  return sprite;
}
