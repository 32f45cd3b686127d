/*
 * Splits the application id from its key and counts each valid activation in a JSON file, taking
 * the first as the install. Nothing is held in memory: each call reads the file again, so the two
 * queries show what was last stored.
 */
#include "services/LocalInstallAttribution.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "services/JsonFile.h"
#include "services/ServiceRecorder.h"

namespace services {
namespace {
int64_t intField(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}
}  // namespace

void LocalInstallAttribution::notifyAppID(const std::string& appIdAndKey) {
  // Only the store identifier (before ";") is public; the rest is the key.
  auto semi = appIdAndKey.find(';');
  // The first ";" splits, so "123;ab;c" gives "123" and "ab;c". Without one both parts stay empty
  // and the check below rejects the call.
  std::string appId = semi == std::string::npos ? "" : appIdAndKey.substr(0, semi);
  std::string key = semi == std::string::npos ? "" : appIdAndKey.substr(semi + 1);
  // Recorded before the check, so a rejected call leaves a trace too; the key goes through
  // secret() first.
  ServiceRecorder::shared().record("installAttribution", "notifyAppID",
                                   {{"appId", appId}, {"developerKey", ServiceRecorder::secret(key)}});
  if (appId.empty() || key.empty()) {
    platform::logError("install attribution: the application id is not \"<store id>;<developer key>\"; not counted");
    return;
  }
  nlohmann::json state = JsonFile::read(kFile).value_or(nlohmann::json::object());
  int64_t now = platform::Clock::shared().wallSeconds();
  // An install time of 0 means no install yet. Once set it is kept, so the install is reported
  // once for as long as the file lasts.
  if (intField(state, "installTime") == 0) {
    state["installTime"] = now;
    ServiceRecorder::shared().record("installAttribution", "reportInstall", {{"appId", appId}});
  }
  state["activations"] = intField(state, "activations") + 1;
  state["lastActivation"] = now;
  JsonFile::write(kFile, state);
}

int LocalInstallAttribution::activationCount() const {
  auto state = JsonFile::read(kFile);
  return state ? static_cast<int>(intField(*state, "activations")) : 0;
}

bool LocalInstallAttribution::isInstallReported() const {
  auto state = JsonFile::read(kFile);
  return state && intField(*state, "installTime") != 0;
}

}  // namespace services
