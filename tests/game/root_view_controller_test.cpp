/*
 * Checks where RootViewController places its ad banners on each device, how its slots fill and
 * empty, and which orientations and GL view frames it answers with. A load call puts a banner into
 * a slot and the matching hide call takes it out, while the shared BannerAds keeps the list of
 * those visible. The device profile is shared state too, so a test sets it before it makes a
 * controller, and the fixture restores it afterwards.
 */
#include "game_fixture.h"
#include "platform/Device.h"
#include "services/BannerAds.h"
#include "shell/RootViewController.h"

namespace {

class RootViewControllerTest : public GameFixture {
 protected:
  void TearDown() override {
    // The tests switch the shared device to phones; the iPad is put back for whatever runs next.
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    GameFixture::TearDown();
  }
};

TEST_F(RootViewControllerTest, BannersSitInTheirPlacesPerDevice) {
  struct Case {
    platform::DeviceProfile device;
    void (RootViewController::*load)();
    const std::shared_ptr<services::BannerAdView>& (RootViewController::*slot)() const;
    engine::Vec2 origin;
  };
  // Origins are in points, so the Retina phone has the same y of 265 as the plain one: 265 + 50 =
  // 315, within its 320 points.
  const Case cases[] = {
      {platform::DeviceProfile::IPad,
       &RootViewController::loadGameOverAdView,
       &RootViewController::gameOverAdView,
       {70, 0}},
      {platform::DeviceProfile::IPad,
       &RootViewController::loadLevelCompleteAdView,
       &RootViewController::levelCompleteAdView,
       {70, 0}},
      {platform::DeviceProfile::IPhone,
       &RootViewController::loadGameOverAdView,
       &RootViewController::gameOverAdView,
       {0, 265}},
      {platform::DeviceProfile::IPhone,
       &RootViewController::loadLevelCompleteAdView,
       &RootViewController::levelCompleteAdView,
       {55, 265}},
      {platform::DeviceProfile::IPhoneRetina,
       &RootViewController::loadPauseScreenAdView,
       &RootViewController::pauseScreenAdView,
       {0, 265}},
  };
  for (const auto& c : cases) {
    platform::Device::current().setProfile(c.device);
    // A new controller for each case starts with empty slots, so the banner found can only come
    // from this load.
    RootViewController root;
    (root.*c.load)();
    const auto& banner = (root.*c.slot)();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->frame(), (engine::Rect{c.origin, {320, 50}}));
    EXPECT_EQ(banner->lockedOrientation(), 1);
    EXPECT_TRUE(banner->isVisible());
  }
}

TEST_F(RootViewControllerTest, HideEmptiesTheSlotAndEachShowingLoadsAFreshBanner) {
  RootViewController root;
  root.loadPauseScreenAdView();
  // A copy of the shared pointer keeps the first banner alive after the hide. Its visibility can
  // still be read, and the second banner cannot reuse its address.
  auto first = root.pauseScreenAdView();
  root.hidePauseScreenAdView();
  EXPECT_FALSE(root.pauseScreenAdView());
  EXPECT_FALSE(first->isVisible());
  root.hidePauseScreenAdView();  // an empty slot: nothing
  root.loadPauseScreenAdView();
  EXPECT_NE(root.pauseScreenAdView(), first);
  // One, not two: the hidden banner has left the shared list.
  EXPECT_EQ(services::BannerAds::shared().visibleBanners().size(), 1u);
  // The selection slots never show anything.
  root.loadWorldSelectionAdView();
  root.loadLevelSelectionAdView();
  root.hideWorldSelectionAdView();
  EXPECT_EQ(services::BannerAds::shared().visibleBanners().size(), 1u);
}

TEST_F(RootViewControllerTest, LandscapeOnlyAndTheGlViewFrame) {
  platform::Device::current().setProfile(platform::DeviceProfile::IPhoneRetina);
  engine::Director::sharedDirector().enableRetinaDisplay(true);
  RootViewController root;
  EXPECT_TRUE(root.shouldAutorotateToInterfaceOrientation(3));
  EXPECT_TRUE(root.shouldAutorotateToInterfaceOrientation(4));
  EXPECT_FALSE(root.shouldAutorotateToInterfaceOrientation(1));
  // 24 is 8 + 16, the bits 1 << 3 and 1 << 4 of the two orientations accepted above.
  EXPECT_EQ(root.supportedInterfaceOrientations(), 24);
  // The GL view's frame in pixels of the 2x phone: landscape turns the
  // portrait screen, portrait keeps it, anything else is empty.
  const struct {
    int orientation;
    engine::Rect frame;
  } turns[] = {{3, {0, 0, 960, 640}}, {4, {0, 0, 960, 640}}, {1, {0, 0, 640, 960}},
               {2, {0, 0, 640, 960}}, {0, {0, 0, 0, 0}},     {5, {0, 0, 0, 0}}};
  // Orientations 0 and 5 lie just outside the range 1 to 4 and give the empty frame.
  for (const auto& t : turns)
    EXPECT_EQ(root.willRotateToInterfaceOrientation(t.orientation, 0.3), t.frame) << t.orientation;
}

}  // namespace
