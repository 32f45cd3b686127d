// The slider: dragging the thumb along its track, the value it gives, which
// actions go when, the bar replacement and the clipping rectangle in points,
// pixels and the scissor box.
#include <memory>
#include <vector>

#include "engine/Layer.h"
#include "engine/NullRenderDevice.h"
#include "game_fixture.h"
#include "kit/CCNodeClipping.h"
#include "kit/CCSlider.h"
#include "kit/CCSliderThumb.h"
#include "kit/CCSliderTouchLogic.h"
#include "platform/Device.h"

namespace {

// Sends made-up touches through the director's dispatcher to a slider in a running scene and
// watches the thumb, the value and the callbacks. The target and the touch-end callback write to
// shared lists, which show both the order of the calls and the value at each action. This point is
// the middle of the track, so touches are given relative to it, while the thumb's own position is
// measured from the slider. The clipping tests work on the bar's rectangle instead, and the last
// one records the scissor calls of a visit.
constexpr engine::Vec2 kSliderAt{241, 200};

class SliderTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    platform::Device::current().setProfile(platform::DeviceProfile::IPhone);
    scene = std::make_shared<engine::Layer>();
    slider = CCSlider::sliderWithTarget([this](engine::Node* sender) {
      // Each action adds to both lists, while the touch-end callback adds to calls alone; the
      // indexes of the two lists therefore drift apart after an "end".
      calls.push_back(sender == slider->thumb() ? "action(thumb)" : "action(other)");
      values.push_back(CCSlider::valueOf(sender));
    });
    slider->setPosition(kSliderAt);
    slider->setTouchEndSelector([this] { calls.push_back("end"); });
    scene->addChild(slider);
    engine::Director::sharedDirector().runWithScene(scene);
  }
  void TearDown() override {
    // The scale factor and the device profile outlive a test, so both are set back here.
    engine::Director::sharedDirector().setContentScaleFactor(0);
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    GameFixture::TearDown();
  }

  engine::TouchDispatcher& touches() { return engine::Director::sharedDirector().getTouchDispatcher(); }
  // The touch id is 1 in all three phases, so the dispatcher sees one finger going down, moving
  // and lifting.
  void down(float x, float y) { touches().handleTouches(engine::TouchPhase::Began, {{1, x, y, 1}}); }
  void move(float x, float y) { touches().handleTouches(engine::TouchPhase::Moved, {{1, x, y, 1}}); }
  void up(float x, float y) { touches().handleTouches(engine::TouchPhase::Ended, {{1, x, y, 1}}); }
  engine::Vec2 thumbAt() const { return slider->thumb()->getPosition(); }

  std::shared_ptr<engine::Layer> scene;
  std::shared_ptr<CCSlider> slider;
  std::vector<std::string> calls;
  std::vector<float> values;
};

TEST_F(SliderTest, DragMapsThePositionToTheValueAndStopsAtTheEnds) {
  slider->setLiveDragging(true);
  struct Case {
    float toX, toY;
    float thumbX;
    float value;
  };
  // The track runs from -140 to 140, so the value is (x + 140) / 280: 70 gives 210 / 280 = 0.75
  // and -35 gives 105 / 280 = 0.375. Drags of +500 and -900 stop at the ends, with values 1 and 0.
  for (const Case& c :
       {Case{kSliderAt.x + 70, kSliderAt.y, 70, 0.75f}, Case{kSliderAt.x + 500, kSliderAt.y + 60, 140, 1},
        Case{kSliderAt.x - 900, kSliderAt.y - 90, -140, 0}, Case{kSliderAt.x - 35, kSliderAt.y + 5, -35, 0.375f}}) {
    SCOPED_TRACE(testing::Message() << "drag to " << c.toX << ", " << c.toY);
    // Puts the thumb back at the middle, where the touch below goes down; after the previous case
    // it is elsewhere and the touch would miss it.
    slider->setValue(0.5f);
    calls.clear();
    values.clear();
    down(kSliderAt.x, kSliderAt.y);  // on the thumb, at the middle of the track
    move(c.toX, c.toY);
    EXPECT_FLOAT_EQ(thumbAt().x, c.thumbX);
    EXPECT_FLOAT_EQ(thumbAt().y, 0) << "the thumb never leaves the track";
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    up(c.toX, c.toY);
    // Live: an action when the touch began, one per move, then the end and a last action.
    EXPECT_EQ(calls, (std::vector<std::string>{"action(thumb)", "action(thumb)", "end", "action(thumb)"}));
    ASSERT_EQ(values.size(), 3u);
    // The first action comes with the touch itself, before any move, so it still carries the
    // starting value.
    EXPECT_FLOAT_EQ(values[0], 0.5f);
    EXPECT_FLOAT_EQ(values[2], c.value);
  }
}

