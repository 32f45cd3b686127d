#pragma once
// Turns elapsed time into whole fixed ticks of 1/60 s. The remainder is kept
// for the next frame; a stall (more than maxTicks due) runs maxTicks and
// drops the rest, so the game never takes a giant step. A tick less than
// kSlackSeconds short of due runs now and is owed by the next frame: frames
// paced by a 60 Hz vertical sync that wobbles by a millisecond then run one
// tick each instead of none and then two, while over time there are still
// exactly 60 ticks a second.

namespace platform {

class FramePacer {
 public:
  static constexpr double kTickSeconds = 1.0 / 60.0;
  static constexpr double kSlackSeconds = 0.002;

  explicit FramePacer(int maxTicks = 5) : maxTicks_(maxTicks < 1 ? 1 : maxTicks) {}

  // Adds elapsed seconds (negative counts as none) and answers how many
  // ticks to run now.
  int ticksFor(double elapsedSeconds);
  // Seconds until the next tick is due.
  double untilNextTick() const;
  void reset() { accumulator_ = 0; }
  int maxTicks() const { return maxTicks_; }

 private:
  int maxTicks_;
  double accumulator_ = 0;
};

}  // namespace platform
