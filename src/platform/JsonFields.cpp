/*
 * Looks a member up in a JSON object and accepts it only when its type and range fit. integer()
 * leaves that judgement to integerIn(), while number() makes its own. An absent member gives the
 * fallback silently; an unusable one is logged through replaced() first.
 */
#include "platform/JsonFields.h"

#include <cmath>

#include "platform/Log.h"

namespace platform {
namespace {

std::string shown(const nlohmann::json& v) {
  std::string text = v.dump();
  return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

void replaced(const std::string& file, const char* key, const nlohmann::json& v, const std::string& expected,
              const std::string& replacement) {
  logError(file + ": \"" + key + "\" holds " + shown(v) + ", not " + expected + "; using " + replacement);
}

}  // namespace

// out may already hold an out-of-range value when the answer is false, so callers must go by the
// answer.
bool JsonFields::integerIn(const nlohmann::json& v, int64_t lo, int64_t hi, int64_t& out) {
  // nlohmann::json counts unsigned numbers as integers too, so this test comes first; otherwise a
  // value above the int64_t range would wrap.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (hi < 0 || u > static_cast<uint64_t>(hi)) return false;
    out = static_cast<int64_t>(u);
    return out >= lo;
  }
  if (v.is_number_integer()) {
    out = v.get<int64_t>();
    return out >= lo && out <= hi;
  }
  if (v.is_number_float()) {
    // A whole number written with a point; compared as doubles before the
    // conversion, which is undefined for what int64 cannot hold.
    const double d = v.get<double>();
    // 3.0 passes and 3.5 does not. INT64_MAX as a double rounds up to 2^63, which int64_t cannot
    // hold, so the limit of 9.2e18 stays below it.
    if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi) ||
        d >= 9.2e18 || d <= -9.2e18)
      return false;
    out = static_cast<int64_t>(d);
    // Beyond 2^53 the bounds may have been rounded as doubles, so the range is checked again
    // exactly.
    return out >= lo && out <= hi;
  }
  return false;
}

// fallback is not held to lo..hi, so a caller can pass a value outside the range to recognise a
// missing or bad member.
int64_t JsonFields::integer(const nlohmann::json& object, const char* key, int64_t lo, int64_t hi, int64_t fallback,
                            const std::string& file) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  int64_t out = 0;
  if (integerIn(*it, lo, hi, out)) return out;
  replaced(file, key, *it, "a whole number " + std::to_string(lo) + ".." + std::to_string(hi),
           std::to_string(fallback));
  return fallback;
}

double JsonFields::number(const nlohmann::json& object, const char* key, double lo, double hi, double fallback,
                          const std::string& file) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (it->is_number()) {
    const double d = it->get<double>();
    if (std::isfinite(d) && d >= lo && d <= hi) return d;
  }
  replaced(file, key, *it, "a number " + std::to_string(lo) + ".." + std::to_string(hi), std::to_string(fallback));
  return fallback;
}

}  // namespace platform
