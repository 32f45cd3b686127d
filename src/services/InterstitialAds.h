#pragma once
// The interstitial-ads service: full-screen advertisements shown at named
// locations of the game, and a more-games page. Both are pre-loaded
// ("cached") and shown later; the answers arrive on the main queue.
#include <memory>
#include <string>

namespace services {

class InterstitialAdsDelegate {
 public:
  virtual ~InterstitialAdsDelegate() = default;
  virtual bool shouldDisplayInterstitial(const std::string& location) { return true; }
  virtual void didDisplayInterstitial(const std::string& location) {}
  virtual void didCloseInterstitial(const std::string& location) {}
  virtual void didClickInterstitial(const std::string& location) {}
  virtual void didFailToLoadInterstitial(const std::string& location) {}
  virtual void didCacheInterstitial(const std::string& location) {}
  virtual void didCloseMoreApps() {}
};

class InterstitialAds {
 public:
  virtual ~InterstitialAds() = default;

  virtual void setAppId(const std::string& appId) = 0;
  virtual void setAppSignature(const std::string& signature) = 0;
  // Starts loading what was cached before and what is cached later.
  virtual void startSession() = 0;
  virtual bool isSessionStarted() const = 0;
  virtual void setDelegate(InterstitialAdsDelegate* delegate) = 0;  // not owned

  virtual void cacheInterstitial(const std::string& location) = 0;
  virtual bool hasCachedInterstitial(const std::string& location) const = 0;
  // Shows the location's interstitial: at once when cached, else when it has
  // loaded. One interstitial is on screen at a time.
  virtual void showInterstitial(const std::string& location) = 0;
  virtual void cacheMoreApps() = 0;
  virtual bool hasCachedMoreApps() const = 0;
  virtual void showMoreApps() = 0;

  static InterstitialAds& shared();
  static void setShared(std::shared_ptr<InterstitialAds> service);
};

}  // namespace services
