#pragma once
// Numbers read from JSON files of the data folder, checked before any
// arithmetic: a member of the wrong type or outside the range its use allows
// is logged (naming the file and member) and replaced, so a hand-edited or
// damaged file can neither overflow a sum nor a time conversion.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class JsonFields {
 public:
  // Seconds from 1970 to 2200: every date the game keeps, far inside what
  // the clock's arithmetic holds (nanoseconds end in 2262).
  static constexpr int64_t kLatestSeconds = 7258118400;

  // object[key] as a whole number in lo..hi (a number with a fraction is not
  // one). Missing (or `object` not an object): `fallback`, unlogged.
  static int64_t integer(const nlohmann::json& object, const char* key, int64_t lo, int64_t hi, int64_t fallback,
                         const std::string& file);
  // object[key] as a finite number in lo..hi; the same rules.
  static double number(const nlohmann::json& object, const char* key, double lo, double hi, double fallback,
                       const std::string& file);
  // Whether object[key] is a whole number in lo..hi (no logging).
  static bool integerIn(const nlohmann::json& value, int64_t lo, int64_t hi, int64_t& out);
};

}  // namespace platform
