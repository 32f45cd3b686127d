/*
 * Keeps one pickup's place and picks the sprite that shows it. The kind decides both the height
 * rule in setY and the picture, through its row in the pickup table; gold alone steps through
 * frames loaded once in the constructor.
 */
#include "play/Coin.h"

#include <string>

#include "engine/RenderDevice.h"
#include "engine/Sprite.h"
#include "kit/ResourceManager.h"
#include "platform/Random.h"
#include "play/PickupTable.h"

Coin::Coin() {
  auto& resources = ResourceManager::sharedResourceManager();
  const PickupKind& gold = *PickupTable::find(kGold);
  for (int i = 0; i < kGoldFrames; ++i)
    goldSpriteArray[static_cast<size_t>(i)] = resources.getTextureWithName(gold.pictureName(i));
}

Coin::~Coin() = default;

void Coin::setY(float y) {
  y_ = y;
  const PickupKind* kind = PickupTable::find(coinType_);
  if (!kind || !kind->heightRule) return;
  if (const float lift = kind->heightRule(platform::Random::shared()); lift != 0) y_ += lift;
}

void Coin::draw(engine::RenderDevice& device) {
  if (auto sprite = spriteToDraw()) sprite->visit(device);
}

std::shared_ptr<engine::Sprite> Coin::spriteToDraw() {
  if (!m_fFlag_) return nullptr;
  const PickupKind* kind = PickupTable::find(coinType_);
  if (!kind) return nullptr;
  std::shared_ptr<engine::Sprite> sprite;
  if (coinType_ == kGold) {
    if (m_nIdx > kGoldFrames - 1) m_nIdx = 0;
    sprite = goldSpriteArray[static_cast<size_t>(m_nIdx)];
    // The sprite is chosen before the step, so the new frame shows from the next draw on. The
    // counter restarts at 1: a fresh coin shows frame 0 for seven draws, and later frames stay for
    // six.
    if (m_nTmpIdx == kDrawsPerFrame) {
      ++m_nIdx;
      m_nTmpIdx = 0;
    }
    ++m_nTmpIdx;
  } else {
    // One shared texture per kind through the texture cache.
    sprite = ResourceManager::sharedResourceManager().getTextureWithName(kind->pictureName());
  }
  if (!sprite) return nullptr;
  sprite->setPosition(x_, y_);
  return sprite;
}
