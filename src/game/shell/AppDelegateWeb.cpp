// The two plain requests to the web servers: the prize thresholds and the
// install report with its device identifier.
#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/BuildConfig.h"
#include "platform/HardwareAddress.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Sha1.h"
#include "shell/AppDelegate.h"

namespace {
// The host comes from the build settings under hostKey; the slash after it is added here, so path
// must come without a leading one.
std::string serverUrl(const char* hostKey, const std::string& path) {
  std::string host = platform::BuildConfig::shared().get(hostKey);
  return "http://" + host + "/" + path;
}

// A number or a numeric string, as an integer; anything else reads 0.
int readInteger(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) return 0;
  // Out-of-range values are held at the ends of int: casting them would be undefined.
  auto clamped = [](double v) {
    // Both ends of int are exact as doubles, so the cast is defined for whatever clamp lets
    // through: 3000000000 becomes 2147483647. NaN has to be filtered out before the call, since
    // clamp would pass it on.
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
  };
  // The library counts unsigned values as integers too, so they are told apart here; reading a
  // value above the int64_t range as signed would turn it negative before the clamp.
  if (it->is_number_integer()) {
    if (it->is_number_unsigned()) return clamped(static_cast<double>(it->get<uint64_t>()));
    return clamped(static_cast<double>(it->get<int64_t>()));
  }
  if (it->is_number_float()) {
    double v = it->get<double>();
    return std::isnan(v) ? 0 : clamped(v);
  }
  if (it->is_string()) {
    const std::string s = it->get<std::string>();
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // When no digit was read, end still points at the start and the result is 0. Otherwise the
    // leading number counts: "250 pts" gives 250 and "12.9" gives 12.
    return end == s.c_str() ? 0 : clamped(static_cast<double>(v));
  }
  if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
  throw std::runtime_error(std::string("not a number: ") + key);
}
}  // namespace

void AppDelegate::getConstantsFromServer() {
  std::string url = serverUrl(platform::config::kProductHost, "qv2/getconstants.php");
  platform::HttpClient::shared().get(url, platform::HttpClient::kDefaultTimeoutSeconds,
                                     [](const platform::HttpResponse& response) {
                                       // The delegate lives for the process; a test may have replaced it.
                                       AppDelegate* self = AppDelegate::sharedAppDelegate();
                                       if (!self) return;
                                       // A failed request returns before applyConstantsAnswer, so
                                       // the thresholds keep the values they had.
                                       if (!response.ok()) {
                                         platform::logInfo("error: " + (response.body.empty() ? std::string("(null)")
                                                                                             : response.body));
                                         return;
                                       }
                                       self->applyConstantsAnswer(response.body);
                                     });
}

void AppDelegate::applyConstantsAnswer(const std::string& body) {
  try {
    // With exceptions switched off, a body that does not parse comes back as a discarded value. It
    // then skips both branches below, and all three thresholds are set to 0.
    nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    int score = 0, time = 0, coins = 0;
    if (answer.is_object()) {
      score = readInteger(answer, "scoreForPrize");
      time = readInteger(answer, "timeForPrize");
      coins = readInteger(answer, "coinsForPrize");
    } else if (!answer.is_discarded()) {
      // Valid JSON that is no object (a list, a number) cannot be read.
      throw std::runtime_error("answer is not an object");
    }
    // The members are assigned only after all three fields were read. If one of them throws, none
    // has changed and the old set stays whole.
    scoreForPrize = score;
    timeForPrize = time;
    coinsForPrize = coins;
  } catch (const std::exception&) {
    platform::logInfo("Error getting constants from server");
  }
}

// With no address found, the fixed failure text is itself the result, so getODIN1 digests that
// text instead.
std::string AppDelegate::getMacAddress() const {
  auto address = platform::HardwareAddress::firstNonLoopback();
  if (!address) {
    std::string failure = "if_nametoindex failure";
    platform::logInfo("Error: " + failure);
    return failure;
  }
  return address->text(true);
}

std::string AppDelegate::SHA1Digest(const std::string& text) { return platform::sha1Hex(text); }

std::string AppDelegate::getODIN1() const { return SHA1Digest(getMacAddress()); }

void AppDelegate::reportInstall() {
  std::string url = serverUrl(platform::config::kMakerHost, "qv2/trackinstall.php") +
                    "?odin=" + platform::HttpClient::escapeQueryValue(getODIN1());
  // The answer is not read.
  platform::HttpClient::shared().get(url, platform::HttpClient::kDefaultTimeoutSeconds,
                                     [](const platform::HttpResponse&) {});
}
