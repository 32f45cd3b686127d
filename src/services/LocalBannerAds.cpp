/*
 * Creates banner views and lists the visible ones through weak references, numbering ad units so
 * that records can tell them apart without the full identifier.
 */
#include "services/LocalBannerAds.h"

#include <algorithm>

#include "services/ServiceRecorder.h"

namespace services {

std::shared_ptr<BannerAdView> LocalBannerAds::createBannerView(const std::string& adUnitId, engine::Size size) {
  // A known unit keeps its number because emplace leaves an existing entry alone: units A, B, A
  // get 1, 2, 1.
  auto [it, fresh] = unitNumbers_.emplace(adUnitId, static_cast<int>(unitNumbers_.size()) + 1);
  ServiceRecorder::shared().record(
      "bannerAds", "createBannerView",
      {{"adUnit", ServiceRecorder::secret(adUnitId)}, {"unit", it->second}, {"size", {size.width, size.height}}});
  auto banner = std::make_shared<BannerAdView>(adUnitId, size, it->second);
  // Dropping expired entries here keeps the list from growing with each banner made.
  banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [](const auto& w) { return w.expired(); }),
                 banners_.end());
  banners_.push_back(banner);
  return banner;
}

std::vector<std::shared_ptr<BannerAdView>> LocalBannerAds::visibleBanners() const {
  std::vector<std::shared_ptr<BannerAdView>> out;
  for (const auto& w : banners_)
    if (auto b = w.lock(); b && b->isVisible()) out.push_back(b);
  return out;
}

}  // namespace services
