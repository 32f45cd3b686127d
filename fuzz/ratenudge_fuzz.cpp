// The rating prompt's values in the settings store, as any bytes: up to seven
// fields split by NUL bytes, one per stored key, each a kind letter and its
// value ('i' a whole number in text, 'd' an 8-byte double, 'b' a truth value,
// 's' text, 't' an 8-byte date in nanoseconds; anything else: no value). The
// prompt then counts a use and an event and weighs whether to ask.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "platform/UserDefaults.h"
#include "shell/Ratenudge.h"

namespace {
const char* const kKeys[] = {
    "kRatenudgeCurrentVersion",        "kRatenudgeFirstUseDate",        "kRatenudgeUseCount",
    "kRatenudgeSignificantEventCount", "kRatenudgeRatedCurrentVersion", "kRatenudgeDeclinedToRate",
    "kRatenudgeReminderRequestDate"};

int64_t eightBytes(const std::string& s) {
  int64_t v = 0;
  std::memcpy(&v, s.data(), std::min(s.size(), sizeof v));
  return v;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::UserDefaults::resetStandard((std::filesystem::path(fuzzdata::folder()) / "userdefaults.sqlite").string());
  Ratenudge::sharedInstance().setNetworkCheck([] { return true; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < size && fields.size() <= std::size(kKeys); ++i) {
    if (data[i] == '\0') fields.emplace_back();
    else fields.back() += static_cast<char>(data[i]);
  }
  auto& d = platform::UserDefaults::standardUserDefaults();
  for (size_t k = 0; k < std::size(kKeys); ++k) {
    const std::string f = k < fields.size() ? fields[k] : "";
    const std::string v = f.empty() ? "" : f.substr(1);
    switch (f.empty() ? '\0' : f[0]) {
      case 'i': d.setObjectLazily(kKeys[k], static_cast<int64_t>(std::strtoll(v.c_str(), nullptr, 10))); break;
      case 'd': {
        double x = 0;
        const int64_t bits = eightBytes(v);
        std::memcpy(&x, &bits, sizeof x);
        d.setObjectLazily(kKeys[k], x);
        break;
      }
      case 'b': d.setObjectLazily(kKeys[k], !v.empty() && v[0] != '0'); break;
      case 's': d.setObjectLazily(kKeys[k], v); break;
      case 't':
        d.setObjectLazily(kKeys[k], std::chrono::system_clock::time_point(std::chrono::nanoseconds(eightBytes(v))));
        break;
      default: d.removeObject(kKeys[k]);
    }
  }
  auto& prompt = Ratenudge::sharedInstance();
  prompt.incrementUseCount();
  prompt.incrementSignificantEventCount();
  (void)prompt.ratingConditionsHaveBeenMet();
  platform::clearLog();
  return 0;
}
