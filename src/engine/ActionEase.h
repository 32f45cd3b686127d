/*
 * ActionEase holds what the eases share: it takes its duration from the inner action, passes on
 * start and stop, and sends progress through the derived class's `ease`. A new curve needs just
 * that one function. Curves without a parameter are declared by a macro, while those with an
 * exponent derive from EaseRateAction.
 */
#pragma once
// Eases: an interval action whose progress runs through a curve. The back
// eases pull back a little before leaving and/or overshoot before settling.
#include <memory>

#include "engine/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
 public:
  // A null `inner` is logged and gives an ease of duration 0 whose updates do nothing.
  explicit ActionEase(ActionIntervalPtr inner);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  const ActionIntervalPtr& getInnerAction() const { return inner_; }

 protected:
  // Called for progress below 1 only. The result may lie below 0 or above 1, so the inner action
  // must cope with both.
  virtual float ease(float t) const = 0;
  // May be null, so each use is checked first.
  ActionIntervalPtr inner_;
};

// Declares an ease with a `create(action)` factory.
#define QUIMBLE_DECLARE_EASE(Name)                                                                                    \
  class Name : public ActionEase {                                                                                    \
   public:                                                                                                            \
    static std::shared_ptr<Name> create(ActionIntervalPtr inner) { return std::make_shared<Name>(std::move(inner)); } \
    using ActionEase::ActionEase;                                                                                     \
                                                                                                                      \
   protected:                                                                                                         \
    float ease(float t) const override;                                                                               \
  };

// The macro only declares `ease`; each name listed here also needs its definition in the source
// file, or the program won't link.
QUIMBLE_DECLARE_EASE(EaseBackIn)
QUIMBLE_DECLARE_EASE(EaseBackOut)
QUIMBLE_DECLARE_EASE(EaseBackInOut)
QUIMBLE_DECLARE_EASE(EaseSineIn)
QUIMBLE_DECLARE_EASE(EaseSineOut)
QUIMBLE_DECLARE_EASE(EaseSineInOut)
QUIMBLE_DECLARE_EASE(EaseExponentialIn)
QUIMBLE_DECLARE_EASE(EaseExponentialOut)
#undef QUIMBLE_DECLARE_EASE

// t to the power `rate` (in), its mirror (out), or both halves (in-out).
class EaseRateAction : public ActionEase {
 public:
  EaseRateAction(ActionIntervalPtr inner, float rate) : ActionEase(std::move(inner)), rate_(rate) {}
  float getRate() const { return rate_; }

 protected:
  // The exponent. A rate of 1 makes all three curves straight lines.
  float rate_;
};

// With a rate above 1 it starts slowly: at rate 2, t = 0.5 gives 0.25.
class EaseIn : public EaseRateAction {
 public:
  static std::shared_ptr<EaseIn> create(ActionIntervalPtr inner, float rate);
  using EaseRateAction::EaseRateAction;

 protected:
  float ease(float t) const override;
};

// Uses 1 / rate as the exponent, so a rate above 1 starts fast: at rate 2, t = 0.25 gives 0.5.
class EaseOut : public EaseRateAction {
 public:
  static std::shared_ptr<EaseOut> create(ActionIntervalPtr inner, float rate);
  using EaseRateAction::EaseRateAction;

 protected:
  float ease(float t) const override;
};

// With a rate above 1 it is slow at both ends and quickest at the middle, where it gives 0.5.
class EaseInOut : public EaseRateAction {
 public:
  static std::shared_ptr<EaseInOut> create(ActionIntervalPtr inner, float rate);
  using EaseRateAction::EaseRateAction;

 protected:
  float ease(float t) const override;
};

}  // namespace engine
