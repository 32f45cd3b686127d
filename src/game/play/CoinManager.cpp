/*
 * Runs a fixed pool of pickups through a level. generateCoins overwrites the kinds from the pickup
 * table, setCoinPosition then places pickups by index, magnetAction drags the pullable ones toward
 * a point, and draw batches whatever sprites the pickups hand out. Kinds have to be dealt before
 * placing, because the height rule depends on the kind.
 */
#include "play/CoinManager.h"

#include <algorithm>

#include "engine/QuadBatch.h"
#include "kit/AppSettings.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SharedInstance.h"
#include "play/CrashDetectUtils.h"
#include "play/PickupTable.h"

namespace {
using Shared = platform::SharedInstance<CoinManager>;
}

int CoinManager::maxCoinCount_ = 100;

CoinManager& CoinManager::sharedCoinManager() { return Shared::get(); }
void CoinManager::releaseCoinManager() { Shared::release(); }
bool CoinManager::hasSharedCoinManager() { return Shared::exists(); }
int CoinManager::maxCoinCount() { return maxCoinCount_; }
// Takes effect when the next pool is made; an existing pool keeps its size. Negative counts become
// 0.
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
  // Level 3 gives (3 * 0.2 + 1) * 100 = 160; below level 1 the minimum radius applies.
  magnetRaduis_ = m >= 1 ? static_cast<float>((m * 0.2 + 1) * 100) : kMinMagnetRadius;
}

void CoinManager::generateCoins() {
  // The pool's own size: the count may have changed since it was made.
  const uint32_t n = static_cast<uint32_t>(coinArray_.size());
  // An empty pool has no index to draw.
  if (n == 0) return;
  const auto rows = PickupTable::rows();
  // The fill goes first because it overwrites the whole pool, including the special kinds of an
  // earlier deal.
  for (const PickupKind& row : rows)
    if (row.deal == PickupDeal::Fill)
      for (auto& coin : coinArray_) coin->setCoinType(row.type);
  auto& random = platform::Random::shared();
  // The special kinds' places are drawn before the spikes, their chances after.
  std::vector<uint32_t> places;
  for (const PickupKind& row : rows)
    if (row.deal == PickupDeal::OnePerLevel) places.push_back(random.uniform(n));
  // A level file asking for absurd numbers of spikes must not stall the
  // deal: beyond ten draws per pickup every pickup is a spike anyway.
  const int spikes = static_cast<int>(std::min<int64_t>(spikesNum_, static_cast<int64_t>(n) * 10));
  if (spikes < spikesNum_)
    platform::logError("spikes count " + std::to_string(spikesNum_) + " capped at " + std::to_string(spikes));
  for (const PickupKind& row : rows)
    if (row.deal == PickupDeal::LevelCount)
      for (int i = 0; i < spikes; ++i) coinArray_[random.uniform(n)]->setCoinType(row.type);
  size_t next = 0;
  for (const PickupKind& row : rows) {
    if (row.deal != PickupDeal::OnePerLevel) continue;
    // places was filled by the same filter in the same row order, so next must advance even when
    // the chance then fails; otherwise later kinds would get the wrong place.
    const uint32_t place = places[next++];
    // A row with chanceOutOf of 1 or less is dealt without using a random number. With 1 hit out
    // of 4, only a draw of 0 deals it.
    const bool dealt = row.chanceOutOf <= 1 ||
                       static_cast<int>(random.uniform(static_cast<uint32_t>(row.chanceOutOf))) < row.chanceHits;
    if (dealt) coinArray_[place]->setCoinType(row.type);
  }
}

void CoinManager::setCoinPosition(int index, float x, float y) {
  if (index < 0 || index >= static_cast<int>(coinArray_.size())) return;
  Coin& coin = *coinArray_[static_cast<size_t>(index)];
  coin.setX(x);
  coin.setY(y);
}

void CoinManager::magnetAction(engine::Vec2 h) {
  for (auto& coin : coinArray_) {
    const PickupKind* kind = PickupTable::find(coin->coinType());
    if (!kind || !kind->magnetPulls) continue;
    if (CrashDetectUtils::DetectCircleAndCircle(h, magnetRaduis_, {coin->x(), coin->y()}, kPickupRadius) !=
        CrashDetectUtils::kOverlap)
      continue;
    // Covers a quarter of the remaining distance per call, whatever the frame time: a pickup 100
    // points away is at 75, then 56.25.
    const float x = coin->x() + (h.x - coin->x()) * 0.25f;
    const float y = coin->y() + (h.y - coin->y()) * 0.25f;
    coin->setPulledPosition(x, y);
  }
}

void CoinManager::draw(engine::RenderDevice& device) {
  // In index order, one draw per run of pickups that share a picture.
  engine::QuadBatch batch(device);
  // spriteToDraw also steps the gold animation, so an extra pass over the pool would speed it up.
  for (auto& coin : coinArray_)
    if (auto sprite = coin->spriteToDraw()) batch.add(*sprite);
}
