#pragma once
// The timed bonus: the one-second countdown of g_nBonusTimeSec, its ready
// sound, the local notification and the catch-up across stays in the
// background.
#include <chrono>
#include <memory>

namespace platform {
class Timer;
}

class BonusTimer {
 public:
  // `readySoundPlayed` is the session's m_fSound, which the title clears on collection.
  explicit BonusTimer(bool& readySoundPlayed) : readySoundPlayed_(readySoundPlayed) {}
  ~BonusTimer() { stopBonusTimer(); }
  BonusTimer(const BonusTimer&) = delete;
  BonusTimer& operator=(const BonusTimer&) = delete;

  void startBonusTimer();
  void stopBonusTimer();
  // One second of the countdown.
  void onBonusTimer();
  // The bonus notification, three hours on; replaces any scheduled one.
  void setLocalNotification();
  static std::chrono::system_clock::time_point bonusFireDate(std::chrono::system_clock::time_point now);

  // The application was opened from the bonus notification: the bonus is ready.
  void launchedFromNotification();
  // On becoming active: takes off the time spent in the background.
  void catchUp();
  // On entering the background: keeps the date and the seconds left.
  void enteredBackground();

  std::shared_ptr<platform::Timer> m_timer;  // the running countdown, or empty

 private:
  bool& readySoundPlayed_;
  // The catch-up runs once per stay in the background (and once at a
  // process start), not on every activation.
  bool catchUpPending_ = true;
  bool firstCatchUp_ = true;
  bool launchedFromNotification_ = false;
};
