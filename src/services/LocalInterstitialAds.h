#pragma once
// Interstitials with no network: a cached location "loads" on the next turn
// of the main queue once the session has started, and showing it puts a
// placeholder on screen that the game draws until the player closes it.
#include <map>
#include <set>

#include "services/InterstitialAds.h"

namespace services {

class LocalInterstitialAds : public InterstitialAds, public std::enable_shared_from_this<LocalInterstitialAds> {
 public:
  void setAppId(const std::string& appId) override;
  void setAppSignature(const std::string& signature) override;
  void startSession() override;
  bool isSessionStarted() const override { return started_; }
  void setDelegate(InterstitialAdsDelegate* delegate) override;

  void cacheInterstitial(const std::string& location) override;
  bool hasCachedInterstitial(const std::string& location) const override { return cached_.count(location) != 0; }
  void showInterstitial(const std::string& location) override;
  void cacheMoreApps() override;
  bool hasCachedMoreApps() const override { return moreAppsCached_; }
  void showMoreApps() override;

  std::optional<std::string> displayedInterstitial() const override { return displayed_; }
  bool isMoreAppsDisplayed() const override { return moreAppsDisplayed_; }
  void closeInterstitial() override;
  void clickInterstitial() override;
  void closeMoreApps() override;

 private:
  void load(const std::string& location);
  void loadMoreApps();
  void display(const std::string& location);
  void displayMoreApps();

  std::string appId_, signature_;
  bool started_ = false;
  InterstitialAdsDelegate* delegate_ = nullptr;
  std::set<std::string> wanted_;   // asked to cache before the session started
  std::set<std::string> loading_;
  std::set<std::string> cached_;
  std::set<std::string> showWhenLoaded_;
  bool moreAppsWanted_ = false, moreAppsLoading_ = false, moreAppsCached_ = false;
  bool moreAppsShowWhenLoaded_ = false;
  std::optional<std::string> displayed_;
  bool moreAppsDisplayed_ = false;
};

}  // namespace services
