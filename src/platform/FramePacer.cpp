#include "platform/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace platform {

int FramePacer::ticksFor(double elapsedSeconds) {
  if (!(elapsedSeconds > 0)) elapsedSeconds = 0;  // also NaN
  accumulator_ += elapsedSeconds;
  // A tick nearly due runs now; the accumulator then goes a little below
  // zero and the next frame makes it up.
  double due = std::floor((accumulator_ + kSlackSeconds) / kTickSeconds);
  if (due >= maxTicks_) {
    if (due > maxTicks_) {
      accumulator_ = 0;
    } else {
      accumulator_ = std::max(-kSlackSeconds, accumulator_ - maxTicks_ * kTickSeconds);
    }
    return maxTicks_;
  }
  int n = static_cast<int>(due);
  accumulator_ = std::max(-kSlackSeconds, accumulator_ - n * kTickSeconds);
  return n;
}

double FramePacer::untilNextTick() const {
  double left = kTickSeconds - kSlackSeconds - accumulator_;
  return left > 0 ? left : 0;
}

}  // namespace platform
