#pragma once
// The game's screen shake: jitters its target around its place by random
// offsets, optionally shrinking the jitter as it runs, and puts the target
// back when it stops. Only the offset is ever added or taken off, so other
// movement of the target during the shake stays in effect.
#include <memory>

#include "engine/ActionInterval.h"
#include "engine/Types.h"

class CCShake : public engine::ActionInterval {
 public:
  // The four actionWithDuration:amplitude:... selectors share their first two
  // keywords, so each keeps the keywords that tell it apart.
  // actionWithDuration:amplitude: — damping on, a new offset every update.
  static std::shared_ptr<CCShake> actionWithDuration(float duration, engine::Vec2 amplitude);
  // actionWithDuration:amplitude:dampening:
  static std::shared_ptr<CCShake> actionWithDurationDampening(float duration, engine::Vec2 amplitude, bool dampening);
  // actionWithDuration:amplitude:shakes: — damping on.
  static std::shared_ptr<CCShake> actionWithDurationShakes(float duration, engine::Vec2 amplitude, int shakes);
  // actionWithDuration:amplitude:dampening:shakes:
  static std::shared_ptr<CCShake> actionWithDurationDampeningShakes(float duration, engine::Vec2 amplitude,
                                                                    bool dampening, int shakes);

  // initWithDuration:amplitude:dampening:shakes: — shakes 0 means a new
  // offset at every update.
  CCShake(float duration, engine::Vec2 amplitude, bool dampening, int shakes);

  // copyWithZone: — carries the amplitude in force, not the start amplitude.
  std::shared_ptr<CCShake> copy() const;

  void startWithTarget(engine::Node* target) override;
  void update(float t) override;
  void stop() override;

  float shakeInterval() const { return shakeInterval_; }
  bool dampening() const { return dampening_; }
  engine::Vec2 startAmplitude() const { return startAmplitude_; }
  engine::Vec2 amplitude() const { return amplitude_; }
  // The offset the target carries now.
  engine::Vec2 last() const { return last_; }

 private:
  float shakeInterval_ = 0;  // fraction of the duration between new offsets; 0 = every update
  float nextShake_ = 0;      // fraction at which the next new offset is due
  bool dampening_ = true;
  engine::Vec2 startAmplitude_;
  engine::Vec2 amplitude_;
  engine::Vec2 last_;
};
