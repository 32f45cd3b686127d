#include "services/LocalInterstitialAds.h"

#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "services/ServiceRecorder.h"

namespace services {
namespace {
constexpr const char* kService = "interstitialAds";
void rec(const std::string& call, nlohmann::json args = nlohmann::json::object()) {
  ServiceRecorder::shared().record(kService, call, std::move(args));
}
}  // namespace

void LocalInterstitialAds::setAppId(const std::string& appId) {
  rec("setAppId", {{"appId", ServiceRecorder::secret(appId)}});
  appId_ = appId;
}

void LocalInterstitialAds::setAppSignature(const std::string& signature) {
  rec("setAppSignature", {{"signature", ServiceRecorder::secret(signature)}});
  signature_ = signature;
}

void LocalInterstitialAds::setDelegate(InterstitialAdsDelegate* delegate) {
  rec("setDelegate", {{"delegate", delegate != nullptr}});
  delegate_ = delegate;
}

void LocalInterstitialAds::startSession() {
  rec("startSession");
  if (appId_.empty() || signature_.empty()) {
    platform::logError("interstitial ads: no application id or signature; the session is not started");
    return;
  }
  if (started_) return;
  started_ = true;
  for (const auto& loc : std::set<std::string>(std::move(wanted_))) load(loc);
  wanted_.clear();
  if (moreAppsWanted_) loadMoreApps();
  moreAppsWanted_ = false;
}

void LocalInterstitialAds::cacheInterstitial(const std::string& location) {
  rec("cacheInterstitial", {{"location", location}});
  if (!started_) {
    wanted_.insert(location);
    return;
  }
  load(location);
}

void LocalInterstitialAds::load(const std::string& location) {
  if (cached_.count(location) || loading_.count(location)) return;
  loading_.insert(location);
  std::weak_ptr<LocalInterstitialAds> weak = weak_from_this();
  platform::MainQueue::post([weak, location] {
    auto self = weak.lock();
    if (!self) return;
    self->loading_.erase(location);
    self->cached_.insert(location);
    if (self->delegate_) self->delegate_->didCacheInterstitial(location);
    if (self->showWhenLoaded_.erase(location)) self->display(location);
  });
}

void LocalInterstitialAds::showInterstitial(const std::string& location) {
  rec("showInterstitial", {{"location", location}});
  if (!started_) {
    // Nothing can load without a session: the SDK answers with a failure.
    std::weak_ptr<LocalInterstitialAds> weak = weak_from_this();
    platform::MainQueue::post([weak, location] {
      auto self = weak.lock();
      if (self && self->delegate_) self->delegate_->didFailToLoadInterstitial(location);
    });
    return;
  }
  if (cached_.count(location)) {
    display(location);
    return;
  }
  showWhenLoaded_.insert(location);
  load(location);
}

void LocalInterstitialAds::display(const std::string& location) {
  if (displayed_ || moreAppsDisplayed_) return;  // one at a time; it stays cached
  if (delegate_ && !delegate_->shouldDisplayInterstitial(location)) return;
  cached_.erase(location);
  displayed_ = location;
  rec("displayInterstitial", {{"location", location}});
  if (delegate_) delegate_->didDisplayInterstitial(location);
  load(location);  // ready for the next showing
}

void LocalInterstitialAds::closeInterstitial() {
  rec("closeInterstitial");
  if (!displayed_) return;
  std::string loc = *displayed_;
  displayed_.reset();
  if (delegate_) delegate_->didCloseInterstitial(loc);
}

void LocalInterstitialAds::clickInterstitial() {
  rec("clickInterstitial");
  if (!displayed_) return;
  std::string loc = *displayed_;
  displayed_.reset();
  if (delegate_) delegate_->didClickInterstitial(loc);
}

void LocalInterstitialAds::cacheMoreApps() {
  rec("cacheMoreApps");
  if (!started_) {
    moreAppsWanted_ = true;
    return;
  }
  loadMoreApps();
}

void LocalInterstitialAds::loadMoreApps() {
  if (moreAppsCached_ || moreAppsLoading_) return;
  moreAppsLoading_ = true;
  std::weak_ptr<LocalInterstitialAds> weak = weak_from_this();
  platform::MainQueue::post([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->moreAppsLoading_ = false;
    self->moreAppsCached_ = true;
    if (self->moreAppsShowWhenLoaded_) {
      self->moreAppsShowWhenLoaded_ = false;
      self->displayMoreApps();
    }
  });
}

void LocalInterstitialAds::showMoreApps() {
  rec("showMoreApps");
  if (!started_ || displayed_ || moreAppsDisplayed_) return;
  if (!moreAppsCached_) {
    moreAppsShowWhenLoaded_ = true;
    loadMoreApps();
    return;
  }
  displayMoreApps();
}

void LocalInterstitialAds::displayMoreApps() {
  if (displayed_ || moreAppsDisplayed_) return;
  moreAppsCached_ = false;
  moreAppsDisplayed_ = true;
  rec("displayMoreApps");
  loadMoreApps();
}

void LocalInterstitialAds::closeMoreApps() {
  rec("closeMoreApps");
  if (!moreAppsDisplayed_) return;
  moreAppsDisplayed_ = false;
  if (delegate_) delegate_->didCloseMoreApps();
}

}  // namespace services
