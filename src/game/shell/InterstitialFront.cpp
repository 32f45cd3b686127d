/*
 * Starts the interstitial service and holds the answers to its callbacks. Start-up sets the id and
 * signature from the server settings first, then requests the title's interstitial and the
 * more-games page, and opens the session last. The close, click and failure callbacks each log one
 * analytics event and ignore the location.
 */
#include "shell/InterstitialFront.h"

#include "engine/Director.h"
#include "platform/BuildConfig.h"
#include "services/Analytics.h"
#include "shell/ServerConstants.h"

void InterstitialFront::start() {
  interstitialAds = &services::InterstitialAds::shared();
  interstitialAds->setAppId(ServerConstants::setting(platform::config::kInterstitialAppId));
  interstitialAds->setAppSignature(ServerConstants::setting(platform::config::kInterstitialAppSignature));
  interstitialAds->cacheInterstitial("TitleOpenedOnce");
  interstitialAds->cacheMoreApps();
  interstitialAds->startSession();
}

// The location plays no part. With no running scene the answer is true; only a scene whose class
// name is "GameLayer" refuses.
bool InterstitialFront::shouldDisplayInterstitial(const std::string&) {
  const auto& scene = engine::Director::sharedDirector().getRunningScene();
  return !(scene && scene->className() == "GameLayer");
}

void InterstitialFront::didCloseInterstitial(const std::string&) {
  services::Analytics::shared().logEvent("InterstitialAds_closed");
}

void InterstitialFront::didClickInterstitial(const std::string&) {
  services::Analytics::shared().logEvent("InterstitialAds_clicked");
}

void InterstitialFront::didFailToLoadInterstitial(const std::string&) {
  services::Analytics::shared().logEvent("InterstitialAds_failedToLoad");
}

std::string InterstitialFront::adMediationApplicationKey() {
  return ServerConstants::setting(platform::config::kAdMediationAppKey);
}
