#pragma once
// The first-launch state the game tests, the calibration bot and the
// benchmarks start from: a data folder of its own with a fresh settings
// store, the built resources, an in-memory secure store, a manual clock,
// and fresh application, timers, main queue, alerts, notifications,
// services, sound, director and game managers. No test framework here, so
// tools can share it.
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "testsupport/TempFolder.h"

namespace testsupport {

class FreshWorld {
 public:
  // Resources from `resources` (the build's folder when empty).
  explicit FreshWorld(const std::string& resources = "");
  // Leaves nothing behind: shared state reset, the data folder removed.
  ~FreshWorld();
  FreshWorld(const FreshWorld&) = delete;
  FreshWorld& operator=(const FreshWorld&) = delete;

  const std::string& dataDir() const { return folder_.path(); }
  const TempFolder& folder() const { return folder_; }
  // The manual clock now shared.
  const std::shared_ptr<platform::ManualClock>& clock() const { return clock_; }

  // Moves the clock and fires the timers and main-queue work now due.
  void advance(double seconds);

  // The shared state of a first launch on `dataDir`; answers the manual
  // clock now shared. For callers that keep their data folder themselves.
  static std::shared_ptr<platform::ManualClock> reset(const std::string& dataDir, const std::string& resources);
  // The play managers (coins, level data) made again on next use.
  static void releaseGameManagers();

 private:
  TempFolder folder_;
  std::shared_ptr<platform::ManualClock> clock_;
};

}  // namespace testsupport
