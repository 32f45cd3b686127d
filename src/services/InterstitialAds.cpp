/*
 * Ties the shared interstitial service to one ServiceSlot type, through which setShared hands over
 * a replacement for later use.
 */
#include "services/InterstitialAds.h"

#include "services/LocalInterstitialAds.h"
#include "services/ServiceSlot.h"

namespace services {

using Slot = ServiceSlot<InterstitialAds, LocalInterstitialAds>;

InterstitialAds& InterstitialAds::shared() { return Slot::get(); }
void InterstitialAds::setShared(std::shared_ptr<InterstitialAds> service) { Slot::set(std::move(service)); }

}  // namespace services
