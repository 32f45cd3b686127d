/*
 * Manages the banner slots, computes the GL view's frame on rotation and leads from the intro film
 * to the title. Each banner load first runs hideBanner on its slot, so a banner still in view is
 * taken down before its successor arrives. The film leaves through Return or replaceScreen: with
 * g_bIsComplate set, both send the navigator to the title, and without it only replaceScreen
 * brings the title in, in a scene it builds itself.
 */
#include "shell/RootViewController.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "platform/BuildConfig.h"
#include "platform/Device.h"
#include "services/BannerAds.h"
#include "shell/Globals.h"
#include "shell/IntroMovieScreen.h"
#include "shell/Navigator.h"

RootViewController::RootViewController() = default;

RootViewController::~RootViewController() = default;

// Answers nullptr when the service makes no view, which leaves the caller's slot empty. The iPad
// ignores phoneOrigin and places the banner at {70, 0}.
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

// Does nothing for an empty slot or a banner outside the view. Otherwise the delegate is cleared
// before the slot lets go, because another holder could keep the banner alive with a pointer to
// this controller.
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
  // An orientation outside 1 to 4 leaves this default frame. A screen 320 points wide and 480 high
  // gives {0, 0, 320, 480} for 3 or 4, and 640 by 960 after a scale factor of 2.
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

// The local keeps the screen alive through the move to the title, while modalViewController() is
// already empty.
void RootViewController::Return(bool /*animated*/) {
  // The desktop has no view animations: dismissed at once either way.
  auto dismissed = std::move(modalViewController_);
  modalViewController_.reset();
  if (g_bIsComplate) Navigator::shared().go({.to = Navigator::Screen::Title, .fadeSeconds = 0, .purge = false});
}

void RootViewController::replaceScreen() {
  auto& director = engine::Director::sharedDirector();
  if (g_bIsComplate) {
    Navigator::shared().go({.to = Navigator::Screen::Title, .fadeSeconds = 0, .purge = false});
  } else {
    auto scene = engine::Scene::create();
    // If the navigator makes no title, the scene still runs, without a child.
    if (auto title = Navigator::shared().make({.to = Navigator::Screen::Title})) scene->addChild(title);
    director.runWithScene(scene);
  }
  // The film stopped the animation; the title must run (the first scene of
  // an empty director starts it, a replaced one does not).
  director.startAnimation();
}
