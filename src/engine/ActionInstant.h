#pragma once
// Actions that act at once, on their first step: calls back, visibility,
// placing and removal. In a sequence they act on the tick the step before
// them ends.
#include <functional>
#include <memory>

#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return true; }
  void step(float dt) override { update(1.0f); }
};

class CallFunc : public ActionInstant {
 public:
  static std::shared_ptr<CallFunc> create(std::function<void()> fn);
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  void update(float t) override;

 private:
  std::function<void()> fn_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn);
  explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
  void update(float t) override;

 private:
  std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
 public:
  static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
  void update(float t) override;
};

class Hide : public ActionInstant {
 public:
  static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
  void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
 public:
  static std::shared_ptr<ToggleVisibility> create() { return std::make_shared<ToggleVisibility>(); }
  void update(float t) override;
};

class Place : public ActionInstant {
 public:
  static std::shared_ptr<Place> create(Vec2 position) { return std::make_shared<Place>(position); }
  explicit Place(Vec2 position) : position_(position) {}
  void update(float t) override;

 private:
  Vec2 position_;
};

// Removes the node from its parent (with clean-up unless told otherwise).
class RemoveSelf : public ActionInstant {
 public:
  static std::shared_ptr<RemoveSelf> create(bool cleanup = true) { return std::make_shared<RemoveSelf>(cleanup); }
  explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
  void update(float t) override;

 private:
  bool cleanup_;
};

}  // namespace engine
