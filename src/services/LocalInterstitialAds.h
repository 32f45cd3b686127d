#pragma once
// Interstitials with no network: no advertisement service is reached, so
// there is never one to show. Every request is recorded and answered as the
// service answers when it has nothing to show: a location that is cached or
// shown fails to load (on the next turn of the main queue); nothing is drawn
// and no tap is spent. The more-games page, which the player asked for,
// says in a short notice that there is nothing to show; closing it is the
// page's close.
#include <memory>

#include "services/InterstitialAds.h"
#include "services/ServiceSheet.h"

namespace services {

class LocalInterstitialAds : public InterstitialAds, public std::enable_shared_from_this<LocalInterstitialAds> {
 public:
  void setAppId(const std::string& appId) override;
  void setAppSignature(const std::string& signature) override;
  void startSession() override;
  bool isSessionStarted() const override { return started_; }
  void setDelegate(InterstitialAdsDelegate* delegate) override;

  void cacheInterstitial(const std::string& location) override;
  bool hasCachedInterstitial(const std::string&) const override { return false; }
  void showInterstitial(const std::string& location) override;
  void cacheMoreApps() override;
  bool hasCachedMoreApps() const override { return false; }
  void showMoreApps() override;
  // The more-games notice while it shows.
  const std::shared_ptr<ServiceSheet>& moreAppsNotice() const { return moreApps_; }
  static constexpr const char* kNoMoreApps = "No other games to show right now";

 private:
  void answerNoFill(const std::string& location);

  std::string appId_, signature_;
  bool started_ = false;
  InterstitialAdsDelegate* delegate_ = nullptr;
  std::shared_ptr<ServiceSheet> moreApps_;
};

}  // namespace services
