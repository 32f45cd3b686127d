#pragma once
// Actions change a node over time. The action manager steps every running
// action once per tick; an action is done when its time has run out.
// Interval actions count their time in double precision with a small
// tolerance, so an action of 1 s at 1/60 s ticks ends on exactly the 60th
// tick, and a sequence hands over to its next step on that same tick.
#include <memory>
#include <vector>

namespace engine {

class Node;

inline constexpr int kActionTagInvalid = -1;
// Tolerance, in seconds, for "the time has run out".
inline constexpr double kActionTimeEpsilon = 1e-5;

class Action : public std::enable_shared_from_this<Action> {
 public:
  virtual ~Action() = default;

  // Called when the action starts running on `target`.
  virtual void startWithTarget(Node* target);
  // Called when the action ends or is stopped; the target is still alive.
  virtual void stop();
  virtual bool isDone() const { return true; }
  // One tick of `dt` seconds.
  virtual void step(float dt) {}
  // The progress `t` in 0..1 (eases may go past either end).
  virtual void update(float t) {}

  Node* getTarget() const { return target_; }
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  int tag_ = kActionTagInvalid;
};

// An action with a known duration (0 for the instant ones).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float d) { duration_ = d; }

 protected:
  float duration_ = 0;
};

// Runs an inner action faster or slower.
class Speed : public Action {
 public:
  static std::shared_ptr<Speed> create(std::shared_ptr<Action> inner, float speed);
  Speed(std::shared_ptr<Action> inner, float speed) : inner_(std::move(inner)), speed_(speed) {}

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override;

  float getSpeed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }
  const std::shared_ptr<Action>& getInnerAction() const { return inner_; }

 private:
  std::shared_ptr<Action> inner_;
  float speed_;
};

using ActionPtr = std::shared_ptr<Action>;
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

}  // namespace engine
