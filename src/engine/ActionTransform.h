/*
 * The moves and jumps build the "To" class on the "By" class, adding an end point from which the
 * change is worked out at the start. Scaling goes the other way round: ScaleBy derives from
 * ScaleTo and reads the end values as factors. The two rotations share no code. Starting values
 * are filled in by startWithTarget(), so update() means something only after it has run.
 */
#pragma once
// Interval actions on a node's place, size and turn: move, jump, scale,
// rotate (degrees, clockwise).
#include <memory>

#include "engine/ActionInterval.h"
#include "engine/Types.h"

namespace engine {

class MoveBy : public ActionInterval {
 public:
  static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
  MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 start_;
  Vec2 delta_;
};

class MoveTo : public MoveBy {
 public:
  static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
  // The change is not known until the node's position is read, so delta_ is filled in by
  // startWithTarget().
  MoveTo(float duration, Vec2 position) : MoveBy(duration, {}), end_(position) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  // Kept apart from delta_, so the action can start again from another place and still end here.
  Vec2 end_;
};

// Hops `jumps` times over `height` points while moving by `delta`.
class JumpBy : public ActionInterval {
 public:
  static std::shared_ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
  JumpBy(float duration, Vec2 delta, float height, int jumps)
      : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 start_;
  Vec2 delta_;
  // Measured from the straight line of the move, not from the starting point.
  float height_;
  // Zero or less gives a move without hops.
  int jumps_;
};

class JumpTo : public JumpBy {
 public:
  static std::shared_ptr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
  JumpTo(float duration, Vec2 position, float height, int jumps)
      : JumpBy(duration, {}, height, jumps), end_(position) {}
  void startWithTarget(Node* target) override;

 private:
  Vec2 end_;
};

class ScaleTo : public ActionInterval {
 public:
  static std::shared_ptr<ScaleTo> create(float duration, float scale);
  static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
  ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float startX_ = 1, startY_ = 1;
  // The scale to reach, or in ScaleBy the factor to multiply by.
  float endX_, endY_;
  float deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the scale it starts from.
class ScaleBy : public ScaleTo {
 public:
  static std::shared_ptr<ScaleBy> create(float duration, float scale);
  static std::shared_ptr<ScaleBy> create(float duration, float scaleX, float scaleY);
  using ScaleTo::ScaleTo;
  void startWithTarget(Node* target) override;
};

// Turns the shorter way to the angle.
class RotateTo : public ActionInterval {
 public:
  static std::shared_ptr<RotateTo> create(float duration, float degrees);
  RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float end_;
  float start_ = 0;
  // Signed turn in degrees, set at the start after the choice of direction.
  float diff_ = 0;
};

// Turns by the whole angle given, without shortening it: 720 makes two full turns, and a negative
// angle turns the other way.
class RotateBy : public ActionInterval {
 public:
  static std::shared_ptr<RotateBy> create(float duration, float degrees);
  RotateBy(float duration, float degrees) : ActionInterval(duration), angle_(degrees) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float angle_;
  float start_ = 0;
};

}  // namespace engine
