#pragma once
// Local notifications and the application's badge. What is scheduled is kept
// in "local_notifications.json" of the data folder, so a later run sees it.
// While the program runs, the application loop delivers a notification whose
// date has come (takeDue); one that comes while the program is in the
// background or not running is "shown" as the phone would: it leaves the
// schedule and sets the badge.
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct LocalNotification {
  std::chrono::system_clock::time_point fireDate{};
  std::string timeZone;  // IANA name, empty for none
  std::string alertBody;
  std::string alertAction;
  std::string soundName;
  int applicationIconBadgeNumber = 0;  // 0 leaves the badge as it is
};

class LocalNotifications {
 public:
  static LocalNotifications& shared();

  void scheduleLocalNotification(const LocalNotification& n);
  void cancelAllLocalNotifications();
  // Sorted by fire date.
  std::vector<LocalNotification> scheduledNotifications();

  int applicationIconBadgeNumber();
  void setApplicationIconBadgeNumber(int n);

  // Removes and answers the notifications whose date is at or before `now`.
  std::vector<LocalNotification> takeDue(std::chrono::system_clock::time_point now);
  // Removes what is due as the phone shows it outside the program (the
  // badge takes the notification's number); answers how many.
  int presentDue(std::chrono::system_clock::time_point now);

  // The device's time zone (TZ, else /etc/localtime, else "UTC"), for a
  // notification that keeps its wall-clock time across zone changes.
  static std::string defaultTimeZoneName();

  // Forgets the loaded state; the next call reads the file of the current
  // data folder again (tests, a changed --data-dir).
  void reload();
  std::string filePath();

 private:
  void ensureLoadedLocked();
  void saveLocked();

  std::mutex mutex_;
  bool loaded_ = false;
  std::string path_;
  std::vector<LocalNotification> scheduled_;
  int badge_ = 0;
};

// "2027-01-15T13:15:42Z": the form the log and the file use.
std::string formatUtcDate(std::chrono::system_clock::time_point t);

}  // namespace platform
