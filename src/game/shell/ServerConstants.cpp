/*
 * Reads build settings and fetches the three prize thresholds over HTTP. getConstantsFromServer
 * hands the body of a successful response to applyConstantsAnswer, which reads each value through
 * readInteger and stores them together. A failed request leaves the current thresholds in place.
 */
#include "shell/ServerConstants.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/BuildConfig.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"

namespace {
// A number or a numeric string, as an integer; anything else reads 0.
int readInteger(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) return 0;
  // Out-of-range values are held at the ends of int: casting them would be undefined.
  auto clamped = [](double v) {
    // A double holds both ends of int exactly, so 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
  };
  if (it->is_number_integer()) {
    // Unsigned values are read apart: one above the int64_t range would turn negative and be
    // clamped to the wrong end.
    if (it->is_number_unsigned()) return clamped(static_cast<double>(it->get<uint64_t>()));
    return clamped(static_cast<double>(it->get<int64_t>()));
  }
  if (it->is_number_float()) {
    double v = it->get<double>();
    // std::clamp lets NaN through, and casting NaN to int is undefined.
    return std::isnan(v) ? 0 : clamped(v);
  }
  if (it->is_string()) {
    const std::string s = it->get<std::string>();
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // When no digits were read, end has not moved: "abc" gives 0, but "12abc" gives 12.
    return end == s.c_str() ? 0 : clamped(static_cast<double>(v));
  }
  if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
  // Null, a list or an object as the value ends here, and applyConstantsAnswer then drops the
  // whole answer.
  throw std::runtime_error(std::string("not a number: ") + key);
}
}  // namespace

std::string ServerConstants::setting(const char* key) { return platform::BuildConfig::shared().get(key); }

std::string ServerConstants::serverUrl(const char* hostKey, const std::string& path) {
  return "http://" + setting(hostKey) + "/" + path;
}

void ServerConstants::setLaunchThresholds() {
  scoreForPrize = kLaunchScoreForPrize;
  timeForPrize = kLaunchTimeForPrize;
  coinsForPrize = kLaunchCoinsForPrize;
}

void ServerConstants::getConstantsFromServer() {
  std::string url = serverUrl(platform::config::kProductHost, "qv2/getconstants.php");
  platform::HttpClient::shared().get(
      url, platform::HttpClient::kDefaultTimeoutSeconds,
      [weak = weak_from_this()](const platform::HttpResponse& response) {
        auto self = weak.lock();
        if (!self) return;
        if (!response.ok()) {
          platform::logInfo("error: " + (response.body.empty() ? std::string("(null)") : response.body));
          return;
        }
        self->applyConstantsAnswer(response.body);
      });
}

void ServerConstants::applyConstantsAnswer(const std::string& body) {
  try {
    // With exceptions turned off, text that is not JSON gives a discarded value; it passes both
    // branches below and sets all three thresholds to 0.
    nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    // Read into locals first, so a throw on the last key leaves no threshold half updated.
    int score = 0, time = 0, coins = 0;
    if (answer.is_object()) {
      score = readInteger(answer, "scoreForPrize");
      time = readInteger(answer, "timeForPrize");
      coins = readInteger(answer, "coinsForPrize");
    } else if (!answer.is_discarded()) {
      // Valid JSON that is no object (a list, a number) cannot be read.
      throw std::runtime_error("answer is not an object");
    }
    scoreForPrize = score;
    timeForPrize = time;
    coinsForPrize = coins;
  } catch (const std::exception&) {
    platform::logInfo("Error getting constants from server");
  }
}
