/*
 * Shifts a node by a random offset and swaps that offset for a fresh one at the next draw, so
 * offsets do not pile up. The four factories all end in one constructor. startWithTarget clears
 * what an earlier run left, update does the swapping as t runs from 0 to 1, and stop takes the
 * last offset off. They share last_, which has to match what was last added to the target.
 */
#include "play/CCShake.h"

#include <cmath>

#include "engine/Node.h"
#include "platform/Random.h"

namespace {
// A draw of the standard 31-bit generator as a fraction in [0, 1). Only its
// top 24 bits are kept so the fraction is exact in a float and never rounds
// up to 1, which keeps every offset strictly below the amplitude.
float unitFraction() {
  const uint32_t r = platform::Random::shared().next() >> 1;  // 0 .. 2^31 - 1
  return static_cast<float>(r >> 7) * (1.0f / 16777216.0f);
}
}  // namespace

std::shared_ptr<CCShake> CCShake::actionWithDuration(float duration, engine::Vec2 amplitude) {
  return actionWithDurationDampeningShakes(duration, amplitude, true, 0);
}

std::shared_ptr<CCShake> CCShake::actionWithDurationDampening(float duration, engine::Vec2 amplitude, bool dampening) {
  return actionWithDurationDampeningShakes(duration, amplitude, dampening, 0);
}

std::shared_ptr<CCShake> CCShake::actionWithDurationShakes(float duration, engine::Vec2 amplitude, int shakes) {
  return actionWithDurationDampeningShakes(duration, amplitude, true, shakes);
}

std::shared_ptr<CCShake> CCShake::actionWithDurationDampeningShakes(float duration, engine::Vec2 amplitude,
                                                                    bool dampening, int shakes) {
  return std::make_shared<CCShake>(duration, amplitude, dampening, shakes);
}

CCShake::CCShake(float duration, engine::Vec2 amplitude, bool dampening, int shakes)
    : engine::ActionInterval(duration),
      shakeInterval_(shakes != 0 ? 1.0f / static_cast<float>(shakes) : 0.0f),
      dampening_(dampening),
      startAmplitude_(amplitude),
      amplitude_(amplitude) {}

std::shared_ptr<CCShake> CCShake::copy() const {
  // Recovers the count from the interval, as the count itself is not stored: 0.25 gives 4 again,
  // and 0 stays 0.
  const int shakes = shakeInterval_ != 0 ? static_cast<int>(std::trunc(1.0f / shakeInterval_)) : 0;
  return std::make_shared<CCShake>(duration_, amplitude_, dampening_, shakes);
}

void CCShake::startWithTarget(engine::Node* target) {
  engine::ActionInterval::startWithTarget(target);
  // An action may be started again: a stale last_ would be subtracted from a target that does not
  // carry it, and a stale nextShake_ would hold back the first offsets.
  amplitude_ = startAmplitude_;
  last_ = {0, 0};
  nextShake_ = 0;
}

void CCShake::update(float t) {
  if (shakeInterval_ != 0) {
    // A draw adds one interval, however many have passed. With 4 shakes (interval 0.25), going
    // from t = 0 straight to 0.6 draws once and leaves 0.5 due, so the next update draws again.
    if (nextShake_ > t) return;
    nextShake_ += shakeInterval_;
  }
  // Scaled from the start amplitude, so the damping does not compound: 10 becomes 7.5 at t = 0.25
  // and 0 at t = 1.
  if (dampening_) amplitude_ = {startAmplitude_.x * (1 - t), startAmplitude_.y * (1 - t)};
  // x is drawn before y, always.
  const float rx = unitFraction();
  const float ry = unitFraction();
  // Spreads the fraction around zero: 0.75 with an amplitude of 10 gives 5, and 0 gives -10.
  const engine::Vec2 offset{rx * amplitude_.x * 2 - amplitude_.x, ry * amplitude_.y * 2 - amplitude_.y};
  if (target_) {
    const engine::Vec2 p = target_->getPosition();
    target_->setPosition(p.x - last_.x + offset.x, p.y - last_.y + offset.y);
  }
  last_ = offset;
}

void CCShake::stop() {
  if (target_) {
    const engine::Vec2 p = target_->getPosition();
    target_->setPosition(p.x - last_.x, p.y - last_.y);
  }
  last_ = {0, 0};
  engine::ActionInterval::stop();
}
