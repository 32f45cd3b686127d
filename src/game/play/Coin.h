#pragma once
// One pickup of the pool: its kind, its place along the hills and, for gold
// coins, the nine animation frames it owns.
#include <array>
#include <memory>

namespace engine {
class RenderDevice;
class Sprite;
}  // namespace engine

class Coin {
 public:
  enum Type { kNone = 0, kGold = 1, kSpeed = 2, kTime = 3, kDead = 4, kDouble = 5, kMagnet = 6, kBooster = 7 };
  static constexpr int kGoldFrames = 9;
  static constexpr int kDrawsPerFrame = 6;

  Coin();
  ~Coin();
  Coin(const Coin&) = delete;
  Coin& operator=(const Coin&) = delete;

  int coinType() const { return coinType_; }
  void setCoinType(int t) { coinType_ = t; }
  float x() const { return x_; }
  void setX(float x) { x_ = x; }
  float y() const { return y_; }
  // The placing setter: stores y, then lifts it by the kind's height rule in
  // the pickup table (spikes 50..189 points, one gold coin in eight by 250),
  // so the kind must be set first.
  void setY(float y);
  // Where the magnet pull moves the pickup: stored as it is, no height rule.
  void setPulledPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }
  bool m_fFlag() const { return m_fFlag_; }
  void setM_fFlag(bool on) { m_fFlag_ = on; }
  int goldFrame() const { return m_nIdx; }
  int goldFrameDraws() const { return m_nTmpIdx; }

  // Draws the pickup's picture from the pickup table at (x, y) in the hills'
  // transform when it is flagged as in the drawing window; advances the gold
  // animation on each such draw. A kind with no row is not drawn.
  void draw(engine::RenderDevice& device);
  // What `draw` shows, placed at (x, y), with the same step of the gold
  // animation; nullptr when nothing is drawn. The pool batches these.
  std::shared_ptr<engine::Sprite> spriteToDraw();

 private:
  int coinType_ = kNone;
  int m_nIdx = 0;
  int m_nTmpIdx = 0;
  float x_ = 0, y_ = 0;
  bool m_fFlag_ = false;
  std::array<std::shared_ptr<engine::Sprite>, 10> goldSpriteArray;  // slot 9 stays empty
};
