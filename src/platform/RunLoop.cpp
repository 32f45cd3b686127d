#include "platform/RunLoop.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Timer.h"

namespace platform {

RunLoop& RunLoop::shared() {
  static RunLoop loop;
  return loop;
}

void RunLoop::addTimer(const std::shared_ptr<Timer>& timer) {
  if (!timer || !timer->isValid()) return;
  if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
}

void RunLoop::removeTimer(const Timer* timer) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [timer](const std::shared_ptr<Timer>& t) { return t.get() == timer; }),
                timers_.end());
}

int RunLoop::runDue() {
  if (held_) return 0;
  auto now = Clock::shared().monotonicNow();
  // A snapshot: callbacks may add or invalidate timers, and a timer made
  // now waits for a later round.
  std::vector<std::shared_ptr<Timer>> due;
  for (const auto& t : timers_)
    if (t->isValid() && t->fireDate() <= now) due.push_back(t);
  std::stable_sort(
      due.begin(), due.end(),  // ties fire in the order they were made
      [](const std::shared_ptr<Timer>& a, const std::shared_ptr<Timer>& b) { return a->fireDate() < b->fireDate(); });
  int fired = 0;
  for (const auto& t : due) {
    if (held_) break;  // a callback sent the application to the background
    if (!t->isValid()) continue;
    t->fireScheduled(now);
    ++fired;
  }
  return fired;
}

std::optional<std::chrono::steady_clock::time_point> RunLoop::nextFireDate() const {
  if (held_ || timers_.empty()) return std::nullopt;
  auto best = timers_.front()->fireDate();
  for (const auto& t : timers_) best = std::min(best, t->fireDate());
  return best;
}

void RunLoop::hold() {
  if (held_) return;
  held_ = true;
  heldSince_ = Clock::shared().monotonicNow();
}

void RunLoop::resume() {
  if (!held_) return;
  held_ = false;
  auto now = Clock::shared().monotonicNow();
  // Push every date on by the time it was held (for a timer made while
  // held, by the time since it was made), so no held second counts.
  for (const auto& t : timers_) {
    auto from = std::max(heldSince_, t->scheduledAt_);
    if (now > from) {
      t->fireDate_ += now - from;
      t->scheduledAt_ = now;
    }
  }
}

void RunLoop::reset() {
  auto timers = std::move(timers_);
  timers_.clear();
  for (const auto& t : timers) t->invalidate();
  held_ = false;
}

}  // namespace platform
