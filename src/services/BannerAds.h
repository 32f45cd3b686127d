#pragma once
// The banner-ads service: makes one banner view per ad unit and screen, and
// tells which banners are in view (they stay empty: nothing is drawn).
#include <memory>
#include <string>
#include <vector>

#include "services/BannerAdView.h"

namespace services {

class BannerAds {
 public:
  virtual ~BannerAds() = default;

  virtual std::shared_ptr<BannerAdView> createBannerView(const std::string& adUnitId, engine::Size size) = 0;
  // Banners that are alive, in a view and not hidden, oldest first.
  virtual std::vector<std::shared_ptr<BannerAdView>> visibleBanners() const = 0;

  static BannerAds& shared();
  static void setShared(std::shared_ptr<BannerAds> service);
};

}  // namespace services
