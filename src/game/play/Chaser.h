#pragma once
// The chaser that closes in on the quimble: where it is along the course and
// how fast it comes. It gains pace at every new stretch of the course, and
// never falls further behind than a fixed gap, so a long flight cannot lose it.
class Chaser {
 public:
  static constexpr float kStart = -900;
  static constexpr float kStretch = 1500;  // points per stretch of the course
  static constexpr float kMaxGap = 2000;   // the chaser is never further behind
  // What each speed upgrade level takes off the rise per stretch (the rise may turn negative).
  static constexpr double kRiseCutPerSpeedLevel = 0.6;

  // The level's pace: the speed a run starts at and what each stretch adds,
  // less the speed upgrade's cut at `speedLevel`.
  void setPace(float initialSpeed, float increase, int speedLevel = 0);
  // A new run: back at the start, at the initial speed.
  void restart();
  // One tick with the quimble at `x`: the stretch, the pace, the step and the
  // gap's cap. Answers the gap before the cap (below 0: caught).
  float advance(float x, float dt);
  // Pushed back by `points` (a pickup, a coin).
  void pushBack(float points) { pos_ -= points; }

  float pos() const { return pos_; }
  void setPos(float x) { pos_ = x; }
  float speed() const { return speed_; }
  float initialSpeed() const { return initialSpeed_; }
  float increase() const { return increase_; }
  int stretch() const { return stretch_; }

 private:
  int stretch_ = 0;  // the stretch of the course the quimble is in, 1-based once moving
  float initialSpeed_ = 0;
  float speed_ = 0;
  float pos_ = kStart;
  float increase_ = 5;
};
