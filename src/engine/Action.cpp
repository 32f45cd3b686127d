/*
 * Records the node an action runs on, and lets Speed wrap another action by passing on its start
 * and stop and scaling its ticks.
 */
#include "engine/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
  originalTarget_ = target;
  target_ = target;
}

void Action::stop() { target_ = nullptr; }

std::shared_ptr<Speed> Speed::create(std::shared_ptr<Action> inner, float speed) {
  return std::make_shared<Speed>(std::move(inner), speed);
}

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void Speed::stop() {
  if (inner_ && inner_->getTarget()) inner_->stop();
  Action::stop();
}

void Speed::step(float dt) {
  // At speed 2, a tick of 0.5 s moves the inner action on by 1 s.
  if (inner_) inner_->step(dt * speed_);
}

bool Speed::isDone() const { return !inner_ || inner_->isDone(); }

}  // namespace engine
