/*
 * Keeps the build settings as strings in a list that runs parallel to a fixed table of keys, so a
 * key's position in the table is also the position of its value. A settings file is read whole,
 * split into lines, and each recognised line overwrites one value; what the file does not mention
 * keeps its earlier value. The form check only produces warnings and never blocks a value. The
 * table is constant and read without a lock, while the values are guarded by the mutex.
 */
#include "platform/BuildConfig.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/BoundedFile.h"
#include "platform/Log.h"

namespace platform {
namespace {

using Form = BuildConfig::Form;

// No real endpoints exist for this build: the hosts point at a loopback port
// nothing listens on, the pages at documented example domains.
const std::vector<BuildConfig::Key> kKeys = {
    {config::kAnalyticsApiKey, Form::UpperAlnum, 20, "QV0CIDJUSWSV8031WVT9",
     "analytics API key, 20 upper-case letters and digits"},
    {config::kCrashReportApiKey, Form::Hex, 8, "0badc0de", "crash-report API key, 8 hex digits"},
    {config::kInterstitialAppId, Form::Hex, 24, "5ca1ab1e0000000000000001",
     "interstitial-ads application id, 24 hex digits"},
    {config::kInterstitialAppSignature, Form::Hex, 40, "da7aba5e00000000000000000000000000000001",
     "interstitial-ads application signature, 40 hex digits"},
    {config::kAdMediationAppKey, Form::Hex, 32, "00000000000000000000000000000001",
     "ad-mediation application key, 32 hex digits"},
    {config::kFacebookAppId, Form::Digits, 15, "100000000000001", "Facebook application id, 15 digits"},
    {config::kAttributionDevKey, Form::Alnum, 22, "QuimbleAttributionDev1",
     "install-attribution developer key, 22 letters and digits"},
    {config::kTournamentGameKey, Form::Hex, 40, "7e57000000000000000000000000000000000001",
     "tournament service game key, 40 hex digits"},
    {config::kRewardsAppId, Form::Uuid, 36, "00000000-0000-4000-8000-000000000001",
     "rewards offer-wall application id, a UUID"},
    {config::kRewardsSecretKey, Form::Alnum, 20, "QuimbleRewards000001",
     "rewards offer-wall secret key, 20 letters and digits"},
    {config::kStoreAppId, Form::Digits, 0, "100000001", "store application identifier, a decimal number"},
    {config::kProductHost, Form::Host, 0, "127.0.0.1:9",
     "the product's web server, host[:port] (prize thresholds, icon picture)"},
    {config::kMakerHost, Form::Host, 0, "127.0.0.1:9", "the maker's web server, host[:port] (install report)"},
    {config::kStorePageUrl, Form::Url, 0, "https://store.example.com/app/quimble-velko-2",
     "link to the product's store page"},
    {config::kSocialPageUrl, Form::Url, 0, "https://social.example.com/quimblevelko2",
     "the product's social-network page"},
    {config::kReviewUrlTemplate, Form::Url, 0,
     "https://store.example.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=APP_ID",
     "the store's review page; APP_ID stands for store_app_id"},
    {config::kReachabilityUrl, Form::Url, 0, "http://127.0.0.1:9/", "public web page fetched to test the connection"},
    {config::kBannerGameOverUnit, Form::Base64Url, 35, "quimble-game-over-unit-000000000001",
     "banner ad unit of the game-over overlay, 35 URL-safe base64 characters"},
    {config::kBannerLevelCompleteUnit, Form::Base64Url, 35, "quimble-level-done-unit-00000000002",
     "banner ad unit of the level-complete overlay, 35 URL-safe base64 characters"},
    {config::kBannerPauseUnit, Form::Base64Url, 35, "quimble-pause-unit-0000000000000003",
     "banner ad unit of the pause overlay, 35 URL-safe base64 characters"},
};

// Words for the warning in loadText, which puts the length in front when there is one: "should be
// 8 hex digits".
const char* formName(Form f) {
  switch (f) {
    case Form::UpperAlnum: return "upper-case letters and digits";
    case Form::Hex: return "hex digits";
    case Form::Digits: return "decimal digits";
    case Form::Alnum: return "letters and digits";
    case Form::Base64Url: return "URL-safe base64 characters";
    case Form::Uuid: return "a UUID";
    case Form::Host: return "host[:port]";
    case Form::Url: return "an http or https address";
  }
  return "?";
}

// The cast matters: the ctype functions are undefined for negative values, which a plain char
// above 127 can become. An empty string passes, so matchesForm refuses it beforehand.
bool allOf(const std::string& v, int (*pred)(int)) {
  return std::all_of(v.begin(), v.end(), [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

// Whitespace here includes the carriage return, so files with Windows line endings read the same.
// A blank string gives an empty one.
std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

}  // namespace

// Built on the first call, already holding the defaults; the language makes that first
// construction thread-safe.
BuildConfig& BuildConfig::shared() {
  static BuildConfig c;
  return c;
}

BuildConfig::BuildConfig() { reset(); }

const std::vector<BuildConfig::Key>& BuildConfig::keys() { return kKeys; }

bool BuildConfig::matchesForm(const Key& key, const std::string& v) {
  // Length 0 in the table means any length, so only the fixed-size forms are measured.
  if (key.length > 0 && static_cast<int>(v.size()) != key.length) return false;
  if (v.empty()) return false;
  switch (key.form) {
    case Form::UpperAlnum:
      return std::all_of(v.begin(), v.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
    case Form::Hex: return allOf(v, isxdigit);
    case Form::Digits: return allOf(v, isdigit);
    case Form::Alnum: return allOf(v, isalnum);
    case Form::Base64Url:
      return std::all_of(v.begin(), v.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
    case Form::Uuid:
      for (size_t i = 0; i < v.size(); ++i) {
        // Dashes belong at these four places and hex digits everywhere else, the 8-4-4-4-12
        // grouping of a UUID.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? v[i] != '-' : !std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
      }
      return v.size() == 36;
    case Form::Host: return v.find_first_of("/ \t?#@") == std::string::npos;
    case Form::Url:
      // rfind with position 0 can match only at the start, so this is a prefix test. The scheme
      // must be in lower case.
      return (v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0) && v.find_first_of(" \t") == std::string::npos;
  }
  return false;
}

// Refills the list in table order, which is what makes an index from indexOf valid for `values_`.
// The constructor relies on it too.
void BuildConfig::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  values_.clear();
  for (const auto& k : kKeys) values_.emplace_back(k.defaultValue);
}

// Exact, case-sensitive match; -1 for an unknown key, which callers must test before using it as
// an index.
int BuildConfig::indexOf(const std::string& key) const {
  for (size_t i = 0; i < kKeys.size(); ++i)
    if (key == kKeys[i].name) return static_cast<int>(i);
  return -1;
}

bool BuildConfig::loadFile(const std::string& path) {
  std::string text, why;
  if (BoundedFile::read(path, BoundedFile::kFileLimit, text, why) != BoundedFile::Status::Ok) {
    logError("build settings file cannot be read: " + why);
    return false;
  }
  return loadText(text, path);
}

// Lines are applied as they are met, so a key given twice ends with its last value and counts
// twice in the total. Bad lines are skipped and the answer is still true, even when nothing was
// set.
bool BuildConfig::loadText(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0, applied = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so the number in a warning matches the one in an editor.
    ++lineNo;
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::string where = name + ", line " + std::to_string(lineNo);
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      logWarning("build settings " + where + ": expected key = value; line ignored");
      continue;
    }
    std::string key = trim(line.substr(0, eq));
    std::string value = trim(line.substr(eq + 1));
    // One surrounding pair of quotes is dropped after trimming, so spaces inside the quotes
    // survive. The size test keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    int i = indexOf(key);
    if (i < 0) {
      logWarning("build settings " + where + ": unknown key \"" + key + "\" ignored");
      continue;
    }
    // The warning names the key and the expected form but leaves out the value, which may be a
    // secret key.
    if (!matchesForm(kKeys[static_cast<size_t>(i)], value)) {
      const auto& k = kKeys[static_cast<size_t>(i)];
      logWarning("build settings " + where + ": \"" + key + "\" should be " +
                 (k.length > 0 ? std::to_string(k.length) + " " : std::string()) + formName(k.form) +
                 "; used as given");
    }
    // Held for one assignment, not the whole file: a reader on another thread may see some lines
    // applied and others not yet.
    std::lock_guard<std::mutex> lock(mutex_);
    values_[static_cast<size_t>(i)] = value;
    ++applied;
  }
  logInfo("build settings read from " + name + ": " + std::to_string(applied) + " set");
  return true;
}

std::string BuildConfig::get(const std::string& key) const {
  int i = indexOf(key);
  if (i < 0) {
    logWarning("unknown build setting \"" + key + "\" asked for");
    return {};
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // The copy is made while the lock is held, so a later set() or reset() cannot change what the
  // caller received.
  return values_[static_cast<size_t>(i)];
}

// Stores the value without the form check and without a warning about its shape; only an unknown
// key is refused.
void BuildConfig::set(const std::string& key, const std::string& value) {
  int i = indexOf(key);
  if (i < 0) {
    logWarning("unknown build setting \"" + key + "\" not set");
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  values_[static_cast<size_t>(i)] = value;
}

}  // namespace platform
