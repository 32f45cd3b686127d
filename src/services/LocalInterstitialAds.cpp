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
  // Stays set from here on: emptying the id or signature later does not end the session.
  started_ = true;
}

// The answer comes later, as a network answer would; a service let go first
// answers nothing.
void LocalInterstitialAds::answerNoFill(const std::string& location) {
  std::weak_ptr<LocalInterstitialAds> weak = weak_from_this();
  platform::MainQueue::post([weak, location] {
    auto self = weak.lock();
    // The delegate is read when the task runs, so one set after the request gets the answer and a
    // null one drops it. It is a plain pointer and not owned: clear it before the delegate is
    // destroyed.
    if (self && self->delegate_) self->delegate_->didFailToLoadInterstitial(location);
  });
}

void LocalInterstitialAds::cacheInterstitial(const std::string& location) {
  rec("cacheInterstitial", {{"location", location}});
  // Before the session starts the request waits, and then finds nothing too.
  answerNoFill(location);
}

void LocalInterstitialAds::showInterstitial(const std::string& location) {
  rec("showInterstitial", {{"location", location}});
  answerNoFill(location);
}

void LocalInterstitialAds::cacheMoreApps() { rec("cacheMoreApps"); }

void LocalInterstitialAds::showMoreApps() {
  rec("showMoreApps");
  if (moreApps_ && moreApps_->isShowing()) return;
  std::weak_ptr<LocalInterstitialAds> weak = weak_from_this();
  moreApps_ = ServiceSheet::notice("More Games", kNoMoreApps, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->moreApps_.reset();
    if (self->delegate_) self->delegate_->didCloseMoreApps();
  });
}

}  // namespace services
