/*
 * Polls one interval at a time: setting records a start time, and each later poll compares the
 * clock with it, then restarts or spends the timer.
 */
#include "kit/BBTimer.h"

#include <chrono>

#include "platform/Clock.h"

uint32_t BBTimer::nowMilliseconds() {
  using namespace std::chrono;
  const auto since = platform::Clock::shared().now().time_since_epoch();
  const auto secs = duration_cast<seconds>(since);
  const auto micros = duration_cast<microseconds>(since - secs);
  return static_cast<uint32_t>(secs.count()) * 1000u + static_cast<uint32_t>(micros.count() / 1000);
}

void BBTimer::SetTimer(TIMER number, unsigned long intervalMs, int8_t repeat) {
  if (m_nTimer != TIMER_NONE) return;
  m_nTimer = number;
  m_nInterval = static_cast<uint32_t>(intervalMs);
  m_bRepeat = repeat;
  m_nLastTime = nowMilliseconds();
}

bool BBTimer::CallTimerFunc() {
  if (m_nTimer == TIMER_NONE) return false;
  // Unsigned subtraction survives the clock's wrap: last 4294967290 and now 4 give 10 elapsed
  // milliseconds.
  if (static_cast<uint32_t>(nowMilliseconds() - m_nLastTime) < m_nInterval) return false;
  m_nLastTime = nowMilliseconds();
  if (!m_bRepeat) m_nTimer = TIMER_NONE;
  return true;
}