TEST_F(SliderTest, WithoutLiveDraggingOnlyTheReleaseSendsTheAction) {
  down(kSliderAt.x, kSliderAt.y);
  move(kSliderAt.x + 28, kSliderAt.y);
  move(kSliderAt.x + 56, kSliderAt.y);
  EXPECT_TRUE(calls.empty());
  // The thumb is at 56, and (56 + 140) / 280 = 0.7.
  EXPECT_FLOAT_EQ(slider->value(), 0.7f) << "the thumb moves all the same";
  up(kSliderAt.x + 56, kSliderAt.y);
  EXPECT_EQ(calls, (std::vector<std::string>{"end", "action(thumb)"}));
}

TEST_F(SliderTest, TouchOffTheThumbIsNotClaimed) {
  slider->setLiveDragging(true);
  struct Below : engine::Layer {
    // Returning true claims the touch, and the counter shows whether the touch got this far, past
    // the slider.
    bool touchBegan(engine::Touch&) override { return ++began, true; }
    int began = 0;
  };
  auto below = std::make_shared<Below>();
  scene->addChild(below);
  touches().addTargetedDelegate(below.get(), 0, true);
  down(kSliderAt.x + 100, kSliderAt.y);  // on the track, away from the thumb
  move(kSliderAt.x + 120, kSliderAt.y);
  up(kSliderAt.x + 120, kSliderAt.y);
  EXPECT_FLOAT_EQ(thumbAt().x, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(below->began, 1);

  slider->setTouchEnabled(false);
  down(kSliderAt.x, kSliderAt.y);
  up(kSliderAt.x, kSliderAt.y);
  EXPECT_TRUE(calls.empty()) << "a slider with touches off takes none";
}

TEST_F(SliderTest, SetValueMovesTheThumbWithoutClampingOrFiring) {
  // The odd height of 12 shows that setValue changes x and leaves y as it was.
  slider->thumb()->setPosition(0, 12);
  slider->setValue(0.5f);
  EXPECT_EQ(thumbAt(), engine::Vec2(0, 12));
  slider->setValue(1.5f);
  // 1.5 * 280 - 140 = 280, twice as far out as the end of the track at 140; the limits belong to
  // dragging, not to setValue.
  EXPECT_FLOAT_EQ(thumbAt().x, 280);
  EXPECT_FLOAT_EQ(slider->value(), 1.5f);
  EXPECT_FLOAT_EQ(CCSlider::valueOf(slider.get()), 1.5f);
  EXPECT_FLOAT_EQ(CCSlider::valueOf(slider->thumb()), 1.5f);
  EXPECT_TRUE(calls.empty());
}

TEST_F(SliderTest, BarReplacementKeepsOneBarAndClippingShowsFromTheLeft) {
  CCNodeClipping* clip = slider->clippingNode();
  ASSERT_TRUE(clip);
  const engine::Size red = slider->barImage()->getContentSize();
  ASSERT_GT(red.width, 0);
  // Made before it was placed, and moving it does not move the rectangle.
  EXPECT_EQ(clip->clippingRegion(), engine::Rect(-red.width / 2, -red.height / 2, red.width, red.height));

  engine::Sprite* before = slider->barImage();
  // Setting the bar that is already there must not lose it: removing the old bar and then adding
  // the new one would here concern the same sprite.
  slider->setBarImage(std::static_pointer_cast<engine::Sprite>(before->sharedFromThis()));
  EXPECT_EQ(slider->barImage(), before);
  EXPECT_EQ(clip->getChildren().size(), 1u);

  auto first = engine::Sprite::create("slider_blue_bar.png");
  auto second = engine::Sprite::create("slider_blue_bar-hd.png");
  slider->setBarImage(first);
  slider->setBarImage(second);
  ASSERT_EQ(clip->getChildren().size(), 1u);
  EXPECT_EQ(clip->getChildren()[0], second);
  EXPECT_EQ(second->getTag(), CCSlider::kBarTag);
  const engine::Size blue = second->getContentSize();
  EXPECT_EQ(clip->clippingRegion().size, blue);

  slider->clippingBar({0, blue.height});
  // A width of zero is a valid clip that shows nothing of the bar.
  EXPECT_EQ(clip->clippingRegionInPixels().size.width, 0);
  slider->clippingBar({blue.width * 0.25f, blue.height});
  // clippingBar works from the slider's present position, unlike the rectangle made at creation.
  // The left edge stays at the bar's left end and the width alone shrinks, so the bar is revealed
  // from the left.
  EXPECT_EQ(clip->clippingRegion(),
            engine::Rect(kSliderAt.x - blue.width / 2, kSliderAt.y - blue.height / 2, blue.width * 0.25f, blue.height));
}

TEST_F(SliderTest, ClippingRegionInPixelsFollowsContentScaleAndNodeScale) {
  engine::Director::sharedDirector().setContentScaleFactor(2);
  auto clip = CCNodeClipping::create();
  clip->setClippingRegion({10, 20, 30, 40});
  EXPECT_EQ(clip->clippingRegionInPixels(), engine::Rect(20, 40, 60, 80));
  clip->setScale(0.5f);
  // The pixel rectangle is points times content scale times node scale: x is 10 * 2 * 0.5 = 10.
  // The rectangle in points stays unchanged.
  EXPECT_EQ(clip->clippingRegionInPixels(), engine::Rect(10, 20, 30, 40));
  clip->setScaleX(4);  // one scale alone does not recompute it
  EXPECT_EQ(clip->clippingRegionInPixels(), engine::Rect(10, 20, 30, 40));
  EXPECT_EQ(clip->clippingRegion(), engine::Rect(10, 20, 30, 40));
}

// Records the scissor calls of a draw.
struct ScissorRecorder : engine::NullRenderDevice {
  struct Call {
    bool on;
    int x, y, w, h;
  };
  void setScissor(bool on, int x, int y, int w, int h) override { calls.push_back({on, x, y, w, h}); }
  std::vector<Call> calls;
};

TEST_F(SliderTest, VisitCutsDrawingToTheBoxPlusTheNodesOwnPosition) {
  auto clip = CCNodeClipping::create();
  // The fractions are chosen so that cutting the sum differs from cutting its parts: 100.7 + 5.5 =
  // 106.2 gives 106, while 100 + 5 would give 105.
  clip->setPosition(5.5f, 7.9f);
  clip->setClippingRegion({100.7f, 50.2f, 60.9f, 10.5f});
  ScissorRecorder device;
  clip->visit(device);
  ASSERT_EQ(device.calls.size(), 2u);
  EXPECT_TRUE(device.calls[0].on);
  EXPECT_EQ(device.calls[0].x, 106);  // 100.7 + 5.5, cut toward zero
  // 50.2 + 7.9 = 58.1 gives 58. Width and height take no part of the position and are cut on their
  // own, 60.9 to 60 and 10.5 to 10.
  EXPECT_EQ(device.calls[0].y, 58);
  EXPECT_EQ(device.calls[0].w, 60);
  EXPECT_EQ(device.calls[0].h, 10);
  // The second call switches the scissor off, so nodes drawn after this one are not clipped.
  EXPECT_FALSE(device.calls[1].on);
}

}  // namespace
