#pragma once
// One banner advertisement of the banner-ads service: made for an ad unit
// and a size, placed in the root view (points, x right, y down), loaded on
// request. No advertisement service is reached: a load is answered as the
// service answers when it has nothing to show, and the banner stays empty.
#include <memory>
#include <string>

#include "engine/Types.h"

namespace services {

class BannerAdView;

class BannerAdViewDelegate {
 public:
  virtual ~BannerAdViewDelegate() = default;
  virtual void bannerViewDidLoadAd(BannerAdView& banner) {}
  virtual void bannerViewDidFailToLoadAd(BannerAdView& banner, const std::string& error) {}
};

class BannerAdView : public std::enable_shared_from_this<BannerAdView> {
 public:
  // `unitNumber` tells ad units apart in records without naming them.
  BannerAdView(std::string adUnitId, engine::Size size, int unitNumber);

  engine::Size size() const { return size_; }
  int unitNumber() const { return unitNumber_; }
  engine::Rect frame() const { return frame_; }
  void setFrame(engine::Rect frame);
  void setDelegate(BannerAdViewDelegate* delegate);  // not owned
  BannerAdViewDelegate* delegate() const { return delegate_; }
  // Native advertisements keep this orientation (the service's own values).
  void lockNativeAdsToOrientation(int orientation);
  int lockedOrientation() const { return lockedOrientation_; }

  // Starts loading; the answer (no advertisement) reaches the delegate on the
  // main queue.
  void loadAd();
  int answeredLoads() const { return loads_; }

  void setHidden(bool hidden);
  bool isHidden() const { return hidden_; }
  void addToSuperview();
  void removeFromSuperview();
  bool isInSuperview() const { return inSuperview_; }
  // In a view and not hidden.
  bool isVisible() const { return inSuperview_ && !hidden_; }

 private:
  void rec(const std::string& call, const std::string& key = "", const std::string& value = "");

  std::string adUnitId_;
  engine::Size size_;
  int unitNumber_;
  engine::Rect frame_;
  BannerAdViewDelegate* delegate_ = nullptr;
  int lockedOrientation_ = 0;
  bool loading_ = false;
  int loads_ = 0;
  bool hidden_ = false, inSuperview_ = false;
};

}  // namespace services
