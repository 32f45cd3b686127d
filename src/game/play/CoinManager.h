#pragma once
// The shared pool of a level's pickups: deals their kinds, places them where
// the hills ask, pulls them toward the hero while the magnet is on, draws them.
#include <memory>
#include <vector>

#include "engine/Types.h"
#include "play/Coin.h"

namespace engine {
class RenderDevice;
}

class CoinManager {
 public:
  static constexpr float kMinMagnetRadius = 100;
  static constexpr float kPickupRadius = 18;  // the pickup's reach in the magnet test

  // Made on first use with a fresh pool; releaseCoinManager drops it.
  static CoinManager& sharedCoinManager();
  static void releaseCoinManager();
  static bool hasSharedCoinManager();
  static int maxCoinCount();
  static void setMaxCoinCount(int count);

  CoinManager();
  ~CoinManager();
  CoinManager(const CoinManager&) = delete;
  CoinManager& operator=(const CoinManager&) = delete;

  // The magnet radius from the stored magnet upgrade; no pickup changes.
  void reset();
  int spikesNum() const { return spikesNum_; }
  void setSpikesNum(int n) { spikesNum_ = n; }
  // Gives every pickup its kind by the pickup table's deals, in its order:
  // gold, the level's spikes, then speed, time, booster, double points and
  // magnet (each later one wins on its index).
  void generateCoins();
  // Places pickup `index` (x, then y with its height rule); other indices are ignored.
  void setCoinPosition(int index, float x, float y);
  float magnetRaduis() const { return magnetRaduis_; }
  void setMagnetRaduis(float r) { magnetRaduis_ = r > kMinMagnetRadius ? r : kMinMagnetRadius; }
  // One step of the magnet pull toward the hero at `heroPosition`, for the
  // kinds the pickup table lets it pull.
  void magnetAction(engine::Vec2 heroPosition);
  // Draws the pickups in index order (only those flagged as near the hero).
  void draw(engine::RenderDevice& device);
  const std::vector<std::shared_ptr<Coin>>& coinArray() const { return coinArray_; }

 private:
  std::vector<std::shared_ptr<Coin>> coinArray_;
  float magnetRaduis_ = kMinMagnetRadius;
  int spikesNum_ = 0;

  static int maxCoinCount_;
};
