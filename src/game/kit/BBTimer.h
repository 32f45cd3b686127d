#pragma once
// A millisecond poll timer: the owner asks it as often as it likes whether
// its interval has passed. The clock is the wall clock in milliseconds,
// kept in 32 bits, so it wraps.
#include <cstdint>

enum TIMER : int { TIMER_NONE = -1, TIMER_ZOOM = 0 };

class BBTimer {
 public:
  BBTimer() = default;
  virtual ~BBTimer() = default;

  // Ignored while a timer is set; otherwise stores it and starts counting now.
  void SetTimer(TIMER number, unsigned long intervalMs, int8_t repeat);
  // True at most once per call when the interval has passed since the last
  // setting or firing; a one-shot timer is then spent.
  bool CallTimerFunc();

  TIMER timerNumber() const { return m_nTimer; }
  // The wall clock: seconds x 1000 + microseconds / 1000, in 32 bits.
  static uint32_t nowMilliseconds();

 private:
  TIMER m_nTimer = TIMER_NONE;
  int8_t m_bRepeat = 1;
  uint32_t m_nInterval = 0;
  uint32_t m_nLastTime = 0;
};
