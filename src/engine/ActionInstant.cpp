/*
 * Does an instant action's whole work in one update and ignores the progress value. Those that act
 * on a node do nothing without a target.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
  return std::make_shared<CallFunc>(std::move(fn));
}

void CallFunc::update(float) {
  if (!fn_) return;
  auto fn = fn_;  // the call may free this action (it can stop every action of the node)
  fn();
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
  return std::make_shared<CallFuncN>(std::move(fn));
}

void CallFuncN::update(float) {
  if (!fn_ || !target_) return;
  // Copied as in CallFunc, since this callback too may free the action that holds it.
  auto fn = fn_;
  fn(target_);
}

void Show::update(float) {
  if (target_) target_->setVisible(true);
}

void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

void ToggleVisibility::update(float) {
  // Each update flips the state, so a second one in the same run would undo the first.
  if (target_) target_->setVisible(!target_->getVisible());
}

void Place::update(float) {
  if (target_) target_->setPosition(position_);
}

void RemoveSelf::update(float) {
  if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
