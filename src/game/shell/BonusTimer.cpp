#include "shell/BonusTimer.h"

#include <algorithm>

#include "kit/AppSettings.h"
#include "kit/SoundManager.h"
#include "platform/Clock.h"
#include "platform/LocalNotifications.h"
#include "platform/Timer.h"
#include "shell/Globals.h"

void BonusTimer::startBonusTimer() {
  stopBonusTimer();
  m_timer = platform::Timer::scheduledTimer(1.0, true, [this](platform::Timer&) { onBonusTimer(); });
}

void BonusTimer::stopBonusTimer() {
  if (m_timer) {
    m_timer->invalidate();
    m_timer.reset();
  }
}

void BonusTimer::onBonusTimer() {
  g_nBonusTimeSec -= 1;
  if (g_nBonusTimeSec == 0 && !readySoundPlayed_) {
    SoundManager::sharedSoundManager().playEffect("buycoins.mp3", false);
    readySoundPlayed_ = true;
  }
}

std::chrono::system_clock::time_point BonusTimer::bonusFireDate(std::chrono::system_clock::time_point now) {
  // Whole seconds of the calendar date: the fraction is dropped.
  auto whole = std::chrono::floor<std::chrono::seconds>(now);
  return whole + std::chrono::seconds(kBonusIntervalSec);
}

void BonusTimer::setLocalNotification() {
  auto& notifications = platform::LocalNotifications::shared();
  notifications.cancelAllLocalNotifications();
  platform::LocalNotification n;
  n.fireDate = bonusFireDate(platform::Clock::shared().now());
  n.timeZone = platform::LocalNotifications::defaultTimeZoneName();
  n.alertBody = "Your bonus is waiting for you now. Come and collect it.";
  n.alertAction = "Collect";
  n.applicationIconBadgeNumber = 1;
  notifications.scheduleLocalNotification(n);
}

void BonusTimer::launchedFromNotification() {
  g_nBonusTimeSec = 0;
  launchedFromNotification_ = true;
}

void BonusTimer::enteredBackground() {
  AppSettings::setCurrentDate(platform::Clock::shared().now());
  AppSettings::setBonusTime(g_nBonusTimeSec);
  catchUpPending_ = true;
}

// Runs once per stay in the background (and once at process start), so a
// plain focus change takes no time off. At process start with a stored
// background date the count resumes from the stored seconds, not 10800.
void BonusTimer::catchUp() {
  if (!catchUpPending_) return;
  catchUpPending_ = false;
  bool processStart = firstCatchUp_;
  firstCatchUp_ = false;

  auto oldDate = AppSettings::getOldDate();
  if (oldDate) {
    if (processStart && !launchedFromNotification_)
      g_nBonusTimeSec = std::clamp(AppSettings::getBonusTime(), 0, kBonusIntervalSec);
    auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(platform::Clock::shared().now() - *oldDate).count();
    elapsed = std::max<int64_t>(elapsed, 0);  // a clock set back gives no time
    int64_t left = static_cast<int64_t>(g_nBonusTimeSec) - elapsed;
    g_nBonusTimeSec = static_cast<int>(std::clamp<int64_t>(left, 0, kBonusIntervalSec));
    return;
  }
  g_nBonusTimeSec = AppSettings::getBonusFirstPressType() ? kBonusIntervalSec : 0;
  setLocalNotification();
}
