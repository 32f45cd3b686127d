#include "services/LocalInstallAttribution.h"

#include <algorithm>
#include <climits>

#include "platform/Clock.h"
#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "services/JsonFile.h"
#include "services/ServiceRecorder.h"

namespace services {
namespace {
// Counts stay within an int (what activationCount answers); dates within the
// clock's years. Anything else in the file reads as none.
int64_t count(const nlohmann::json& j, const char* key) {
  return platform::JsonFields::integer(j, key, 0, INT_MAX, 0, JsonFile::path(LocalInstallAttribution::kFile));
}
int64_t date(const nlohmann::json& j, const char* key) {
  return platform::JsonFields::integer(j, key, 0, platform::JsonFields::kLatestSeconds, 0,
                                       JsonFile::path(LocalInstallAttribution::kFile));
}
}  // namespace

void LocalInstallAttribution::notifyAppID(const std::string& appIdAndKey) {
  // Only the store identifier (before ";") is public; the rest is the key.
  auto semi = appIdAndKey.find(';');
  std::string appId = semi == std::string::npos ? "" : appIdAndKey.substr(0, semi);
  std::string key = semi == std::string::npos ? "" : appIdAndKey.substr(semi + 1);
  ServiceRecorder::shared().record("installAttribution", "notifyAppID",
                                   {{"appId", appId}, {"developerKey", ServiceRecorder::secret(key)}});
  if (appId.empty() || key.empty()) {
    platform::logError("install attribution: the application id is not \"<store id>;<developer key>\"; not counted");
    return;
  }
  nlohmann::json state = JsonFile::read(kFile).value_or(nlohmann::json::object());
  int64_t now = platform::Clock::shared().wallSeconds();
  if (date(state, "installTime") == 0) {
    state["installTime"] = now;
    ServiceRecorder::shared().record("installAttribution", "reportInstall", {{"appId", appId}});
  }
  state["activations"] = std::min<int64_t>(count(state, "activations") + 1, INT_MAX);
  state["lastActivation"] = now;
  JsonFile::write(kFile, state);
}

int LocalInstallAttribution::activationCount() const {
  auto state = JsonFile::read(kFile);
  return state ? static_cast<int>(count(*state, "activations")) : 0;
}

bool LocalInstallAttribution::isInstallReported() const {
  auto state = JsonFile::read(kFile);
  return state && date(*state, "installTime") != 0;
}

}  // namespace services
