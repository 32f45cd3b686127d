/*
 * Each action reads the node's present state when it starts, and update() then sets the node to
 * that start plus a share t of the change. Working from the stored start instead of the last
 * position keeps rounding errors from adding up over the ticks. Where the change depends on the
 * start, the base startWithTarget() has to run first, because it stores that start.
 */
#include "engine/ActionTransform.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) { return std::make_shared<MoveBy>(duration, delta); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void MoveBy::update(float t) {
  if (target_) target_->setPosition(start_ + delta_ * t);
}

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
  return std::make_shared<MoveTo>(duration, position);
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  delta_ = end_ - start_;
}

void MoveTo::update(float t) {
  // Exactly on the target at the end (eases pass values past 1 on the way).
  if (t == 1.0f && target_) target_->setPosition(end_);
  else MoveBy::update(t);
}

std::shared_ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
  return std::make_shared<JumpBy>(duration, delta, height, jumps);
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void JumpBy::update(float t) {
  if (!target_) return;
  // A negative count acts as 0 jumps, which leaves a plain straight move.
  float frac = std::fmod(t * static_cast<float>(std::max(jumps_, 0)), 1.0f);
  if (t >= 1.0f) frac = 0;  // lands on the ground at the end
  // The parabola is 0 at frac 0 and 1 and reaches height_ at 0.5, where 4 * 0.5 * 0.5 = 1. With 2
  // jumps, t = 0.25 gives frac 0.5, the top of the first hop.
  float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
  float x = delta_.x * t;
  target_->setPosition(start_ + Vec2{x, y});
}

std::shared_ptr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
  return std::make_shared<JumpTo>(duration, position, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  delta_ = end_ - start_;
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
  return std::make_shared<ScaleTo>(duration, scale, scale);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
  return std::make_shared<ScaleTo>(duration, scaleX, scaleY);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
  deltaX_ = endX_ - startX_;
  deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
  if (!target_) return;
  if (t == 1.0f) {  // eases pass values past 1 on the way; the end itself is exact
    // Start plus delta instead of endX_, because ScaleBy shares this method and its endX_ is a
    // factor.
    target_->setScaleX(startX_ + deltaX_);
    target_->setScaleY(startY_ + deltaY_);
    return;
  }
  target_->setScaleX(startX_ + deltaX_ * t);
  target_->setScaleY(startY_ + deltaY_ * t);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float scale) {
  return std::make_shared<ScaleBy>(duration, scale, scale);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float scaleX, float scaleY) {
  return std::make_shared<ScaleBy>(duration, scaleX, scaleY);
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // Replaces the delta ScaleTo worked out. From scale 2 with factor 1.5 it is 2 * 1.5 - 2 = 1, so
  // the node ends at 3.
  deltaX_ = startX_ * endX_ - startX_;
  deltaY_ = startY_ * endY_ - startY_;
}

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
  return std::make_shared<RotateTo>(duration, degrees);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // fmod keeps the sign, so start_ lies between -360 and 360: 725 becomes 5.
  start_ = std::fmod(target->getRotation(), 360.0f);
  diff_ = end_ - start_;
  // From 350 to 10 the difference is -340, which becomes 20: the node turns on to 370 instead of
  // almost all the way back.
  if (diff_ > 180) diff_ -= 360;
  if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
  if (target_) target_->setRotation(start_ + diff_ * t);
}

std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
  return std::make_shared<RotateBy>(duration, degrees);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + angle_ * t);
}

}  // namespace engine
