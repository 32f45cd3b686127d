// "local_notifications.json" of the data folder, as any bytes: read back,
// shown when due and written again.
#include <chrono>

#include "DataFolder.h"
#include "platform/LocalNotifications.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)fuzzdata::folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzdata::put("local_notifications.json", data, size);
  auto& n = platform::LocalNotifications::shared();
  n.reload();
  for (const auto& each : n.scheduledNotifications()) (void)platform::formatUtcDate(each.fireDate);
  (void)n.applicationIconBadgeNumber();
  (void)n.presentDue(std::chrono::system_clock::from_time_t(1800000000));
  (void)n.takeDue(std::chrono::system_clock::time_point::max());
  platform::clearLog();
  return 0;
}
