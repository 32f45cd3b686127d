/*
 * Turns elapsed time into progress and, in the containers, progress back into time. Sequence,
 * Spawn and Repeat drive their children through update, not step, so they nest in each other and
 * in eases by progress alone; RepeatForever steps its child instead. A child's update may stop its
 * container, so `target_` is checked again after it.
 */
#include "engine/ActionInterval.h"

#include <algorithm>

#include "platform/Log.h"

namespace engine {
namespace {
float clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

std::vector<FiniteTimeActionPtr> withoutNulls(std::vector<FiniteTimeActionPtr> actions, const char* who) {
  size_t before = actions.size();
  // Must happen before the constructors add up durations, as they use each pointer unchecked.
  std::erase(actions, nullptr);
  if (actions.size() != before) platform::logError(std::string(who) + ": a null action was left out");
  return actions;
}
}  // namespace

// --- ActionInterval ---

ActionInterval::ActionInterval(float duration) { duration_ = std::max(0.0f, duration); }

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
}

// The tolerance absorbs rounding in the summed ticks: with a duration of 1 s, 0.999995 s counts as
// done.
bool ActionInterval::isDone() const { return elapsed_ + kActionTimeEpsilon >= duration_; }

void ActionInterval::step(float dt) {
  elapsed_ += dt;
  // The test on the duration keeps a zero out of the division below.
  if (isDone() || duration_ <= 0) {
    update(1.0f);
    return;
  }
  update(clamp01(elapsed_ / duration_));
}

std::shared_ptr<DelayTime> DelayTime::create(float duration) { return std::make_shared<DelayTime>(duration); }

// --- Sequence ---

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeActionPtr> actions) {
  return std::make_shared<Sequence>(std::move(actions));
}

Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions)
    : ActionInterval(0), actions_(withoutNulls(std::move(actions), "Sequence")) {
  // Lays the children end to end: durations 1, 0 and 2 give starts 0, 1 and 1 and a total of 3.
  // The starts are fixed here, so a child's duration must not change afterwards.
  double t = 0;
  for (auto& a : actions_) {
    starts_.push_back(t);
    t += a->getDuration();
  }
  duration_ = static_cast<float>(t);
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No child starts yet. Each is started by update when its turn comes, so it sees the node as the
  // one before left it.
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  // Only the current child can still be running: earlier ones were stopped as they finished, later
  // ones have not started.
  if (current_ < actions_.size() && currentStarted_ && actions_[current_]->getTarget()) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

void Sequence::update(float t) {
  // Time within the sequence; the steps only go forward.
  double time = t >= 1.0f ? duration_ : static_cast<double>(t) * duration_;
  // One update can finish several children. With durations 1, 0 and 2, a jump to time 1.5 ends the
  // first two and gives the third (1.5 - 1) / 2 = 0.25.
  while (target_ && current_ < actions_.size()) {
    // The local pointer keeps the child alive through its own update.
    auto action = actions_[current_];
    if (!currentStarted_) {
      action->startWithTarget(target_);
      currentStarted_ = true;
    }
    double start = starts_[current_];
    double d = action->getDuration();
    if (time + kActionTimeEpsilon >= start + d) {
      action->update(1.0f);
      if (!target_) return;  // the step stopped this sequence (it removed the node)
      if (action->getTarget()) action->stop();
      ++current_;
      currentStarted_ = false;
      continue;
    }
    action->update(clamp01((time - start) / d));
    return;
  }
}

// --- Spawn ---

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeActionPtr> actions) {
  return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions)
    : ActionInterval(0), actions_(withoutNulls(std::move(actions), "Spawn")) {
  float d = 0;
  for (auto& a : actions_) d = std::max(d, a->getDuration());
  duration_ = d;
  finished_.assign(actions_.size(), false);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Cleared on each start, so the spawn can run again, for example inside a Repeat.
  finished_.assign(actions_.size(), false);
  for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
  // Finished children had their stop in update and are passed over here.
  for (size_t i = 0; i < actions_.size(); ++i)
    if (!finished_[i] && actions_[i]->getTarget()) actions_[i]->stop();
  ActionInterval::stop();
}

void Spawn::update(float t) {
  double time = t >= 1.0f ? duration_ : static_cast<double>(t) * duration_;
  for (size_t i = 0; i < actions_.size() && target_; ++i) {
    if (finished_[i]) continue;
    auto action = actions_[i];
    double d = action->getDuration();
    if (time + kActionTimeEpsilon >= d) {
      // Set before the update, so that if the child stops this spawn, stop passes over it.
      finished_[i] = true;
      action->update(1.0f);
      if (!target_) return;
      if (action->getTarget()) action->stop();
    } else {
      // Each child has its own pace: at time 2, a child of 4 s gets 0.5 while one of 1 s has
      // already finished.
      action->update(clamp01(time / d));
    }
  }
}

// --- Repeat ---

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr action, unsigned times) {
  return std::make_shared<Repeat>(std::move(action), times);
}

// `times_` has to test `inner_`, because `action` has been moved from by then. A null action gives
// no rounds and a duration of 0.
Repeat::Repeat(FiniteTimeActionPtr action, unsigned times)
    : ActionInterval(action ? action->getDuration() * static_cast<float>(times) : 0),
      inner_(std::move(action)),
      times_(inner_ ? times : 0) {
  if (!inner_) platform::logError("Repeat: no action to repeat");
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  count_ = 0;
  innerStarted_ = false;
}

void Repeat::stop() {
  if (innerStarted_ && inner_->getTarget()) inner_->stop();
  innerStarted_ = false;
  ActionInterval::stop();
}

void Repeat::update(float t) {
  if (!inner_) return;
  double d = inner_->getDuration();
  // At the end the total is worked out again in double, because `duration_` was rounded to float
  // and could fall short of the last round's end.
  double time = t >= 1.0f ? static_cast<double>(d) * times_ : static_cast<double>(t) * duration_;
  while (target_ && count_ < times_) {
    if (!innerStarted_) {
      // A fresh start for each round lets a relative action such as TintBy go on from where the
      // last round ended.
      inner_->startWithTarget(target_);
      innerStarted_ = true;
    }
    double start = d * count_;
    // With rounds of 1 s, time 2.5 completes the first two and gives the third 0.5.
    if (time + kActionTimeEpsilon >= start + d) {
      inner_->update(1.0f);
      if (!target_) return;
      if (inner_->getTarget()) inner_->stop();
      innerStarted_ = false;
      ++count_;
      continue;
    }
    inner_->update(clamp01((time - start) / d));
    return;
  }
}

// --- RepeatForever ---

std::shared_ptr<RepeatForever> RepeatForever::create(ActionIntervalPtr action) {
  if (!action) platform::logError("RepeatForever: no action to repeat");
  return std::make_shared<RepeatForever>(std::move(action));
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  if (inner_ && inner_->getTarget()) inner_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  if (!inner_ || !target_) return;
  inner_->step(dt);
  // The step may have stopped this action, and then it must not start the inner one again.
  if (!target_ || !inner_->isDone()) return;
  // Read before the restart, which sets the elapsed time to 0. A 1 s round that reached 1.25 s
  // passes 0.25 s to the next, so the rhythm doesn't drift.
  double over = inner_->getElapsed() - inner_->getDuration();
  inner_->stop();
  inner_->startWithTarget(target_);
  if (over > kActionTimeEpsilon) inner_->step(static_cast<float>(over));
}

}  // namespace engine
