// The in-house button variants and their poll timer: press, drag off and
// release of each, touches left to lower handlers, hidden buttons, the
// slide value, the zoom-in appearance, the slot forms and the label
// placement of CCUtils.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/AlertOverlay.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/RenderDevice.h"
#include "game_fixture.h"
#include "kit/BBTimer.h"
#include "kit/CC3PartButton.h"
#include "kit/CCButton.h"
#include "kit/CCIconButton.h"
#include "kit/CCLabelFX.h"
#include "kit/CCSlideButton.h"
#include "kit/CCTinyButton.h"
#include "kit/CCUtils.h"
#include "kit/CCZoom1Button.h"
#include "kit/CCZoomButton.h"
#include "kit/ResourceManager.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "services/ServiceSheet.h"

namespace {

using Kind = engine::AudioRequest::Kind;
// The two images differ in both width and height, so a frame measured from the wrong one shows up:
// the slide test expects 220 x 30, the zoom button test 300 + 220 by 28.
constexpr const char* kImage = "option_vol_back";  // 300 x 28 on the phone
constexpr const char* kOther = "text_music";       // 220 x 30

// Puts buttons into a running scene and sends touches through the director's dispatcher, with a
// catcher beneath them that counts the touches they leave alone. Time moves only when a test
// advances the clock, and the timers and zooms of the buttons move on only when they are drawn.
class ButtonsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The profile is set before the resource manager is remade and loaded, because the image sizes
    // the tests rely on are the phone's.
    platform::Device::current().setProfile(platform::DeviceProfile::IPhone);
    ResourceManager::releaseResourceManager();
    ResourceManager::sharedResourceManager().loadData();
    scene = std::make_shared<engine::Layer>();
    below = std::make_shared<Catcher>();
    scene->addChild(below);
    engine::Director::sharedDirector().runWithScene(scene);
    // The dispatcher is handed a raw pointer. The fixture's own shared pointer keeps the catcher
    // alive until after TearDown has reset the director.
    touches().addTargetedDelegate(below.get(), 0, true);
  }
  void TearDown() override {
    scene.reset();
    engine::Director::resetSharedDirector();
    ResourceManager::releaseResourceManager();
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    GameFixture::TearDown();
  }

  struct Catcher : engine::Layer {
    // Counts the touch, then claims it by returning true.
    bool touchBegan(engine::Touch&) override { return ++began, true; }
    int began = 0;
  };

  // The callback captures the fixture, so the count and the last sender are shared by all buttons
  // of a test. The sender is kept only to compare its identity.
  KitButton::Callback counter() {
    return [this](KitButton* sender) {
      ++fired;
      lastSender = sender;
    };
  }
  template <class B>
  std::shared_ptr<B> add(std::shared_ptr<B> b) {
    scene->addChild(b);
    return b;
  }

  engine::TouchDispatcher& touches() { return engine::Director::sharedDirector().getTouchDispatcher(); }
  // Points of the view: origin top left, y downward (the phone's 320-high screen).
  static engine::TouchPoint at(engine::Vec2 view) { return {1, view.x, 320 - view.y, 1}; }
  void down(engine::Vec2 v) { touches().handleTouches(engine::TouchPhase::Began, {at(v)}); }
  void move(engine::Vec2 v) { touches().handleTouches(engine::TouchPhase::Moved, {at(v)}); }
  void up(engine::Vec2 v) { touches().handleTouches(engine::TouchPhase::Ended, {at(v)}); }
  void cancel(engine::Vec2 v) { touches().handleTouches(engine::TouchPhase::Cancelled, {at(v)}); }
  // Drawing is what polls a button's timer and steps its zoom, so n calls stand for n frames
  // without a director tick.
  void drawFrames(KitButton& b, int n) {
    for (int i = 0; i < n; ++i) b.draw(engine::renderDevice());
  }
  // Counts the play requests for the click file alone; other effects are passed over.
  int clicks() {
    int n = 0;
    for (const auto& r : engine::AudioEngine::shared().requestsOf(Kind::PlayEffect))
      if (r.file == CCTinyButton::kClick) ++n;
    return n;
  }

  std::shared_ptr<engine::Layer> scene;
  std::shared_ptr<Catcher> below;
  int fired = 0;
  KitButton* lastSender = nullptr;
};

