/*
 * Wraps an interval action and drives it through update with a curved progress, so the inner
 * action's own step and elapsed time play no part. The ease and its inner action start and stop
 * together. Progress of 1 skips the curve, so a formula that only comes close to 1 still ends
 * exactly.
 */
#include "engine/ActionEase.h"

#include <cmath>

#include "engine/Types.h"
#include "platform/Log.h"

namespace engine {
namespace {
constexpr float kBackOvershoot = 1.70158f;
}

// The base class is initialised before `inner_`, so the duration is read while `inner` still holds
// the action.
ActionEase::ActionEase(ActionIntervalPtr inner)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(std::move(inner)) {
  if (!inner_) platform::logError("Ease: no action to ease");
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
  if (inner_ && inner_->getTarget()) inner_->stop();
  ActionInterval::stop();
}

void ActionEase::update(float t) {
  // The curves meet 0 and 1 at the ends; the end itself is exact.
  if (inner_) inner_->update(t >= 1.0f ? 1.0f : ease(t));
}

// Dips below 0 first: t = 0.5 gives about -0.088.
float EaseBackIn::ease(float t) const { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

// EaseBackIn turned round: t = 0.5 gives about 1.088, past the goal.
float EaseBackOut::ease(float t) const {
  t -= 1;
  return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

// Each half runs its own curve at double pace and half height; both give 0.5 at the middle.
float EaseBackInOut::ease(float t) const {
  const float o = kBackOvershoot * 1.525f;
  t *= 2;
  if (t < 1) return (t * t * ((o + 1) * t - o)) / 2;
  t -= 2;
  return (t * t * ((o + 1) * t + o)) / 2 + 1;
}

float EaseSineIn::ease(float t) const { return -std::cos(t * kPi / 2) + 1; }
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1); }
// The power is about 0.001 near t = 0, so taking 0.001 off starts the curve close to 0.
float EaseExponentialIn::ease(float t) const { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - 0.001f; }
float EaseExponentialOut::ease(float t) const { return -std::pow(2.0f, -10 * t) + 1; }

std::shared_ptr<EaseIn> EaseIn::create(ActionIntervalPtr inner, float rate) {
  return std::make_shared<EaseIn>(std::move(inner), rate);
}
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

std::shared_ptr<EaseOut> EaseOut::create(ActionIntervalPtr inner, float rate) {
  return std::make_shared<EaseOut>(std::move(inner), rate);
}
float EaseOut::ease(float t) const { return std::pow(t, 1 / rate_); }

std::shared_ptr<EaseInOut> EaseInOut::create(ActionIntervalPtr inner, float rate) {
  return std::make_shared<EaseInOut>(std::move(inner), rate);
}
float EaseInOut::ease(float t) const {
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, rate_);
  // The first half mirrored: at rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
  return 1.0f - 0.5f * std::pow(2 - t, rate_);
}

}  // namespace engine
