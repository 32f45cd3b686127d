#pragma once
// The window's root view: hosts the GL view, keeps the game in landscape and
// holds the banner slots that some screens show over the game. No banner
// service is reached, so a banner in view stays empty and nothing is drawn.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Types.h"
#include "services/BannerAdView.h"

class IntroMovieScreen;

class RootViewController : public services::BannerAdViewDelegate {
 public:
  static constexpr float kBannerWidth = 320, kBannerHeight = 50;
  static constexpr int kNativeAdOrientation = 1;

  RootViewController();
  ~RootViewController() override;

  void setWantsFullScreenLayout(bool v) { wantsFullScreenLayout_ = v; }
  bool wantsFullScreenLayout() const { return wantsFullScreenLayout_; }

  void loadGameOverAdView();
  void hideGameOverAdView();
  void loadLevelCompleteAdView();
  void hideLevelCompleteAdView();
  void loadPauseScreenAdView();
  void hidePauseScreenAdView();
  // Nothing ever fills these two slots.
  void loadLevelSelectionAdView() {}
  void hideLevelSelectionAdView();
  void loadWorldSelectionAdView() {}
  void hideWorldSelectionAdView();

  const std::shared_ptr<services::BannerAdView>& gameOverAdView() const { return gameOverAdView_; }
  const std::shared_ptr<services::BannerAdView>& levelCompleteAdView() const { return levelCompleteAdView_; }
  const std::shared_ptr<services::BannerAdView>& pauseScreenAdView() const { return pauseScreenAdView_; }

  // Landscape only.
  int supportedInterfaceOrientations() const { return 24; }
  bool shouldAutorotate() const { return true; }
  // shouldAutorotateToInterfaceOrientation: (platform orientation values 3 and 4 are landscape).
  bool shouldAutorotateToInterfaceOrientation(int orientation) const { return orientation == 3 || orientation == 4; }
  // willRotateToInterfaceOrientation:duration: — the GL view's new frame.
  engine::Rect willRotateToInterfaceOrientation(int orientation, double duration);
  engine::Rect glViewFrame() const { return glViewFrame_; }
  RootViewController* viewControllerForPresentingModalView() { return this; }

  void ShowIntroScreen() {}
  void showMoreAppScreen() {}

  // presentModalViewController:animated: — the intro film screen over the
  // game (only `quimble --intro` presents it); its view loads now.
  void presentModalViewController(std::shared_ptr<IntroMovieScreen> screen, bool animated);
  const std::shared_ptr<IntroMovieScreen>& modalViewController() const { return modalViewController_; }
  // Used only by the intro film screen: Return: dismisses it, replaceScreen
  // brings in the title.
  void Return(bool animated);
  void replaceScreen();

 private:
  std::shared_ptr<services::BannerAdView> loadBanner(const char* unitKey, engine::Vec2 phoneOrigin);
  static void hideBanner(std::shared_ptr<services::BannerAdView>& slot);

  bool wantsFullScreenLayout_ = false;
  engine::Rect glViewFrame_;
  std::shared_ptr<services::BannerAdView> gameOverAdView_, levelCompleteAdView_, pauseScreenAdView_;
  std::shared_ptr<services::BannerAdView> levelSelectionAdView_, worldSelectionAdView_;
  std::shared_ptr<IntroMovieScreen> modalViewController_;
};
