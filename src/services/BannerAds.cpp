#include "services/BannerAds.h"

#include "services/LocalBannerAds.h"

namespace services {
namespace {
std::shared_ptr<BannerAds>& slot() {
  static std::shared_ptr<BannerAds> s;
  return s;
}
}  // namespace

BannerAds& BannerAds::shared() {
  auto& s = slot();
  if (!s) s = std::make_shared<LocalBannerAds>();
  return *s;
}

void BannerAds::setShared(std::shared_ptr<BannerAds> service) { slot() = std::move(service); }

}  // namespace services