TEST_F(ButtonsTest, PollTimerFiresAfterItsIntervalAndOneShotsOnce) {
  BBTimer never;
  EXPECT_FALSE(never.CallTimerFunc()) << "no timer set";

  BBTimer now;
  now.SetTimer(TIMER_ZOOM, 0, 0);
  EXPECT_TRUE(now.CallTimerFunc()) << "interval 0 fires at the first call";
  EXPECT_FALSE(now.CallTimerFunc()) << "a one-shot timer is spent";
  EXPECT_EQ(now.timerNumber(), TIMER_NONE);

  // Had the second SetTimer taken hold, 50 ms from 0.3 s on, the poll at 0.4 s would fire. It
  // stays quiet there and fires at 0.5 s, which is the first interval counted from the first
  // start.
  BBTimer once;
  once.SetTimer(TIMER_ZOOM, 500, 0);
  advance(0.3);
  once.SetTimer(TIMER_ZOOM, 50, 0);  // ignored while set: the interval and start stay
  advance(0.1);
  EXPECT_FALSE(once.CallTimerFunc());
  advance(0.1);
  EXPECT_TRUE(once.CallTimerFunc());
  advance(1);
  EXPECT_FALSE(once.CallTimerFunc());
  once.SetTimer(TIMER_ZOOM, 100, 0);  // spent: it can be set again
  advance(0.1);
  EXPECT_TRUE(once.CallTimerFunc());

  // Polled every 100 ms with an interval of 200 ms, the timer fires at every second poll, which
  // makes 5 in 10 polls.
  BBTimer repeating;
  repeating.SetTimer(TIMER_ZOOM, 200, 1);
  int fires = 0;
  for (int i = 0; i < 10; ++i) {
    advance(0.1);
    fires += repeating.CallTimerFunc();
  }
  EXPECT_EQ(fires, 5);
}

