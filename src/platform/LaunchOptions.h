#pragma once
// Why the program was started: from a local notification (--from-notification)
// or to open a URL (--open-url URL).
#include <optional>
#include <string>

#include "platform/LocalNotifications.h"

namespace platform {

struct CommandLineOptions;

struct LaunchOptions {
  std::optional<LocalNotification> localNotification;
  std::string url;  // empty: none
  std::string sourceApplication;

  bool launchedFromLocalNotification() const { return localNotification.has_value(); }

  // With --from-notification the notification is the latest stored one
  // whose date has come, else one dated now. Call after the data folder is set.
  static LaunchOptions fromCommandLine(const CommandLineOptions& options);
};

}  // namespace platform
