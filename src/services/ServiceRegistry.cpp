/*
 * Sets the shared services and the Facebook factory to nullptr, then empties the call log. For the
 * tournament service, the next shared() then builds a new local one.
 */
#include "services/ServiceRegistry.h"

#include "services/Analytics.h"
#include "services/BannerAds.h"
#include "services/CrashReporter.h"
#include "services/FacebookClient.h"
#include "services/GameCenter.h"
#include "services/InstallAttribution.h"
#include "services/InterstitialAds.h"
#include "services/Rewards.h"
#include "services/ServiceRecorder.h"
#include "services/TournamentService.h"

namespace services {

void ServiceRegistry::resetAll() {
  Analytics::setShared(nullptr);
  BannerAds::setShared(nullptr);
  CrashReporter::setShared(nullptr);
  GameCenter::setShared(nullptr);
  InstallAttribution::setShared(nullptr);
  InterstitialAds::setShared(nullptr);
  Rewards::setShared(nullptr);
  TournamentService::setShared(nullptr);
  FacebookClient::setFactory(nullptr);
  // Comes last, so that a call recorded while the old services are let go is cleared too.
  ServiceRecorder::shared().clear();
}

}  // namespace services
