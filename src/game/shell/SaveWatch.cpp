/*
 * Turns save failures of the settings store into one log entry and one alert. A failure during
 * play goes from the store's hook through the main queue to showOnce, while start() reports an
 * existing problem directly. The two flags stop repeats, and start() clears both.
 */
#include "shell/SaveWatch.h"

#include <atomic>

#include "platform/AlertView.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

namespace {
bool g_shown = false;
// Failures can come from the rating prompt's thread: one post until shown.
std::atomic<bool> g_posted{false};
}  // namespace

void SaveWatch::start() {
  g_shown = false;
  g_posted = false;
  platform::UserDefaults::setSaveFailureHandler([](const std::string& why) {
    // The exchange lets one caller through even when several threads fail together.
    if (g_posted.exchange(true)) return;
    platform::MainQueue::post([why] { showOnce(why); });
  });
  const std::string problem = platform::UserDefaults::standardUserDefaults().saveProblem();
  if (!problem.empty()) showOnce(problem);
}

void SaveWatch::stop() { platform::UserDefaults::setSaveFailureHandler(nullptr); }

std::string SaveWatch::message(const std::string& why) {
  return "Progress cannot be saved: the data folder " + platform::dataDirectory() + " cannot be written (" + why +
         "). You can play on, but what changes now is lost when the game closes.";
}

bool SaveWatch::alertShownThisRun() { return g_shown; }

void SaveWatch::showOnce(const std::string& why) {
  if (g_shown) return;
  g_shown = true;
  // Set here as well for an alert raised directly by start(), so later failures post nothing.
  g_posted = true;
  platform::logError(message(why));
  platform::AlertView::create("", message(why), "OK")->show();
}
