#include "play/CoinManager.h"

#include <algorithm>

#include "engine/QuadBatch.h"
#include "kit/AppSettings.h"
#include "play/CrashDetectUtils.h"
#include "platform/Log.h"
#include "platform/Random.h"

std::unique_ptr<CoinManager> CoinManager::shared_;
int CoinManager::maxCoinCount_ = 100;

CoinManager& CoinManager::sharedCoinManager() {
  if (!shared_) shared_ = std::make_unique<CoinManager>();
  return *shared_;
}

void CoinManager::releaseCoinManager() { shared_.reset(); }
bool CoinManager::hasSharedCoinManager() { return shared_ != nullptr; }
int CoinManager::maxCoinCount() { return maxCoinCount_; }
void CoinManager::setMaxCoinCount(int count) { maxCoinCount_ = count > 0 ? count : 0; }

CoinManager::CoinManager() {
  platform::logInfo("Init coin manager");
  coinArray_.reserve(static_cast<size_t>(maxCoinCount_));
  for (int i = 0; i < maxCoinCount_; ++i) coinArray_.push_back(std::make_shared<Coin>());
  reset();
}

CoinManager::~CoinManager() = default;

void CoinManager::reset() {
  const int m = AppSettings::magnetLevel();
  magnetRaduis_ = m >= 1 ? static_cast<float>((m * 0.2 + 1) * 100) : kMinMagnetRadius;
}

void CoinManager::generateCoins() {
  // The pool's own size: the count may have changed since it was made.
  const uint32_t n = static_cast<uint32_t>(coinArray_.size());
  if (n == 0) return;
  for (auto& coin : coinArray_) coin->setCoinType(Coin::kGold);
  auto& random = platform::Random::shared();
  const uint32_t iSpeed = random.uniform(n);
  const uint32_t iTime = random.uniform(n);
  const uint32_t iBooster = random.uniform(n);
  const uint32_t iDouble = random.uniform(n);
  const uint32_t iMagnet = random.uniform(n);
  // A level file asking for absurd numbers of spikes must not stall the
  // deal: beyond ten draws per pickup every pickup is a spike anyway.
  const int spikes = static_cast<int>(std::min<int64_t>(spikesNum_, static_cast<int64_t>(n) * 10));
  if (spikes < spikesNum_) platform::logError("spikes count " + std::to_string(spikesNum_) + " capped at " + std::to_string(spikes));
  for (int i = 0; i < spikes; ++i) coinArray_[random.uniform(n)]->setCoinType(Coin::kDead);
  coinArray_[iSpeed]->setCoinType(Coin::kSpeed);
  if (random.uniform(4) < 3) coinArray_[iTime]->setCoinType(Coin::kTime);
  if (random.uniform(2) == 0) coinArray_[iBooster]->setCoinType(Coin::kBooster);
  if (random.uniform(4) < 3) coinArray_[iDouble]->setCoinType(Coin::kDouble);
  coinArray_[iMagnet]->setCoinType(Coin::kMagnet);
}

void CoinManager::setCoinPosition(int index, float x, float y) {
  if (index < 0 || index >= static_cast<int>(coinArray_.size())) return;
  Coin& coin = *coinArray_[static_cast<size_t>(index)];
  coin.setX(x);
  coin.setY(y);
}

void CoinManager::magnetAction(engine::Vec2 h) {
  for (auto& coin : coinArray_) {
    const int t = coin->coinType();
    if (t == Coin::kNone || t == Coin::kDead) continue;
    if (CrashDetectUtils::DetectCircleAndCircle(h, magnetRaduis_, {coin->x(), coin->y()}, kPickupRadius) !=
        CrashDetectUtils::kOverlap)
      continue;
    const float x = coin->x() + (h.x - coin->x()) * 0.25f;
    const float y = coin->y() + (h.y - coin->y()) * 0.25f;
    coin->setPulledPosition(x, y);
  }
}

void CoinManager::draw(engine::RenderDevice& device) {
  // In index order, one draw per run of pickups that share a picture.
  engine::QuadBatch batch(device);
  for (auto& coin : coinArray_)
    if (auto sprite = coin->spriteToDraw()) batch.add(*sprite);
}
