/*
 * Turns analytics calls into records and time-stamped JSON lines. Each call goes first to the
 * shared ServiceRecorder and then, as a separate line, to the events file. Only startSession looks
 * at started_; events and errors are written whether or not a session has begun.
 */
#include "services/LocalAnalytics.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "services/ServiceRecorder.h"

namespace services {
namespace {
constexpr const char* kService = "analytics";

// Takes the object by value, so the caller's temporary gains the time field without a shared
// object being changed.
nlohmann::json stamped(nlohmann::json j) {
  j["time"] = platform::Clock::shared().wallSeconds();
  return j;
}
}  // namespace

void LocalAnalytics::startSession(const std::string& apiKey) {
  ServiceRecorder::shared().record(kService, "startSession", {{"apiKey", ServiceRecorder::secret(apiKey)}});
  if (apiKey.empty()) {
    platform::logError("analytics: no API key; the session is not started");
    return;
  }
  // A repeated start is still recorded above, but adds no second "started" line.
  if (started_) return;
  started_ = true;
  ServiceRecorder::appendLine(kEventsFile, stamped({{"session", "started"}}));
}

void LocalAnalytics::logEvent(const std::string& name) {
  ServiceRecorder::shared().record(kService, "logEvent", {{"name", name}});
  ServiceRecorder::appendLine(kEventsFile, stamped({{"event", name}}));
}

void LocalAnalytics::logEventWithParameters(const std::string& name, const Parameters& parameters) {
  // Starting from an empty object makes an event without parameters log {} rather than null.
  nlohmann::json p = nlohmann::json::object();
  for (const auto& [k, v] : parameters) p[k] = v;
  ServiceRecorder::shared().record(kService, "logEventWithParameters", {{"name", name}, {"parameters", p}});
  ServiceRecorder::appendLine(kEventsFile, stamped({{"event", name}, {"parameters", p}}));
}

void LocalAnalytics::logError(const std::string& name, const std::string& message, const std::string& failure) {
  ServiceRecorder::shared().record(kService, "logError", {{"name", name}, {"message", message}, {"failure", failure}});
  ServiceRecorder::appendLine(kEventsFile, stamped({{"error", name}, {"message", message}, {"failure", failure}}));
}

}  // namespace services
