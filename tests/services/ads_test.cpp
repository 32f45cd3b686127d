#include "services/LocalBannerAds.h"
#include "services/LocalInterstitialAds.h"

#include "service_test_support.h"

namespace {
using namespace services;

struct AdsHub : InterstitialAdsDelegate, BannerAdViewDelegate {
  bool allow = true;
  std::vector<std::string> heard;
  bool shouldDisplayInterstitial(const std::string& l) override {
    heard.push_back("should " + l);
    return allow;
  }
  void didDisplayInterstitial(const std::string& l) override { heard.push_back("display " + l); }
  void didCloseInterstitial(const std::string& l) override { heard.push_back("close " + l); }
  void didClickInterstitial(const std::string& l) override { heard.push_back("click " + l); }
  void didFailToLoadInterstitial(const std::string& l) override { heard.push_back("fail " + l); }
  void bannerViewDidLoadAd(BannerAdView& b) override { heard.push_back("banner " + std::to_string(b.unitNumber())); }
};

class AdsTest : public servicetest::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    adsService = &InterstitialAds::shared();  // the fresh one of this test
  }
  void started() {
    adsService->setAppId("5a1b9c2d8e3f7a4b6c0d1e2f");
    adsService->setAppSignature("0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c");
    adsService->startSession();
  }
  InterstitialAds* adsService = nullptr;
  AdsHub hub;
};

TEST_F(AdsTest, CachedBeforeTheSessionLoadsOnceItStarts) {
  adsService->setDelegate(&hub);
  adsService->cacheInterstitial("TitleOpenedOnce");
  adsService->cacheMoreApps();
  drainAll();
  EXPECT_FALSE(adsService->hasCachedInterstitial("TitleOpenedOnce"));
  started();
  EXPECT_FALSE(adsService->hasCachedInterstitial("TitleOpenedOnce"));
  drainAll();
  EXPECT_TRUE(adsService->hasCachedInterstitial("TitleOpenedOnce"));
  EXPECT_TRUE(adsService->hasCachedMoreApps());

  adsService->showInterstitial("TitleOpenedOnce");  // cached: on screen at once
  EXPECT_EQ(adsService->displayedInterstitial(), "TitleOpenedOnce");
  adsService->showInterstitial("GameOver");  // one at a time
  drainAll();
  EXPECT_EQ(adsService->displayedInterstitial(), "TitleOpenedOnce");
  adsService->closeInterstitial();
  EXPECT_FALSE(adsService->displayedInterstitial());
  // It was loaded again for its next showing.
  EXPECT_TRUE(adsService->hasCachedInterstitial("TitleOpenedOnce"));
  EXPECT_EQ(hub.heard, (std::vector<std::string>{"should TitleOpenedOnce", "display TitleOpenedOnce",
                                                 "close TitleOpenedOnce"}));
}

TEST_F(AdsTest, UncachedLocationShowsWhenLoaded) {
  started();
  adsService->setDelegate(&hub);
  adsService->showInterstitial("LevelFinished");
  EXPECT_FALSE(adsService->displayedInterstitial());
  drainAll();
  EXPECT_EQ(adsService->displayedInterstitial(), "LevelFinished");
  adsService->clickInterstitial();
  EXPECT_FALSE(adsService->displayedInterstitial());
  EXPECT_EQ(hub.heard.back(), "click LevelFinished");

  hub.allow = false;  // the delegate refuses (the play scene is running)
  adsService->showInterstitial("GameOver");
  drainAll();
  EXPECT_FALSE(adsService->displayedInterstitial());
  EXPECT_TRUE(adsService->hasCachedInterstitial("GameOver"));
}

TEST_F(AdsTest, NothingShowsWithoutASession) {
  adsService->setDelegate(&hub);
  adsService->setAppId("");
  adsService->startSession();
  EXPECT_FALSE(adsService->isSessionStarted());
  EXPECT_TRUE(logHas("no application id"));
  adsService->showInterstitial("WorldSelection");
  adsService->showMoreApps();
  drainAll();
  EXPECT_FALSE(adsService->displayedInterstitial());
  EXPECT_FALSE(adsService->isMoreAppsDisplayed());
  EXPECT_EQ(hub.heard, std::vector<std::string>{"fail WorldSelection"});
}

TEST_F(AdsTest, MoreGamesPage) {
  started();
  adsService->setDelegate(&hub);
  adsService->showMoreApps();
  drainAll();
  EXPECT_TRUE(adsService->isMoreAppsDisplayed());
  adsService->showInterstitial("ExitedFromStore");  // waits: the page is up
  drainAll();
  EXPECT_FALSE(adsService->displayedInterstitial());
  adsService->closeMoreApps();
  EXPECT_FALSE(adsService->isMoreAppsDisplayed());
}

TEST_F(AdsTest, BannersLoadOnTheQueueAndShowOnlyInView) {
  auto& service = BannerAds::shared();
  auto gameOver = service.createBannerView("unit-game-over-aaaaaaaaaaaaaaaaaaaaaa", {320, 50});
  auto pause = service.createBannerView("unit-pause-bbbbbbbbbbbbbbbbbbbbbbbbbbb", {320, 50});
  auto pauseAgain = service.createBannerView("unit-pause-bbbbbbbbbbbbbbbbbbbbbbbbbbb", {320, 50});
  EXPECT_EQ(gameOver->unitNumber(), 1);
  EXPECT_EQ(pause->unitNumber(), 2);
  EXPECT_EQ(pauseAgain->unitNumber(), 2);

  gameOver->setDelegate(&hub);
  gameOver->lockNativeAdsToOrientation(1);
  gameOver->loadAd();
  EXPECT_FALSE(gameOver->isLoaded());
  gameOver->setFrame({70, 0, 320, 50});
  gameOver->addToSuperview();
  pause->addToSuperview();
  pause->setHidden(true);
  drainAll();
  EXPECT_TRUE(gameOver->isLoaded());
  EXPECT_EQ(hub.heard, std::vector<std::string>{"banner 1"});
  auto visible = service.visibleBanners();
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0]->frame(), engine::Rect(70, 0, 320, 50));
  EXPECT_EQ(visible[0]->lockedOrientation(), 1);

  // A banner let go before its answer is neither answered nor listed.
  pauseAgain->setDelegate(&hub);
  pauseAgain->loadAd();
  pauseAgain->addToSuperview();
  pauseAgain.reset();
  gameOver->removeFromSuperview();
  drainAll();
  EXPECT_EQ(hub.heard.size(), 1u);
  EXPECT_TRUE(service.visibleBanners().empty());
}

}  // namespace
