#include "services/InterstitialAds.h"

#include "services/LocalInterstitialAds.h"

namespace services {
namespace {
std::shared_ptr<InterstitialAds>& slot() {
  static std::shared_ptr<InterstitialAds> s;
  return s;
}
}  // namespace

InterstitialAds& InterstitialAds::shared() {
  auto& s = slot();
  if (!s) s = std::make_shared<LocalInterstitialAds>();
  return *s;
}

void InterstitialAds::setShared(std::shared_ptr<InterstitialAds> service) { slot() = std::move(service); }

}  // namespace services
