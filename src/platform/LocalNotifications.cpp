/*
 * Keeps the scheduled notifications and the icon badge in memory, backed by one JSON file in the
 * data folder. Methods that use this state hold mutex_, load the file on first use and write it
 * out whole after a change. The list stays sorted by fire date, so takeDue() can cut the due ones
 * off the front, and presentDue() logs those and applies their badge. After reload() the next call
 * reads the file afresh.
 */
#include "platform/LocalNotifications.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/BoundedFile.h"
#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace platform {
namespace {

constexpr const char* kFileName = "local_notifications.json";
// The latest date is 7258118400000 ms. As nanoseconds that is about 7.26e18, still under the
// 9.22e18 an int64_t holds, so fromMillis() cannot overflow on a date within this limit.
constexpr int64_t kLatestMillis = JsonFields::kLatestSeconds * 1000;

int64_t toMillis(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point fromMillis(int64_t ms) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::milliseconds(ms)));
}

// Stable, so notifications with the same date keep their order; presentDue() lets the last badge
// win and depends on it.
void sortByDate(std::vector<LocalNotification>& v) {
  std::stable_sort(v.begin(), v.end(),
                   [](const LocalNotification& a, const LocalNotification& b) { return a.fireDate < b.fireDate; });
}

}  // namespace

std::string formatUtcDate(std::chrono::system_clock::time_point t) {
  // Rounds down rather than towards zero: half a second before 1970 gives 23:59:59 of the day
  // before, not 00:00:00.
  std::time_t secs = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

std::string LocalNotifications::defaultTimeZoneName() {
  // A leading colon is part of the TZ syntax, not of the name: ":Europe/Paris" gives
  // "Europe/Paris".
  if (const char* tz = std::getenv("TZ"); tz && *tz) return tz[0] == ':' ? std::string(tz + 1) : std::string(tz);
  std::error_code ec;
  std::string target = std::filesystem::read_symlink("/etc/localtime", ec).string();
  // "zoneinfo/" has 9 characters, so "/usr/share/zoneinfo/Europe/Paris" gives "Europe/Paris". When
  // the link cannot be read, ec is set and /etc/timezone is tried next.
  size_t at = target.find("zoneinfo/");
  if (!ec && at != std::string::npos) return target.substr(at + 9);
  std::ifstream f("/etc/timezone");
  std::string line;
  if (std::getline(f, line) && !line.empty()) return line;
  return "UTC";
}

LocalNotifications& LocalNotifications::shared() {
  static LocalNotifications n;
  return n;
}

std::string LocalNotifications::filePath() {
  std::lock_guard<std::mutex> lock(mutex_);
  // path_ is worked out by the load, so it is empty until that has run.
  ensureLoadedLocked();
  return path_;
}

// Writes nothing. It is needed after the data folder changes, because path_ is otherwise computed
// once and kept.
void LocalNotifications::reload() {
  std::lock_guard<std::mutex> lock(mutex_);
  loaded_ = false;
  scheduled_.clear();
  badge_ = 0;
  path_.clear();
}

void LocalNotifications::ensureLoadedLocked() {
  if (loaded_) return;
  // Set before reading, so a broken file is reported once and not read again on each call.
  loaded_ = true;
  path_ = (std::filesystem::path(dataDirectory()) / kFileName).string();
  scheduled_.clear();
  badge_ = 0;
  std::string text, why;
  const auto status = BoundedFile::read(path_, BoundedFile::kFileLimit, text, why);
  if (status == BoundedFile::Status::Missing) return;  // nothing scheduled yet
  try {
    // A file that exists but cannot be read takes the same way out as one that does not parse.
    if (status != BoundedFile::Status::Ok) throw std::runtime_error(why);
    auto j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    badge_ = static_cast<int>(JsonFields::integer(j, "badge", 0, INT_MAX, 0, path_));
    for (const auto& e : j.value("scheduled", nlohmann::json::array())) {
      LocalNotification n;
      // A date the clock cannot hold would wrap to a past one and be shown at once.
      const int64_t ms = JsonFields::integer(e, "fireDate", 0, kLatestMillis, -1, path_);
      // -1 lies outside the accepted range, so it can only mean a missing or unusable date. The
      // other entries are kept.
      if (ms < 0) {
        logError("local notifications file " + path_ + ": a notification without a usable fireDate is dropped");
        continue;
      }
      n.fireDate = fromMillis(ms);
      // value() throws when the member exists with another type, so a number here ends in the
      // catch below and empties the whole list, whereas a bad badge only becomes 0.
      n.timeZone = e.value("timeZone", "");
      n.alertBody = e.value("alertBody", "");
      n.alertAction = e.value("alertAction", "");
      n.soundName = e.value("soundName", "");
      n.applicationIconBadgeNumber = static_cast<int>(JsonFields::integer(e, "badge", 0, INT_MAX, 0, path_));
      scheduled_.push_back(n);
    }
    // The file may list its entries in any order, but takeDue() needs them by date.
    sortByDate(scheduled_);
  } catch (const std::exception& e) {
    // A broken file must not keep the game from starting: begin empty and
    // write a sound file at the next change.
    logError("local notifications file " + path_ + " is unreadable (" + e.what() + "); starting with none scheduled");
    scheduled_.clear();
    badge_ = 0;
  }
}

// The caller holds mutex_. A failed write is only logged: the change stays in memory and goes out
// with the next save that succeeds. fireDateText is for people reading the file; loading uses
// fireDate alone.
void LocalNotifications::saveLocked() {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& n : scheduled_) {
    list.push_back({{"fireDate", toMillis(n.fireDate)},
                    {"fireDateText", formatUtcDate(n.fireDate)},
                    {"timeZone", n.timeZone},
                    {"alertBody", n.alertBody},
                    {"alertAction", n.alertAction},
                    {"soundName", n.soundName},
                    {"badge", n.applicationIconBadgeNumber}});
  }
  nlohmann::json j = {{"badge", badge_}, {"scheduled", list}};
  // Written aside and renamed, so a crash mid-write never leaves half a file.
  std::string tmp = path_ + ".tmp";
  const std::string text = j.dump(2) + '\n';
  std::string why;
  // Returning before the rename leaves the previous file in place.
  if (!writeDataFileChecked(tmp, text.data(), text.size(), why)) {
    logError("cannot write " + tmp + ": " + why);
    return;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path_, ec);
  if (ec) logError("cannot replace " + path_ + ": " + ec.message());
}

