// The options screen: the stored volumes shown and heard when it opens, a
// drag heard at once and stored when the finger lifts, the reset of the
// score lists behind its confirmation, and the way back to the title.
#include "kit/AppSettings.h"
#include "kit/CCNodeClipping.h"
#include "kit/CCSlider.h"
#include "kit/CCSliderThumb.h"
#include "kit/GrowButton.h"
#include "kit/ScoreManager.h"
#include "kit/SoundManager.h"
#include "menus/OptionLayer.h"
#include "menus/TitleLayer.h"
#include "menus_fixture.h"
#include "platform/AlertCenter.h"
#include "platform/AlertView.h"

namespace {

// The shared score manager is released both before and after each test, so that scores submitted
// in one test are not carried into the next.
class OptionsTest : public MenusFixture {
 protected:
  void SetUp() override {
    MenusFixture::SetUp();
    ScoreManager::releaseScoreManager();
  }
  void TearDown() override {
    ScoreManager::releaseScoreManager();
    MenusFixture::TearDown();
  }

  // The pointer is plain because the shown screen keeps the layer alive once the local `layer` is
  // gone. It must not be used after another screen has been shown.
  OptionLayer* open() {
    auto layer = OptionLayer::node();
    show(layer);
    return layer.get();
  }
  // The width of the clipping region, which is the part of the bar left visible, not the width of
  // the bar's image.
  static float shownWidth(CCSlider* s) { return s->clippingNode()->clippingRegion().size.width; }
  // The thumb's position is relative to its slider, so the two are added to get the point a finger
  // must touch.
  static engine::Vec2 thumbOnScreen(CCSlider* s) { return s->getPosition() + s->thumb()->getPosition(); }
  engine::TouchDispatcher& touches() { return director().getTouchDispatcher(); }
  void tapButton(GrowButton* b) { tap(b->getPosition()); }
};

TEST_F(OptionsTest, OpensWithTheStoredVolumesHeardAndShown) {
  struct Case {
    platform::DeviceProfile device;
    engine::Vec2 music, sfx;
    float blueBarWidth;
  };
  for (const Case& c : {Case{platform::DeviceProfile::IPhone, {241, 200}, {241, 130}, 280},
                        Case{platform::DeviceProfile::IPad, {512, 400}, {512, 260}, 560}}) {
    SCOPED_TRACE(platform::Device::current().profileName());
    // The order matters: the device is chosen before the launch and the volumes are stored before
    // the screen opens, as the test checks what the screen takes from both.
    platform::Device::current().setProfile(c.device);
    launch();
    AppSettings::setBackgroundVolume(0.6f);
    AppSettings::setEffectVolume(0.25f);
    OptionLayer* options = open();
    CCSlider* music = options->musicSlider();
    CCSlider* sfx = options->sfxSlider();
    ASSERT_TRUE(music && sfx);
    EXPECT_EQ(music->getPosition(), c.music);
    EXPECT_EQ(sfx->getPosition(), c.sfx);
    EXPECT_FLOAT_EQ(sfx->value(), 0.25f);
    EXPECT_FLOAT_EQ(music->value(), 0.6f);
    EXPECT_FLOAT_EQ(SoundManager::sharedSoundManager().effectVolume(), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::sharedSoundManager().backgroundVolume(), 0.6f);
    EXPECT_FLOAT_EQ(sfx->barImage()->getContentSize().width, c.blueBarWidth);
    // A quarter of 280 is 70 on the iPhone profile, and a quarter of 560 is 140 on the iPad
    // profile.
    EXPECT_FLOAT_EQ(shownWidth(sfx), c.blueBarWidth * 0.25f) << "the blue bar is a quarter long";
    // The red bar is expected to be 280 wide on both profiles, unlike the blue one, so 168 of it
    // shows in either case.
    EXPECT_FLOAT_EQ(shownWidth(music), 280 * 0.6f);
    // The clipping starts at the bar's left end, half a bar left of the slider's position: 241 -
    // 140 = 101 on the iPhone profile, 512 - 280 = 232 on the iPad profile.
    EXPECT_FLOAT_EQ(sfx->clippingNode()->clippingRegion().origin.x, c.sfx.x - c.blueBarWidth / 2);
    // The director and the delegate are dropped so that the next case launches anew with its own
    // device.
    engine::Director::resetSharedDirector();
    delegate.reset();
  }
}

TEST_F(OptionsTest, DragIsHeardAtOnceAndStoredWhenTheFingerLifts) {
  platform::Device::current().setProfile(platform::DeviceProfile::IPhone);
  launch();
  AppSettings::setBackgroundVolume(0.5f);
  AppSettings::setEffectVolume(0.5f);
  OptionLayer* options = open();
  CCSlider* music = options->musicSlider();
  const engine::Vec2 from = thumbOnScreen(music);
  // At volume 0.5 the thumb sits exactly on the slider's position, so a sideways move of d gives
  // 0.5 + d / 280 in what follows.
  EXPECT_EQ(from, engine::Vec2(241, 200));

  touches().handleTouches(engine::TouchPhase::Began, {{7, from.x, from.y, 1}});
  // 84 / 280 = 0.3, which brings the volume to 0.8. The 3 points of upward drift must make no
  // difference.
  touches().handleTouches(engine::TouchPhase::Moved, {{7, from.x + 84, from.y + 3, 1}});
  EXPECT_FLOAT_EQ(SoundManager::sharedSoundManager().backgroundVolume(), 0.8f);
  EXPECT_FLOAT_EQ(shownWidth(music), 280 * 0.8f) << "the red bar follows the thumb";
  EXPECT_FLOAT_EQ(AppSettings::backgroundVolume(), 0.5f) << "nothing stored while dragging";
  // Far beyond the bar's left end: the volume stops at 0 and does not go negative.
  touches().handleTouches(engine::TouchPhase::Moved, {{7, from.x - 500, from.y, 1}});
  EXPECT_FLOAT_EQ(SoundManager::sharedSoundManager().backgroundVolume(), 0);
  // 28 / 280 = 0.1 below the middle gives 0.4. The distance counts from where the drag began, not
  // from the previous point at the far left.
  touches().handleTouches(engine::TouchPhase::Moved, {{7, from.x - 28, from.y, 1}});
  touches().handleTouches(engine::TouchPhase::Ended, {{7, from.x - 28, from.y, 1}});
  EXPECT_FLOAT_EQ(AppSettings::backgroundVolume(), 0.4f);
  EXPECT_FLOAT_EQ(AppSettings::effectVolume(), 0.5f) << "the other volume is untouched";

  const engine::Vec2 sfxFrom = thumbOnScreen(options->sfxSlider());
  // There is no Moved between touch and release, so the 140 points between them must not count.
  touches().handleTouches(engine::TouchPhase::Began, {{8, sfxFrom.x, sfxFrom.y, 1}});
  touches().handleTouches(engine::TouchPhase::Ended, {{8, sfxFrom.x + 140, sfxFrom.y, 1}});
  EXPECT_FLOAT_EQ(AppSettings::effectVolume(), 0.5f) << "a release without a move leaves the thumb where it was";
  touches().handleTouches(engine::TouchPhase::Began, {{9, sfxFrom.x, sfxFrom.y, 1}});
  // 140 / 280 = 0.5 takes the thumb from the middle to the right end, volume 1.
  touches().handleTouches(engine::TouchPhase::Moved, {{9, sfxFrom.x + 140, sfxFrom.y, 1}});
  touches().handleTouches(engine::TouchPhase::Ended, {{9, sfxFrom.x + 140, sfxFrom.y, 1}});
  EXPECT_FLOAT_EQ(AppSettings::effectVolume(), 1.0f);
  EXPECT_FLOAT_EQ(AppSettings::backgroundVolume(), 0.4f);
}

TEST_F(OptionsTest, ResetEmptiesTheScoreListsOnlyOnYes) {
  launch();
  auto& scores = ScoreManager::sharedScoreManager();
  scores.submitSpeedScore("a", 10);
  scores.submitQuickScore("b", 20);
  scores.submitTimeScore("c", 30);
  OptionLayer* options = open();
  auto& alerts = platform::AlertCenter::shared();

  tapButton(options->resetButton());
  ASSERT_TRUE(alerts.visibleAlert());
  EXPECT_EQ(alerts.visibleAlert()->message(), "Are you sure you want to reset the game?");
  EXPECT_EQ(alerts.visibleAlert()->title(), "");
  EXPECT_EQ(alerts.visibleAlert()->buttonTitles(), (std::vector<std::string>{"Yes", "No"}));
  ASSERT_TRUE(alerts.pressButton(1));  // "No"
  // The time list holds a 30, yet 20 is expected: the top score is taken from the quick scores.
  EXPECT_EQ(scores.topScoreValue(), 20);
  EXPECT_EQ(scores.loadAllSpeedScore().size(), 1u);

  // The first question went away with its answer, so the button has to be tapped again for a new
  // one.
  tapButton(options->resetButton());
  ASSERT_TRUE(alerts.pressButton(0));  // "Yes"
  EXPECT_TRUE(scores.loadAllSpeedScore().empty());
  EXPECT_TRUE(scores.loadAllQuickScore().empty());
  EXPECT_TRUE(scores.loadAllTimeScore().empty());
}

// The question outlives the screen that asked it: it can still be answered, but the answer must
// neither reach the freed layer nor empty the lists.
TEST_F(OptionsTest, AnswerAfterTheScreenIsGoneDoesNothing) {
  launch();
  ScoreManager::sharedScoreManager().submitQuickScore("kept", 5);
  {
    // Kept in a block of its own because this pointer dangles as soon as the title is shown.
    OptionLayer* options = open();
    tapButton(options->resetButton());
  }
  show(TitleLayer::node());  // the options screen is freed
  ASSERT_TRUE(platform::AlertCenter::shared().pressButton(0));
  EXPECT_EQ(ScoreManager::sharedScoreManager().topScoreValue(), 5);
}

TEST_F(OptionsTest, BackFadesToTheTitle) {
  launch();
  OptionLayer* options = open();
  tapButton(options->backButton());
  // One tick starts the fade. The title is already the shown name during it, and the layer itself
  // is checked only after settle().
  tick();
  ASSERT_TRUE(transition());
  EXPECT_EQ(shownName(), "TitleLayer");
  settle();
  EXPECT_TRUE(shownAs<TitleLayer>());
}

}  // namespace
