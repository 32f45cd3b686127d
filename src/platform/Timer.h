#pragma once
// Run-loop timers: fire on the main loop when the monotonic clock has
// reached their date. A repeating timer that fell behind fires once and
// starts again from now instead of firing a burst.
#include <chrono>
#include <functional>
#include <memory>

namespace platform {

class RunLoop;

class Timer {
 public:
  using Callback = std::function<void(Timer&)>;
  using TimePoint = std::chrono::steady_clock::time_point;

  // Made and added to the shared run loop; the run loop keeps it until it
  // is invalidated (a one-shot timer after it fired).
  static std::shared_ptr<Timer> scheduledTimer(double intervalSeconds, bool repeats, Callback callback);

  void invalidate();
  bool isValid() const { return valid_; }
  bool repeats() const { return repeats_; }
  double timeInterval() const { return interval_; }
  TimePoint fireDate() const { return fireDate_; }
  // Fires now, outside the schedule (a one-shot timer is spent by it).
  void fire();

  // Made through scheduledTimer only.
  Timer(double intervalSeconds, bool repeats, Callback callback, TimePoint now);

 private:
  friend class RunLoop;
  void fireScheduled(TimePoint now);

  double interval_;
  bool repeats_;
  Callback callback_;
  bool valid_ = true;
  bool firing_ = false;
  TimePoint fireDate_;
  TimePoint scheduledAt_;
};

}  // namespace platform
