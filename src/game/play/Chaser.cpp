/*
 * Moves the chaser tick by tick, raising its speed whenever the quimble's stretch number changes.
 */
#include "play/Chaser.h"

void Chaser::setPace(float initialSpeed, float increase, int speedLevel) {
  increase_ = static_cast<float>(static_cast<double>(increase) - kRiseCutPerSpeedLevel * speedLevel);
  initialSpeed_ = speed_ = initialSpeed;
}

void Chaser::restart() {
  stretch_ = 0;
  pos_ = kStart;
  speed_ = initialSpeed_;
}

float Chaser::advance(float x, float dt) {
  const int oldStretch = stretch_;
  stretch_ = static_cast<int>(x / kStretch + 1);
  // After restart() the stretch is 0, so the first tick at x = 0 makes it 1 and already adds one
  // increase.
  if (stretch_ != oldStretch) speed_ += increase_;

  pos_ += dt * speed_;
  const float gap = x - pos_;
  if (gap > kMaxGap) pos_ = x - kMaxGap;
  return gap;
}