TEST_F(ButtonsTest, EachButtonPressesDragsOffAndFiresOnReleaseInside) {
  const engine::Vec2 pos{40, 100};
  struct Case {
    const char* name;
    // A factory rather than a finished button, so that each one is made inside its own round of
    // the loop and no two share the position.
    std::function<std::shared_ptr<KitButton>()> make;
  };
  const std::vector<Case> cases = {
      {"CCButton", [&] { return std::make_shared<CCButton>(counter(), kImage, kOther, "Go", pos); }},
      {"CC3PartButton",
       [&] {
         return std::make_shared<CC3PartButton>(counter(), kImage, kOther, kImage, kOther, kImage, kOther, 0.5f, "Go",
                                                pos);
       }},
      {"CCIconButton", [&] { return std::make_shared<CCIconButton>(counter(), kImage, kOther, kOther, pos, 0.0f); }},
      {"CCTinyButton", [&] { return std::make_shared<CCTinyButton>(counter(), kImage, "Go", pos); }},
      {"CCZoom1Button", [&] { return std::make_shared<CCZoom1Button>(counter(), kImage, kOther, pos, 0.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = add(c.make());
    fired = 0;
    below->began = 0;
    const engine::Rect f = b->getFrame();
    ASSERT_GT(f.size.width, 0);
    // The second point lies 20 to the right of the frame at the same height, clearly outside it.
    const engine::Vec2 mid{f.midX(), f.midY()}, off{f.maxX() + 20, f.midY()};

    // State 0 is pressed and 1 is up. Dragging off raises the button, yet the touch still belongs
    // to it, so the catcher hears nothing.
    down(mid);
    EXPECT_EQ(b->getState(), 0);
    move(off);
    EXPECT_EQ(b->getState(), 1);
    up(off);
    EXPECT_EQ(fired, 0) << "released outside";
    EXPECT_EQ(below->began, 0) << "the button swallowed the touch";

    down(mid);
    up(mid);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(lastSender, b.get());
    EXPECT_EQ(b->getState(), 1);

    down(off);  // outside: left to the handler below
    up(off);
    EXPECT_EQ(below->began, 1);

    // The same point that fired above now falls through to the catcher, taking its count from 1 to
    // 2.
    b->setVisible(false);
    down(mid);
    up(mid);
    EXPECT_EQ(fired, 1) << "a hidden button takes no touch";
    EXPECT_EQ(below->began, 2);
    // The next button is built at the same place, so this one must be gone or it could take that
    // one's touches.
    b->removeFromParentAndCleanup(true);
  }
  // Checked after the loop: five buttons have fired once each, and just one click was asked for.
  EXPECT_EQ(clicks(), 1) << "only the tiny button clicks, after its action";
}

TEST_F(ButtonsTest, SlotFormsHaveNoImageAndNoTouchArea) {
  // make_shared forwards each 0 as an int, which cannot turn into a null name, so these calls pick
  // the slot constructors.
  auto button = add(std::make_shared<CCButton>(counter(), 0, 0, "Go", engine::Vec2{40, 100}));
  auto tiny = add(std::make_shared<CCTinyButton>(counter(), 0, "Go", engine::Vec2{40, 100}));
  EXPECT_EQ(button->getFrame(), engine::Rect(40, 100, 0, 0));
  EXPECT_FALSE(button->mSprite());
  // The touch lands exactly on the origin of the empty frame and still goes through to the
  // catcher.
  down({40, 100});
  up({40, 100});
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(below->began, 1);

  platform::Device::current().setProfile(platform::DeviceProfile::IPad);
  CCIconButton icon(counter(), 0, 0, 0, {40, 100}, 1);
  // The 480 x 320 layout is doubled to 960 x 640 and centred on 1024 x 768, leaving margins of 32
  // and 64: 40 * 2 + 32 = 112 and 100 * 2 + 64 = 264.
  EXPECT_EQ(icon.getFrame().origin, engine::Vec2(112, 264)) << "a 480 x 320 layout laid onto the pad";
  CCButton named(counter(), kImage, kOther, "Go", {40, 100});
  EXPECT_EQ(named.getFrame().origin, engine::Vec2(40, 100)) << "the name forms keep the position";
}

TEST_F(ButtonsTest, ReplacementTakesEffectAfterTheNextDraw) {
  CCButton b(counter(), kImage, kOther, "Go", {40, 100});
  // The old sprite stays in place until a draw has run, so a caller that looks straight after the
  // replacement still finds it.
  b.replaceTextureId(0);
  EXPECT_TRUE(b.mSprite());
  drawFrames(b, 1);
  EXPECT_FALSE(b.mSprite()) << "the resource manager's slot is empty";
  EXPECT_GT(b.label()->getContentSize().width, 0) << "the shadowed label was made";
}

TEST_F(ButtonsTest, SlideButtonValueFollowsTouchesInsideItsFrame) {
  auto s = add(std::make_shared<CCSlideButton>(counter(), kImage, kOther, "Vol", engine::Vec2{100, 100}));
  const engine::Rect f = s->getFrame();
  EXPECT_EQ(f.size, engine::Size(220, 30)) << "the frame is the fill's size";
  EXPECT_FLOAT_EQ(s->value(), 0.5f);
  // The calculation clamps: 50 to the left of the frame gives 0 and 50 to the right gives 1.
  EXPECT_FLOAT_EQ(s->calcSelectedSegment({f.minX() - 50, f.midY()}), 0);
  EXPECT_FLOAT_EQ(s->calcSelectedSegment({f.maxX() + 50, f.midY()}), 1);

  // The value is the distance from the left edge over the width of 220, so 55 gives 0.25, and
  // further down 165 gives 0.75 and 110 gives 0.5.
  down({f.minX() + 55, f.midY()});
  EXPECT_FLOAT_EQ(s->value(), 0.25f);
  EXPECT_EQ(fired, 0) << "a touch-down sends nothing";
  move({f.minX() + 165, f.midY()});
  EXPECT_FLOAT_EQ(s->value(), 0.75f);
  EXPECT_EQ(fired, 1);
  // The move is ignored, not clamped: calcSelectedSegment would answer 1 for this point, but the
  // value stays at 0.75 and no callback is sent.
  move({f.maxX() + 40, f.midY()});  // outside: nothing changes
  EXPECT_FLOAT_EQ(s->value(), 0.75f);
  EXPECT_EQ(fired, 1);
  up({f.minX() + 110, f.midY()});
  EXPECT_FLOAT_EQ(s->value(), 0.5f);
  EXPECT_EQ(fired, 2);

  // The fill is cut to the value, 0.5 * 220 = 110. Its position is its centre, so a fill that
  // begins at the left edge sits 55 to the right of it.
  drawFrames(*s, 1);
  ASSERT_TRUE(s->lastFill());
  EXPECT_FLOAT_EQ(s->lastFill()->getContentSize().width, 110);
  EXPECT_FLOAT_EQ(s->lastFill()->getPosition().x, f.minX() + 55) << "the fill starts at the frame's left edge";

  down({f.midX(), f.midY()});
  EXPECT_EQ(s->getState(), 0);
  // Hidden in mid-press: a button that ignored the cancel because it is hidden would stay stuck in
  // state 0.
  s->setVisible(false);
  cancel({f.midX(), f.midY()});
  EXPECT_EQ(s->getState(), 1) << "a cancel brings it up even while hidden";
}

// The zoom scale each draw applies, from the first draw after the timer fired.
std::vector<float> zoomSequence(KitButton& b, int frames) {
  std::vector<float> seen;
  for (int i = 0; i < frames; ++i) {
    // Read before the draw, because the draw uses this scale and then steps it on for the next
    // frame.
    seen.push_back(b.zoomScale());
    b.draw(engine::renderDevice());
  }
  return seen;
}

TEST_F(ButtonsTest, ZoomInAppearsAfterItsDelayAndSettlesAtOne) {
  CCIconButton icon(counter(), kImage, kOther, kOther, {40, 100}, 0.5f);
  CCZoom1Button zoom1(counter(), kImage, kOther, {40, 100}, 0.5f);
  // The clock stands still during these draws, so however many frames are drawn, the half-second
  // delay does not run out.
  for (int i = 0; i < 5; ++i) {
    icon.draw(engine::renderDevice());
    zoom1.draw(engine::renderDevice());
  }
  EXPECT_FLOAT_EQ(icon.zoomScale(), 0) << "invisible before its time";
  EXPECT_FALSE(icon.isZooming());
  advance(0.5);
  icon.draw(engine::renderDevice());  // the timer fires at the end of this draw
  zoom1.draw(engine::renderDevice());
  ASSERT_TRUE(icon.isZooming());

  // The icon grows by 0.2 a frame and overshoots to 1.4 before it drops to 1. The other button
  // grows by 0.1 and overshoots to 1.2. The frames at 1 that end each list show that the scale
  // then stays put.
  const std::vector<float> iconWant = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1, 1.2f, 1.4f, 1, 1};
  const auto iconSeen = zoomSequence(icon, static_cast<int>(iconWant.size()));
  std::vector<float> zoom1Want;
  for (int i = 0; i <= 12; ++i) zoom1Want.push_back(i / 10.0f);
  zoom1Want.insert(zoom1Want.end(), {1, 1});
  const auto zoom1Seen = zoomSequence(zoom1, static_cast<int>(zoom1Want.size()));
  // The comparison allows a small error, since steps such as 0.1 and 0.2 have no exact float
  // value.
  for (size_t i = 0; i < iconWant.size(); ++i) EXPECT_NEAR(iconSeen[i], iconWant[i], 1e-4) << "icon frame " << i;
  for (size_t i = 0; i < zoom1Want.size(); ++i) EXPECT_NEAR(zoom1Seen[i], zoom1Want[i], 1e-4) << "zoom1 frame " << i;
  EXPECT_FALSE(icon.isZooming());
  EXPECT_FLOAT_EQ(icon.mIconSprite()->getScale(), 1);
}

TEST_F(ButtonsTest, ZoomButtonTakesTouchesOnlyOnceSettled) {
  auto b = add(std::make_shared<CCZoomButton>(counter(), kImage, kOther, kImage, kOther, kOther, "Play",
                                              engine::Vec2{40, 100}, 0.2f));
  const engine::Rect f = b->getFrame();
  // The widths of both images are added, while the height is the 28 of kImage, not the 30 of
  // kOther.
  EXPECT_EQ(f.size, engine::Size(300 + 220, 28));
  const engine::Vec2 mid{f.midX(), f.midY()};
  auto tap = [&] {
    down(mid);
    up(mid);
  };
  tap();
  EXPECT_EQ(fired, 0) << "before the zoom";
  advance(0.2);
  // Advancing the clock does not start the zoom by itself; the timer is polled in the draw, so one
  // frame is needed before the loop.
  drawFrames(*b, 1);
  int duringZoom = 0;
  while (b->isZooming()) {
    tap();
    // fired is never reset here, so the sum stays 0 only if no tap in any frame got through. The
    // draw that follows also moves the zoom on, without which the loop would not end.
    duringZoom += fired;
    drawFrames(*b, 1);
  }
  EXPECT_EQ(duringZoom, 0) << "refused while zooming";
  EXPECT_GT(below->began, 0) << "a refused touch goes on to the handlers below";
  EXPECT_FLOAT_EQ(b->zoomScale(), 1);
  tap();
  EXPECT_EQ(fired, 1);
}

TEST_F(ButtonsTest, UtilsPlacesTheLabelByItsAlignment) {
  auto label = engine::LabelTTF::create("Score", "Arial", 20);
  const float w = label->getContentSize().width;
  ASSERT_GT(w, 0);
  struct Case {
    int align;
    float centreX;
  };
  // The label is placed by its centre. With x = 200, alignment 1 centres the text there, 2 ends it
  // there, so the centre moves left by half the width, and 0 starts it there. An unknown value
  // such as 7 is treated like 0.
  for (const Case& c : {Case{1, 200}, Case{2, 200 - w / 2}, Case{0, 200 + w / 2}, Case{7, 200 + w / 2}}) {
    SCOPED_TRACE(c.align);
    CCUtils::drawFont(label.get(), "Score", 200, 100, c.align);
    EXPECT_FLOAT_EQ(label->getPosition().x, c.centreX);
    EXPECT_FLOAT_EQ(label->getPosition().y, 380);
  }
  platform::Device::current().setProfile(platform::DeviceProfile::IPad);
  CCUtils::drawFont(label.get(), "Score", 200, 100, 1);
  // The phone's point doubled plus the pad's margins: 200 * 2 + 32 = 432 and 380 * 2 + 64 = 824.
  EXPECT_EQ(label->getPosition(), engine::Vec2(432, 824));
  CCUtils::drawFont(nullptr, "x", 1, 1, 1);  // nothing to draw with
}

// A service's screen over the store's buttons (which come before every menu)
// takes the tap that closes it; the button under it is not pressed.
TEST_F(ButtonsTest, AServiceScreenOverAButtonTakesItsTap) {
  auto b = add(std::make_shared<CCButton>(counter(), kImage, kOther, "Go", engine::Vec2{90, 150}));
  const engine::Rect f = b->getFrame();
  const engine::Vec2 mid{f.midX(), f.midY()};
  bool closed = false;
  services::ServiceSheet::notice("More Games", "Nothing", [&closed] { closed = true; });
  down(mid);
  up(mid);
  EXPECT_TRUE(closed);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(services::ServiceSheet::shown().empty());
  // Repeating the tap at the same point proves that it does hit the button, so the 0 above was not
  // a plain miss.
  down(mid);
  up(mid);
  EXPECT_EQ(fired, 1) << "with the screen gone the button answers again";
}

// An alert over a store button takes the tap meant for its own button.
TEST_F(ButtonsTest, AnAlertOverAButtonTakesItsTap) {
  auto overlay = engine::AlertOverlay::install();
  // Starts at -1, so that the index 0 of the only button cannot be mistaken for no answer.
  int answered = -1;
  auto alert = platform::AlertView::create("Not enough coins", "", "", {"OK"},
                                           [&answered](platform::AlertView&, int i) { answered = i; });
  alert->show();
  ASSERT_EQ(overlay->buttonRects().size(), 1u);
  const engine::Rect ok = overlay->buttonRects()[0];
  // The overlay's rectangles have y going up, while the touch helpers and button frames have it
  // going down, hence the flip.
  const engine::Vec2 onOk{ok.midX(), 320 - ok.midY()};  // in view points
  // Half of the 300 x 28 image is taken off each way, which centres the button under the alert's
  // own.
  auto b = add(std::make_shared<CCButton>(counter(), kImage, kOther, "Go", engine::Vec2{onOk.x - 150, onOk.y - 14}));
  // Without this overlap the tap would miss the button anyway, and the count of 0 below would
  // prove nothing.
  ASSERT_TRUE(KitButton::frameContains(b->getFrame(), onOk));
  down(onOk);
  up(onOk);
  EXPECT_EQ(answered, 0);
  EXPECT_EQ(fired, 0);
}

}  // namespace