void LocalNotifications::scheduleLocalNotification(const LocalNotification& n) {
  std::lock_guard<std::mutex> lock(mutex_);
  ensureLoadedLocked();
  scheduled_.push_back(n);
  sortByDate(scheduled_);
  saveLocked();
  logInfo("local notification scheduled for " + formatUtcDate(n.fireDate));
}

void LocalNotifications::cancelAllLocalNotifications() {
  std::lock_guard<std::mutex> lock(mutex_);
  ensureLoadedLocked();
  // With nothing to cancel the file is not rewritten. The badge is left alone either way.
  if (scheduled_.empty()) return;
  scheduled_.clear();
  saveLocked();
}

std::vector<LocalNotification> LocalNotifications::scheduledNotifications() {
  std::lock_guard<std::mutex> lock(mutex_);
  ensureLoadedLocked();
  return scheduled_;
}

int LocalNotifications::applicationIconBadgeNumber() {
  std::lock_guard<std::mutex> lock(mutex_);
  ensureLoadedLocked();
  return badge_;
}

void LocalNotifications::setApplicationIconBadgeNumber(int n) {
  std::lock_guard<std::mutex> lock(mutex_);
  ensureLoadedLocked();
  if (n < 0) n = 0;  // the phone shows no negative badge
  if (n == badge_) return;
  badge_ = n;
  saveLocked();
}

std::vector<LocalNotification> LocalNotifications::takeDue(std::chrono::system_clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  ensureLoadedLocked();
  std::vector<LocalNotification> due;
  // The first date after now splits the sorted list. With dates 10, 20 and 30 and now at 20 it
  // finds 30, so 10 and 20 are taken: a date equal to now is due.
  auto firstLater = std::find_if(scheduled_.begin(), scheduled_.end(),
                                 [now](const LocalNotification& n) { return n.fireDate > now; });
  // Also true for an empty list, where both iterators are the end.
  if (firstLater == scheduled_.begin()) return due;
  due.assign(scheduled_.begin(), firstLater);
  scheduled_.erase(scheduled_.begin(), firstLater);
  // Saved before the caller acts on them, so a restart does not bring the same notifications up
  // again.
  saveLocked();
  return due;
}

// Takes no lock itself: takeDue() and setApplicationIconBadgeNumber() each lock mutex_, which must
// not be locked twice by one thread.
int LocalNotifications::presentDue(std::chrono::system_clock::time_point now) {
  auto due = takeDue(now);
  if (due.empty()) return 0;
  int badge = -1;
  for (const auto& n : due) {
    logInfo("local notification shown: " + n.alertBody);
    // Oldest first, so the latest positive number wins: 1, 0, 3, 0 gives 3. A 0 leaves the badge
    // as it is.
    if (n.applicationIconBadgeNumber > 0) badge = n.applicationIconBadgeNumber;
  }
  if (badge > 0) setApplicationIconBadgeNumber(badge);
  return static_cast<int>(due.size());
}

}  // namespace platform
