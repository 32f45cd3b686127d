#include "shell/RootViewController.h"

#include "engine/Director.h"
#include "engine/DrawingPrimitives.h"
#include "engine/LayerColor.h"
#include "engine/RenderDevice.h"
#include "engine/Scene.h"
#include "menus/TitleLayer.h"
#include "platform/BuildConfig.h"
#include "platform/Device.h"
#include "services/BannerAds.h"
#include "shell/Globals.h"
#include "shell/IntroMovieScreen.h"

namespace {
// Draws a grey bar where each banner of the service is in view; the root
// view's coordinates run downwards, the engine's upwards.
class BannerPlaceholderLayer : public engine::Node {
 public:
  std::string className() const override { return "BannerPlaceholderLayer"; }
  void visit(engine::RenderDevice& device) override {
    if (!visible_) return;
    float screenH = engine::Director::sharedDirector().getWinSize().height;
    for (const auto& banner : services::BannerAds::shared().visibleBanners()) {
      engine::Rect f = banner->frame();
      float y = screenH - f.origin.y - f.size.height;
      device.setBlendEnabled(false);
      engine::drawSolidRect(device, {f.origin.x, y}, {f.maxX(), y + f.size.height}, {0.25f, 0.27f, 0.3f, 1});
      engine::drawSolidRect(device, {f.origin.x + 2, y + 2}, {f.maxX() - 2, y + f.size.height - 2},
                            banner->isLoaded() ? engine::Color4F{0.85f, 0.85f, 0.8f, 1}
                                               : engine::Color4F{0.5f, 0.5f, 0.5f, 1});
      device.setColor({1, 1, 1, 1});
      device.setBlendEnabled(true);
    }
  }
};
}  // namespace

RootViewController::RootViewController() : bannerLayer_(std::make_shared<BannerPlaceholderLayer>()) {}

RootViewController::~RootViewController() {
  if (auto* d = engine::Director::currentOrNull()) d->removeOverlay(bannerLayer_.get());
}

std::shared_ptr<services::BannerAdView> RootViewController::loadBanner(const char* unitKey, engine::Vec2 phoneOrigin) {
  auto banner = services::BannerAds::shared().createBannerView(platform::BuildConfig::shared().get(unitKey),
                                                               {kBannerWidth, kBannerHeight});
  if (!banner) return nullptr;
  banner->setDelegate(this);
  banner->lockNativeAdsToOrientation(kNativeAdOrientation);
  banner->loadAd();
  engine::Vec2 origin = platform::Device::current().isPad() ? engine::Vec2{70, 0} : phoneOrigin;
  banner->setFrame({origin, banner->size()});
  banner->addToSuperview();
  return banner;
}

void RootViewController::hideBanner(std::shared_ptr<services::BannerAdView>& slot) {
  if (!slot || !slot->isInSuperview()) return;
  slot->removeFromSuperview();
  slot->setHidden(true);
  slot->setDelegate(nullptr);
  slot.reset();
}

void RootViewController::loadGameOverAdView() {
  hideBanner(gameOverAdView_);
  gameOverAdView_ = loadBanner(platform::config::kBannerGameOverUnit, {0, 265});
}
void RootViewController::hideGameOverAdView() { hideBanner(gameOverAdView_); }

void RootViewController::loadLevelCompleteAdView() {
  hideBanner(levelCompleteAdView_);
  levelCompleteAdView_ = loadBanner(platform::config::kBannerLevelCompleteUnit, {55, 265});
}
void RootViewController::hideLevelCompleteAdView() { hideBanner(levelCompleteAdView_); }

void RootViewController::loadPauseScreenAdView() {
  hideBanner(pauseScreenAdView_);
  pauseScreenAdView_ = loadBanner(platform::config::kBannerPauseUnit, {0, 265});
}
void RootViewController::hidePauseScreenAdView() { hideBanner(pauseScreenAdView_); }

void RootViewController::hideLevelSelectionAdView() { hideBanner(levelSelectionAdView_); }
void RootViewController::hideWorldSelectionAdView() { hideBanner(worldSelectionAdView_); }

engine::Rect RootViewController::willRotateToInterfaceOrientation(int orientation, double /*duration*/) {
  const auto& device = platform::Device::current();
  // The phone's main screen bounds are portrait.
  float w = device.screenHeightPoints(), h = device.screenWidthPoints();
  engine::Rect frame;
  if (orientation == 3 || orientation == 4) frame = {0, 0, h, w};
  else if (orientation == 1 || orientation == 2) frame = {0, 0, w, h};
  float scale = engine::Director::sharedDirector().getContentScaleFactor();
  if (scale != 1.0f) {
    frame.size.width *= scale;
    frame.size.height *= scale;
  }
  glViewFrame_ = frame;
  return frame;
}

void RootViewController::presentModalViewController(std::shared_ptr<IntroMovieScreen> screen, bool /*animated*/) {
  modalViewController_ = std::move(screen);
  if (modalViewController_ && !modalViewController_->isViewLoaded()) modalViewController_->viewDidLoad();
}

void RootViewController::Return(bool /*animated*/) {
  // The desktop has no view animations: dismissed at once either way.
  auto dismissed = std::move(modalViewController_);
  modalViewController_.reset();
  if (g_bIsComplate) engine::Director::sharedDirector().replaceScene(TitleLayer::node());
}

void RootViewController::replaceScreen() {
  auto& director = engine::Director::sharedDirector();
  if (g_bIsComplate) {
    director.replaceScene(TitleLayer::node());
  } else {
    director.runWithScene(TitleLayer::scene());
  }
  // The film stopped the animation; the title must run (the first scene of
  // an empty director starts it, a replaced one does not).
  director.startAnimation();
}
