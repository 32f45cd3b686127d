#pragma once
// The clocks the game reads: the settable wall clock (dates, the bonus
// catch-up) and a monotonic clock that cannot be set back (durations).
// Tests replace both with a manual clock.
#include <chrono>
#include <cstdint>
#include <memory>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::system_clock::time_point now() const = 0;
  virtual std::chrono::steady_clock::time_point monotonicNow() const = 0;

  // The process-wide clock (the real one unless a test installs another).
  static Clock& shared();
  static void setShared(std::shared_ptr<Clock> clock);  // nullptr restores the real clock

  // Whole seconds since 1970, truncated.
  int64_t wallSeconds() const;
  // Whole seconds on the monotonic clock.
  int64_t monotonicSeconds() const;
};

class SystemClock : public Clock {
 public:
  std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
  std::chrono::steady_clock::time_point monotonicNow() const override { return std::chrono::steady_clock::now(); }
};

// A clock that moves only when told to.
class ManualClock : public Clock {
 public:
  ManualClock();
  std::chrono::system_clock::time_point now() const override { return wall_; }
  std::chrono::steady_clock::time_point monotonicNow() const override { return mono_; }
  void setWall(std::chrono::system_clock::time_point t) { wall_ = t; }
  // Moves both clocks forward.
  void advance(std::chrono::duration<double> d);
  // Moves only the wall clock (a user setting the time), possibly backwards.
  void jumpWall(std::chrono::duration<double> d);

 private:
  std::chrono::system_clock::time_point wall_;
  std::chrono::steady_clock::time_point mono_;
};

}  // namespace platform
