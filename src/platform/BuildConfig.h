#pragma once
// Settings of the build: service keys, host names, store identifiers, ad
// units. Built-in defaults of the right form, overridden by `--config FILE`
// ("key = value" lines, "#" comments). Values are never written to the log.
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Key names, so callers cannot misspell them.
namespace config {
inline constexpr const char* kAnalyticsApiKey = "analytics_api_key";
inline constexpr const char* kCrashReportApiKey = "crash_report_api_key";
inline constexpr const char* kInterstitialAppId = "interstitial_app_id";
inline constexpr const char* kInterstitialAppSignature = "interstitial_app_signature";
inline constexpr const char* kAdMediationAppKey = "ad_mediation_app_key";
inline constexpr const char* kFacebookAppId = "facebook_app_id";
inline constexpr const char* kAttributionDevKey = "attribution_dev_key";
inline constexpr const char* kTournamentGameKey = "tournament_game_key";
inline constexpr const char* kRewardsAppId = "rewards_app_id";
inline constexpr const char* kRewardsSecretKey = "rewards_secret_key";
inline constexpr const char* kStoreAppId = "store_app_id";
inline constexpr const char* kProductHost = "product_host";
inline constexpr const char* kMakerHost = "maker_host";
inline constexpr const char* kStorePageUrl = "store_page_url";
inline constexpr const char* kSocialPageUrl = "social_page_url";
inline constexpr const char* kReviewUrlTemplate = "review_url_template";
inline constexpr const char* kReachabilityUrl = "reachability_url";
inline constexpr const char* kBannerGameOverUnit = "banner_game_over_unit";
inline constexpr const char* kBannerLevelCompleteUnit = "banner_level_complete_unit";
inline constexpr const char* kBannerPauseUnit = "banner_pause_unit";
}  // namespace config

class BuildConfig {
 public:
  // What a value must look like (checked when a file sets it).
  enum class Form { UpperAlnum, Hex, Digits, Alnum, Base64Url, Uuid, Host, Url };

  struct Key {
    const char* name;
    Form form;
    int length;  // exact length for the fixed-size forms, 0 otherwise
    const char* defaultValue;
    const char* description;
  };

  static BuildConfig& shared();
  BuildConfig();

  // Every setting with its form and default, in the order of the example file.
  static const std::vector<Key>& keys();
  static bool matchesForm(const Key& key, const std::string& value);

  // Reads a config file over what is set. A missing file, a folder or one
  // over BoundedFile::kFileLimit is a logged error (false, settings unchanged); unknown keys and malformed lines are
  // logged warnings naming the file and line, and the rest of the file still counts.
  bool loadFile(const std::string& path);
  bool loadText(const std::string& text, const std::string& name);

  // The value of a known key; empty (and a logged warning) for an unknown one.
  std::string get(const std::string& key) const;
  void set(const std::string& key, const std::string& value);  // tests and tools
  void reset();                                                // back to the built-in defaults

 private:
  int indexOf(const std::string& key) const;

  mutable std::mutex mutex_;
  std::vector<std::string> values_;  // by position in keys()
};

}  // namespace platform
