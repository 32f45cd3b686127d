/*
 * Keeps the program-wide banner-ads service in a ServiceSlot typed with LocalBannerAds, which both
 * accessors go through.
 */
#include "services/BannerAds.h"

#include "services/LocalBannerAds.h"
#include "services/ServiceSlot.h"

namespace services {

using Slot = ServiceSlot<BannerAds, LocalBannerAds>;

BannerAds& BannerAds::shared() { return Slot::get(); }
void BannerAds::setShared(std::shared_ptr<BannerAds> service) { Slot::set(std::move(service)); }

}  // namespace services
