/*
 * Holds a banner's placement and visibility state, records calls on it, and answers each accepted
 * load with a failure. Answers are posted to the main queue, so the delegate is looked up when the
 * answer runs, not when loadAd() is called. The posted work holds only a weak reference, so the
 * banner must be owned by a shared_ptr or its answers are dropped.
 */
#include "services/BannerAdView.h"

#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "services/ServiceRecorder.h"

namespace services {

BannerAdView::BannerAdView(std::string adUnitId, engine::Size size, int unitNumber)
    : adUnitId_(std::move(adUnitId)), size_(size), unitNumber_(unitNumber), frame_(0, 0, size.width, size.height) {}

void BannerAdView::rec(const std::string& call, const std::string& key, const std::string& value) {
  // Records carry the unit number, never the ad unit id.
  nlohmann::json args = {{"unit", unitNumber_}};
  if (!key.empty()) args[key] = value;
  ServiceRecorder::shared().record("bannerAds", call, std::move(args));
}

void BannerAdView::setFrame(engine::Rect frame) {
  frame_ = frame;
  ServiceRecorder::shared().record(
      "bannerAds", "setFrame",
      {{"unit", unitNumber_}, {"frame", {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height}}});
}

void BannerAdView::setDelegate(BannerAdViewDelegate* delegate) {
  delegate_ = delegate;
  rec("setDelegate", "delegate", delegate ? "set" : "none");
}

void BannerAdView::lockNativeAdsToOrientation(int orientation) {
  lockedOrientation_ = orientation;
  rec("lockNativeAdsToOrientation", "orientation", std::to_string(orientation));
}

void BannerAdView::loadAd() {
  rec("loadAd");
  // A call during a pending load is recorded but gets no answer of its own: two quick calls give
  // one failure and raise loads_ by 1.
  if (loading_) return;
  if (adUnitId_.empty()) {
    platform::logError("banner ads: a banner without an ad unit cannot load");
    std::weak_ptr<BannerAdView> weak = weak_from_this();
    // This path leaves loading_ and loads_ alone, so every such call posts its own failure and
    // answeredLoads() does not count it.
    platform::MainQueue::post([weak] {
      auto self = weak.lock();
      if (self && self->delegate_) self->delegate_->bannerViewDidFailToLoadAd(*self, "no ad unit");
    });
    return;
  }
  loading_ = true;
  std::weak_ptr<BannerAdView> weak = weak_from_this();
  platform::MainQueue::post([weak] {
    auto self = weak.lock();
    if (!self) return;  // the slot was emptied before the answer came
    // Cleared before the delegate runs, so a delegate that calls loadAd() from its callback starts
    // a new load.
    self->loading_ = false;
    ++self->loads_;
    if (self->delegate_) self->delegate_->bannerViewDidFailToLoadAd(*self, "no advertisement available");
  });
}

void BannerAdView::setHidden(bool hidden) {
  hidden_ = hidden;
  rec("setHidden", "hidden", hidden ? "yes" : "no");
}

void BannerAdView::addToSuperview() {
  inSuperview_ = true;
  rec("addToSuperview");
}

void BannerAdView::removeFromSuperview() {
  inSuperview_ = false;
  rec("removeFromSuperview");
}

}  // namespace services
