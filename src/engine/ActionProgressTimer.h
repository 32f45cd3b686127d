#pragma once
// Actions on a progress timer's percentage (the life bar filling up).
#include <memory>

#include "engine/ActionInterval.h"

namespace engine {

// From the timer's percentage at the start to `percent`.
class ProgressTo : public ActionInterval {
 public:
  static std::shared_ptr<ProgressTo> create(float duration, float percent);
  ProgressTo(float duration, float percent) : ActionInterval(duration), to_(percent) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float from_ = 0;
  float to_;
};

class ProgressFromTo : public ProgressTo {
 public:
  static std::shared_ptr<ProgressFromTo> create(float duration, float fromPercent, float toPercent);
  ProgressFromTo(float duration, float fromPercent, float toPercent)
      : ProgressTo(duration, toPercent), start_(fromPercent) {}
  void startWithTarget(Node* target) override;

 private:
  float start_;
};

}  // namespace engine
