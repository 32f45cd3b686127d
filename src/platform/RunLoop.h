#pragma once
// The main loop's timers (main thread only). The application loop calls
// runDue() each frame; tests call it after moving a ManualClock. While held
// (the application is in the background) nothing fires, and the held time
// does not count towards any timer.
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Timer;

class RunLoop {
 public:
  static RunLoop& shared();

  void addTimer(const std::shared_ptr<Timer>& timer);
  void removeTimer(const Timer* timer);
  // Fires every timer that is due now; answers how many fired.
  int runDue();
  // Next date a timer is due (none while held or without timers).
  std::optional<std::chrono::steady_clock::time_point> nextFireDate() const;

  void hold();
  void resume();
  bool isHeld() const { return held_; }
  size_t timerCount() const { return timers_.size(); }
  // Tests: drops every timer and the hold.
  void reset();

 private:
  std::vector<std::shared_ptr<Timer>> timers_;
  bool held_ = false;
  std::chrono::steady_clock::time_point heldSince_{};
};

}  // namespace platform
