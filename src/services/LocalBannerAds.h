#pragma once
// Banners with no network: each load finds no advertisement, answered on the
// next turn of the main queue.
// The service keeps no banner alive; the screens' slots own them.
#include <map>

#include "services/BannerAds.h"

namespace services {

class LocalBannerAds : public BannerAds {
 public:
  std::shared_ptr<BannerAdView> createBannerView(const std::string& adUnitId, engine::Size size) override;
  std::vector<std::shared_ptr<BannerAdView>> visibleBanners() const override;

 private:
  std::map<std::string, int> unitNumbers_;
  mutable std::vector<std::weak_ptr<BannerAdView>> banners_;
};

}  // namespace services
