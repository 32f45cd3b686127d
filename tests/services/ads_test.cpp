/*
 * Drives the local interstitial and banner services through their public interfaces and checks two
 * records: what the delegate heard and which calls the service recorder kept. A request only
 * queues its answer, so the tests call it, may assert that nothing was heard yet, then run
 * drainAll() and compare. AdsHub serves both services as delegate and writes their callbacks into
 * one list, which makes their order testable. The fixture supplies the shared interstitial
 * service, while the banner test works with views whose lifetime it controls itself.
 */
#include "services/LocalBannerAds.h"
#include "services/LocalInterstitialAds.h"

#include "service_test_support.h"

namespace {
using namespace services;

// Callbacks become plain strings in one vector, so a single comparison checks kind, location and
// order together. A failed load of "GameOver" reads "fail GameOver", and a failed load of banner
// unit 1 reads "banner failed 1: " followed by the error text.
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
  void didCloseMoreApps() override { heard.push_back("close more apps"); }
  void bannerViewDidLoadAd(BannerAdView& b) override { heard.push_back("banner " + std::to_string(b.unitNumber())); }
  void bannerViewDidFailToLoadAd(BannerAdView& b, const std::string& error) override {
    heard.push_back("banner failed " + std::to_string(b.unitNumber()) + ": " + error);
  }
};

class AdsTest : public servicetest::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    adsService = &InterstitialAds::shared();  // the fresh one of this test
  }
  // Identifier and signature go in before startSession(), because the session starts only if an
  // application id is already set. The recorder test below also expects exactly this order of
  // calls.
  void started() {
    adsService->setAppId("5a1b9c2d8e3f7a4b6c0d1e2f");
    adsService->setAppSignature("0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c");
    adsService->startSession();
  }
  InterstitialAds* adsService = nullptr;
  AdsHub hub;
};

// No advertisement service is reached: every request is recorded and each
// is answered, a turn later, as a service with nothing to show answers.
TEST_F(AdsTest, EveryInterstitialRequestIsRecordedAndFindsNothing) {
  adsService->setDelegate(&hub);
  // Both cache requests are made before the session starts, and they are still recorded and
  // answered.
  adsService->cacheInterstitial("TitleOpenedOnce");
  adsService->cacheMoreApps();
  started();
  EXPECT_TRUE(adsService->isSessionStarted());
  EXPECT_TRUE(hub.heard.empty()) << "answers come on the main queue, not inside the call";
  drainAll();
  EXPECT_FALSE(adsService->hasCachedInterstitial("TitleOpenedOnce"));
  EXPECT_FALSE(adsService->hasCachedMoreApps());

  adsService->showInterstitial("TitleOpenedOnce");
  adsService->showInterstitial("GameOver");
  adsService->showMoreApps();
  drainAll();
  // The first entry answers cacheInterstitial(), the other two answer the shows. The more-apps
  // requests add nothing here, since their lack of content is not reported through this delegate.
  EXPECT_EQ(hub.heard, (std::vector<std::string>{"fail TitleOpenedOnce", "fail TitleOpenedOnce", "fail GameOver"}));
  // The more-games page, asked for by the player, says there is nothing; its
  // close is the page's close.
  auto& local = dynamic_cast<LocalInterstitialAds&>(*adsService);
  // An assertion that ends the test, because the next line dereferences the notice.
  ASSERT_TRUE(local.moreAppsNotice());
  EXPECT_EQ(local.moreAppsNotice()->message(), LocalInterstitialAds::kNoMoreApps);
  adsService->showMoreApps();
  EXPECT_EQ(ServiceSheet::shown().size(), 1u) << "asked again while it shows: still one";
  auto& touches = engine::Director::sharedDirector().getTouchDispatcher();
  // Began and Ended at the same point form a tap. It closes the notice within the call, so no
  // drainAll() is needed before the checks.
  touches.handleTouches(engine::TouchPhase::Began, {{1, 20, 20, 1}});
  touches.handleTouches(engine::TouchPhase::Ended, {{1, 20, 20, 1}});
  EXPECT_FALSE(local.moreAppsNotice());
  EXPECT_TRUE(ServiceSheet::shown().empty());
  EXPECT_EQ(hub.heard.back(), "close more apps");

  std::vector<std::string> recorded;
  // Flattens a record to one string: a call with a location argument becomes "showInterstitial
  // GameOver", one without stays "showMoreApps".
  for (const auto& c : ServiceRecorder::shared().calls("interstitialAds"))
    recorded.push_back(c.args.contains("location") ? c.call + " " + c.args.value("location", "") : c.call);
  // The queries isSessionStarted() and hasCachedInterstitial() leave no record. The second
  // showMoreApps is recorded although it opened no second sheet.
  EXPECT_EQ(recorded,
            (std::vector<std::string>{"setDelegate", "cacheInterstitial TitleOpenedOnce", "cacheMoreApps", "setAppId",
                                      "setAppSignature", "startSession", "showInterstitial TitleOpenedOnce",
                                      "showInterstitial GameOver", "showMoreApps", "showMoreApps"}));
}

