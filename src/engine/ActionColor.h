/*
 * Constructors store only the goal of a change; the start value comes from the node when the
 * action starts, so an action can be built well before it runs. FadeIn and FadeOut share FadeTo's
 * update and differ in the start value they force.
 */
#pragma once
// Interval actions on a node's colour, opacity and visibility: tint, fade,
// blink.
#include <cstdint>
#include <memory>

#include "engine/ActionInterval.h"
#include "engine/Types.h"

namespace engine {

// The goal is fixed, so the change in each channel depends on the colour found at the start.
class TintTo : public ActionInterval {
 public:
  static std::shared_ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
  TintTo(float duration, Color3B to) : ActionInterval(duration), to_(to) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Color3B from_;
  Color3B to_;
};

// Moves each channel by a signed amount from the colour found at the start. Clamping can lose part
// of it: 200 plus 100 stops at 255, and a later change of -100 gives 155, not 200.
class TintBy : public ActionInterval {
 public:
  static std::shared_ptr<TintBy> create(float duration, int16_t dr, int16_t dg, int16_t db);
  TintBy(float duration, int16_t dr, int16_t dg, int16_t db) : ActionInterval(duration), dr_(dr), dg_(dg), db_(db) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Color3B from_;
  // Signed and wider than a byte, because a channel may change by anything from -255 to 255.
  int16_t dr_, dg_, db_;
};

class FadeTo : public ActionInterval {
 public:
  static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
  FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  // Protected so that the derived fades can overwrite it after FadeTo's start has set it.
  uint8_t from_ = 255;
  uint8_t to_;
};

// From transparent to opaque.
class FadeIn : public FadeTo {
 public:
  static std::shared_ptr<FadeIn> create(float duration);
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
  void startWithTarget(Node* target) override;
};

// From opaque to transparent.
class FadeOut : public FadeTo {
 public:
  static std::shared_ptr<FadeOut> create(float duration);
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
  void startWithTarget(Node* target) override;
};

// Hides and shows the node `times` times; its visibility comes back when the
// action ends or is stopped.
class Blink : public ActionInterval {
 public:
  static std::shared_ptr<Blink> create(float duration, unsigned times);
  Blink(float duration, unsigned times) : ActionInterval(duration), times_(times) {}
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  unsigned times_;
  // Read from the node at each start, so a node hidden beforehand ends hidden again.
  bool wasVisible_ = true;
};

}  // namespace engine
