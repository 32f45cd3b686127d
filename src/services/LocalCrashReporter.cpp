/*
 * Writes a crash line from a terminate handler that start installs. The handler takes no
 * arguments, so the dictionary and the previous handler live in file-level variables, with g_mutex
 * guarding the dictionary between start and a crash on another thread.
 */
#include "services/LocalCrashReporter.h"

#include <exception>
#include <mutex>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "services/ServiceRecorder.h"

namespace services {
namespace {
std::mutex g_mutex;
nlohmann::json g_userDictionary;
std::terminate_handler g_previous = nullptr;
bool g_installed = false;

[[noreturn]] void onTerminate() {
  std::string what = "unknown";
  // Rethrowing is how the handler gets at the exception's type and text; a null pointer means
  // terminate was called with no exception in flight.
  if (auto e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      what = ex.what();
    } catch (...) {
      what = "a non-standard exception";
    }
  } else {
    what = "terminate without an exception";
  }
  nlohmann::json report;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    report = {{"time", platform::Clock::shared().wallSeconds()},
              {"reason", "uncaught exception"},
              {"what", what},
              {"userDictionary", g_userDictionary}};
  }
  ServiceRecorder::appendLine(LocalCrashReporter::kCrashesFile, report);
  platform::logError("crash: uncaught exception: " + what);
  if (g_previous) g_previous();
  // Reached when there is no previous handler or it returns, since a terminate handler must not
  // return.
  std::abort();
}
}  // namespace

void LocalCrashReporter::start(const std::string& apiKey, const UserDictionary& userDictionary, bool sendImmediately) {
  nlohmann::json dict = nlohmann::json::object();
  for (const auto& [k, v] : userDictionary) dict[k] = v;
  ServiceRecorder::shared().record(
      "crashReports", "start",
      {{"apiKey", ServiceRecorder::secret(apiKey)}, {"userDictionary", dict}, {"sendImmediately", sendImmediately}});
  if (apiKey.empty()) {
    platform::logError("crash reports: no API key; crash reporting is off");
    return;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_userDictionary = dict;
  // Installing once matters: a second set_terminate would return onTerminate itself as the
  // previous handler, and a crash would then call it endlessly. A later start still replaces the
  // dictionary.
  if (!g_installed) {
    g_previous = std::set_terminate(onTerminate);
    g_installed = true;
  }
  started_ = true;
}

}  // namespace services