TEST_F(AdsTest, NoSessionWithoutAnApplicationId) {
  adsService->setDelegate(&hub);
  adsService->setAppId("");
  adsService->startSession();
  EXPECT_FALSE(adsService->isSessionStarted());
  EXPECT_TRUE(logged("no application id"));
  // Without a session the show is still answered, so a caller waiting on the delegate is not left
  // hanging.
  adsService->showInterstitial("WorldSelection");
  drainAll();
  EXPECT_EQ(hub.heard, std::vector<std::string>{"fail WorldSelection"});
}

TEST_F(AdsTest, AServiceLetGoAnswersNothing) {
  // A private instance rather than the shared one, so that reset() below can destroy it while its
  // answer is still queued.
  auto own = std::make_shared<LocalInterstitialAds>();
  own->setDelegate(&hub);
  own->showInterstitial("LevelFinished");
  own.reset();
  drainAll();
  EXPECT_TRUE(hub.heard.empty());
}

TEST_F(AdsTest, BannersFindNoAdvertisementAndStayEmptyInView) {
  auto& service = BannerAds::shared();
  auto gameOver = service.createBannerView("unit-game-over-aaaaaaaaaaaaaaaaaaaaaa", {320, 50});
  auto pause = service.createBannerView("unit-pause-bbbbbbbbbbbbbbbbbbbbbbbbbbb", {320, 50});
  auto pauseAgain = service.createBannerView("unit-pause-bbbbbbbbbbbbbbbbbbbbbbbbbbb", {320, 50});
  // Numbers follow the first appearance of a unit id. The third view repeats the second id, so it
  // gets 2 again although it is a separate view.
  EXPECT_EQ(gameOver->unitNumber(), 1);
  EXPECT_EQ(pause->unitNumber(), 2);
  EXPECT_EQ(pauseAgain->unitNumber(), 2);

  gameOver->setDelegate(&hub);
  gameOver->lockNativeAdsToOrientation(1);
  gameOver->loadAd();
  gameOver->setFrame({70, 0, 320, 50});
  gameOver->addToSuperview();
  pause->addToSuperview();
  // This view is in the superview but hidden, which keeps it out of visibleBanners(): two were
  // added and one is listed.
  pause->setHidden(true);
  EXPECT_TRUE(hub.heard.empty());
  drainAll();
  // Only the first view called loadAd(), hence a single message.
  EXPECT_EQ(hub.heard, std::vector<std::string>{"banner failed 1: no advertisement available"});
  EXPECT_EQ(gameOver->answeredLoads(), 1);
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
  // Still the one message from before; the released view added none. The list below is empty
  // because one view was removed, one is hidden and one is gone.
  EXPECT_EQ(hub.heard.size(), 1u);
  EXPECT_TRUE(service.visibleBanners().empty());
}

}  // namespace
