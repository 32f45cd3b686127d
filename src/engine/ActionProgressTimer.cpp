/*
 * Moves a progress timer's percentage in a straight line over the action's duration; a target of
 * another kind is logged at the start and then left untouched.
 */
#include "engine/ActionProgressTimer.h"

#include "engine/ProgressTimer.h"
#include "platform/Log.h"

namespace engine {

std::shared_ptr<ProgressTo> ProgressTo::create(float duration, float percent) {
  return std::make_shared<ProgressTo>(duration, percent);
}

void ProgressTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  auto* timer = dynamic_cast<ProgressTimer*>(target);
  if (!timer) platform::logError("ProgressTo: the target is not a progress timer");
  from_ = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t) {
  // From 20 to 80, t = 0.5 gives 20 + 60 * 0.5 = 50.
  if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
  return std::make_shared<ProgressFromTo>(duration, fromPercent, toPercent);
}

void ProgressFromTo::startWithTarget(Node* target) {
  ProgressTo::startWithTarget(target);
  // The base call has just stored the timer's present percentage, so the fixed start must be set
  // after it.
  from_ = start_;
}

}  // namespace engine
