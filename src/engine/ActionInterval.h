#pragma once
// Actions that take time, and the ones that put actions together in time:
// delay, sequence, spawn, repeat, repeat for ever.
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/Action.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
 public:
  explicit ActionInterval(float duration);

  void startWithTarget(Node* target) override;
  // Adds `dt` to the elapsed time and updates with the progress.
  void step(float dt) override;
  bool isDone() const override;
  double getElapsed() const { return elapsed_; }

 protected:
  double elapsed_ = 0;
};

using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

class DelayTime : public ActionInterval {
 public:
  static std::shared_ptr<DelayTime> create(float duration);
  using ActionInterval::ActionInterval;
};

// Runs its actions one after the other; an action that ends on a tick hands
// over to the next on that same tick.
class Sequence : public ActionInterval {
 public:
  static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> actions);
  explicit Sequence(std::vector<FiniteTimeActionPtr> actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<FiniteTimeActionPtr> actions_;
  std::vector<double> starts_;
  size_t current_ = 0;
  bool currentStarted_ = false;
};

// Runs its actions side by side; it lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> actions);
  explicit Spawn(std::vector<FiniteTimeActionPtr> actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<FiniteTimeActionPtr> actions_;
  std::vector<bool> finished_;
};

// Runs its action `times` times in a row.
class Repeat : public ActionInterval {
 public:
  static std::shared_ptr<Repeat> create(FiniteTimeActionPtr action, unsigned times);
  Repeat(FiniteTimeActionPtr action, unsigned times);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  FiniteTimeActionPtr inner_;
  unsigned times_;
  unsigned count_ = 0;
  bool innerStarted_ = false;
};

// Runs its action again each time it ends, until stopped; time left over at
// the end of one round goes into the next.
class RepeatForever : public Action {
 public:
  static std::shared_ptr<RepeatForever> create(ActionIntervalPtr action);
  explicit RepeatForever(ActionIntervalPtr action) : inner_(std::move(action)) {}

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  const ActionIntervalPtr& getInnerAction() const { return inner_; }

 private:
  ActionIntervalPtr inner_;
};

}  // namespace engine
