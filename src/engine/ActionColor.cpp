/*
 * Changes a node's colour, opacity or visibility from a state noted at the start. Tints and fades
 * work out each value from that start and the progress, not from the last value set, so rounding
 * errors don't pile up. An update without a target does nothing.
 */
#include "engine/ActionColor.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {
namespace {
// Rounds to the nearest whole number, then clamps, since the sum can leave the byte range: from
// 200 with delta 100, t = 1 gives 300, stored as 255.
uint8_t lerpByte(int from, int delta, float t) {
  return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(from + delta * t)), 0, 255));
}
}  // namespace

std::shared_ptr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
  return std::make_shared<TintTo>(duration, Color3B{r, g, b});
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

void TintTo::update(float t) {
  if (!target_) return;
  target_->setColor({lerpByte(from_.r, to_.r - from_.r, t), lerpByte(from_.g, to_.g - from_.g, t),
                     lerpByte(from_.b, to_.b - from_.b, t)});
}

std::shared_ptr<TintBy> TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
  return std::make_shared<TintBy>(duration, dr, dg, db);
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

void TintBy::update(float t) {
  if (!target_) return;
  target_->setColor({lerpByte(from_.r, dr_, t), lerpByte(from_.g, dg_, t), lerpByte(from_.b, db_, t)});
}

std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
  return std::make_shared<FadeTo>(duration, opacity);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  // The subtraction is done in int, so a fade down has a negative delta: 255 to 0 at t = 0.25
  // gives 191.25, set as 191.
  if (target_) target_->setOpacity(lerpByte(from_, to_ - from_, t));
}

std::shared_ptr<FadeIn> FadeIn::create(float duration) { return std::make_shared<FadeIn>(duration); }

void FadeIn::startWithTarget(Node* target) {
  FadeTo::startWithTarget(target);
  // Must follow the base call, which fills `from_` with the node's current opacity.
  from_ = 0;
}

std::shared_ptr<FadeOut> FadeOut::create(float duration) { return std::make_shared<FadeOut>(duration); }

void FadeOut::startWithTarget(Node* target) {
  FadeTo::startWithTarget(target);
  from_ = 255;
}

std::shared_ptr<Blink> Blink::create(float duration, unsigned times) {
  return std::make_shared<Blink>(duration, times);
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  wasVisible_ = target->getVisible();
}

void Blink::stop() {
  // Must come before the base call, which clears `target_`.
  if (target_) target_->setVisible(wasVisible_);
  ActionInterval::stop();
}

void Blink::update(float t) {
  if (!target_ || times_ == 0) return;
  // Without this case the end would leave the node hidden when the remainder is 0.
  if (t >= 1.0f) {
    target_->setVisible(wasVisible_);
    return;
  }
  // Each slice is hidden in its first half and shown in its second. With 2 blinks a slice is 0.5:
  // t = 0.6 leaves 0.1, hidden; t = 0.8 leaves 0.3, shown.
  float slice = 1.0f / static_cast<float>(times_);
  float m = std::fmod(t, slice);
  target_->setVisible(m > slice / 2);
}

}  // namespace engine
