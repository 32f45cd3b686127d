#include "platform/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace platform {

int FramePacer::ticksFor(double elapsedSeconds) {
  if (!(elapsedSeconds > 0)) elapsedSeconds = 0;  // also NaN
  accumulator_ += elapsedSeconds;
  // A hair of slack so sixty steps of 1/60 s make sixty ticks despite rounding.
  double due = std::floor((accumulator_ + 1e-9) / kTickSeconds);
  if (due >= maxTicks_) {
    if (due > maxTicks_) {
      accumulator_ = 0;
    } else {
      accumulator_ = std::max(0.0, accumulator_ - maxTicks_ * kTickSeconds);
    }
    return maxTicks_;
  }
  int n = static_cast<int>(due);
  accumulator_ = std::max(0.0, accumulator_ - n * kTickSeconds);
  return n;
}

double FramePacer::untilNextTick() const {
  double left = kTickSeconds - accumulator_;
  return left > 0 ? left : 0;
}

}  // namespace platform
