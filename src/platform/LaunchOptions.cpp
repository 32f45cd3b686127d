#include "platform/LaunchOptions.h"

#include "platform/Clock.h"
#include "platform/CommandLine.h"

namespace platform {

LaunchOptions LaunchOptions::fromCommandLine(const CommandLineOptions& options) {
  LaunchOptions l;
  l.url = options.openUrl;
  if (options.fromNotification) {
    auto now = Clock::shared().now();
    // Opening from a notification takes it off the schedule, as the phone does.
    auto due = LocalNotifications::shared().takeDue(now);
    if (!due.empty()) {
      l.localNotification = due.back();
    } else {
      LocalNotification n;
      n.fireDate = now;
      l.localNotification = n;
    }
  }
  return l;
}

}  // namespace platform
