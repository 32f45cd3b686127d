#pragma once
// The delegate's front to the interstitial-ads service: its start-up, and the
// service's callbacks, which the game carries but never hands to the service
// (so the running game has none of their effects).
#include <string>

#include "services/InterstitialAds.h"

class InterstitialFront : public services::InterstitialAdsDelegate {
 public:
  // Takes the service's shared object, gives it its id and signature and
  // pre-loads the title's interstitial and the more-games page.
  void start();

  // Refused while the play scene is running.
  bool shouldDisplayInterstitial(const std::string& location) override;
  void didCloseInterstitial(const std::string& location) override;
  void didClickInterstitial(const std::string& location) override;
  void didFailToLoadInterstitial(const std::string& location) override;
  static std::string adMediationApplicationKey();

  services::InterstitialAds* interstitialAds = nullptr;  // the service's shared object once started
};
