#include "platform/Timer.h"

#include <cmath>

#include "platform/Clock.h"
#include "platform/RunLoop.h"

namespace platform {
namespace {
// As the phone does: a zero or negative interval becomes a tenth of a millisecond.
constexpr double kMinInterval = 0.0001;

std::chrono::steady_clock::duration toDuration(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}
}  // namespace

Timer::Timer(double intervalSeconds, bool repeats, Callback callback, TimePoint now)
    : interval_(std::isfinite(intervalSeconds) && intervalSeconds > kMinInterval ? intervalSeconds : kMinInterval),
      repeats_(repeats),
      callback_(std::move(callback)),
      fireDate_(now + toDuration(interval_)),
      scheduledAt_(now) {}

std::shared_ptr<Timer> Timer::scheduledTimer(double intervalSeconds, bool repeats, Callback callback) {
  auto t = std::make_shared<Timer>(intervalSeconds, repeats, std::move(callback), Clock::shared().monotonicNow());
  RunLoop::shared().addTimer(t);
  return t;
}

void Timer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  RunLoop::shared().removeTimer(this);
  // The callback may hold what owns this timer; let it go now.
  if (!firing_) callback_ = nullptr;
}

void Timer::fire() {
  if (!valid_) return;
  Callback cb = callback_;  // survives an invalidate() from inside
  firing_ = true;
  if (cb) cb(*this);
  firing_ = false;
  if (!repeats_) invalidate();
  if (!valid_) callback_ = nullptr;
}

void Timer::fireScheduled(TimePoint now) {
  if (!valid_) return;
  if (repeats_) {
    TimePoint next = fireDate_ + toDuration(interval_);
    fireDate_ = next > now ? next : now + toDuration(interval_);
  }
  fire();
}

}  // namespace platform
