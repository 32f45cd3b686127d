/*
 * Presses a GrowButton through the director's touch dispatcher and checks its scale, its click
 * sound and its action. The button sits on a running scene beside a Catcher, a lower touch handler
 * that counts the touches the button leaves alone. Each test sends a down, then moves, and an up
 * or a cancel; ticks between them let the scale actions run. Scene, shared director and audio
 * requests carry over within a test, so SetUp clears the requests last.
 */
#include "engine/ActionManager.h"
#include "engine/Layer.h"
#include "game_fixture.h"
#include "kit/GrowButton.h"

namespace {
using Kind = engine::AudioRequest::Kind;

class GrowButtonTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    scene = std::make_shared<engine::Layer>();
    button = GrowButton::buttonWithSprite("titleBtStore_off.png", "titleBtStore_on.png",
                                          [this](engine::MenuItem*) { ++fired; });
    button->setPosition(200, 150);
    scene->addChild(button);
    // A handler below the menus sees what the button does not claim.
    below = std::make_shared<Catcher>();
    scene->addChild(below);
    engine::Director::sharedDirector().runWithScene(scene);
    // The catcher is registered by raw pointer, so the fixture's own reference to it must last as
    // long as touches are sent.
    engine::Director::sharedDirector().getTouchDispatcher().addTargetedDelegate(below.get(), 0, true);
    // Whatever sounds the set-up asked for are dropped, so clicks() counts only those of the test.
    engine::AudioEngine::shared().clearRequests();
  }

  struct Catcher : engine::Layer {
    // Returning true claims the touch; the count therefore rises only for touches no higher
    // handler swallowed.
    bool touchBegan(engine::Touch&) override {
      ++began;
      return true;
    }
    int began = 0;
  };

  void touch(engine::TouchPhase phase, float x, float y) {
    // The finger id is the same for every phase, so a down, its moves and its up are taken as one
    // touch.
    engine::Director::sharedDirector().getTouchDispatcher().handleTouches(phase, {{1, x, y, 1}});
  }
  void down(float x, float y) { touch(engine::TouchPhase::Began, x, y); }
  void move(float x, float y) { touch(engine::TouchPhase::Moved, x, y); }
  void up(float x, float y) { touch(engine::TouchPhase::Ended, x, y); }
  void cancel(float x, float y) { touch(engine::TouchPhase::Cancelled, x, y); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) engine::Director::sharedDirector().tick();
  }
  int clicks() {
    int n = 0;
    for (const auto& r : engine::AudioEngine::shared().requestsOf(Kind::PlayEffect))
      if (r.file == "UI_Button_1.mp3") ++n;
    return n;
  }
  float itemScale() { return button->item()->getScale(); }

  std::shared_ptr<engine::Layer> scene;
  std::shared_ptr<GrowButton> button;
  std::shared_ptr<Catcher> below;
  int fired = 0;
};

TEST_F(GrowButtonTest, PressGrowsAndReleaseInsideClicksAndFires) {
  down(200, 150);
  ticks(18);  // the three 0.1 s steps of the grow
  EXPECT_NEAR(itemScale(), 1.2f, 1e-3);
  up(200, 150);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(clicks(), 1);
  // 24 ticks are 0.4 s, enough for the button to shrink back to its normal size.
  ticks(24);
  EXPECT_NEAR(itemScale(), 1.0f, 1e-3);
  EXPECT_EQ(below->began, 0);  // the button swallowed it
}

TEST_F(GrowButtonTest, TouchOutsideGoesToLowerHandlers) {
  down(10, 10);
  up(10, 10);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(below->began, 1);
  EXPECT_EQ(clicks(), 0);
}

TEST_F(GrowButtonTest, SlideOffReleaseClicksButDoesNotFire) {
  down(200, 150);
  move(600, 600);
  up(600, 600);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(clicks(), 1);  // the click plays on every release
}

TEST_F(GrowButtonTest, SlideOffAndBackFiresOnce) {
  down(200, 150);
  move(600, 600);
  // Coming back inside before the release arms the button again, and the whole slide still counts
  // as one press.
  move(201, 151);
  up(201, 151);
  EXPECT_EQ(fired, 1);
}

TEST_F(GrowButtonTest, CancelledTouchShrinksSilently) {
  down(200, 150);
  // The button is let grow fully first, so the scale of 1 at the end shows a real shrink and not a
  // button that never grew.
  ticks(18);
  cancel(200, 150);
  ticks(24);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(clicks(), 0);
  EXPECT_NEAR(itemScale(), 1.0f, 1e-3);
}

TEST_F(GrowButtonTest, ActionMayRemoveTheButtonsOwnParent) {
  auto overlay = std::make_shared<engine::Layer>();
  scene->addChild(overlay);
  // The action holds the overlay weakly. A shared pointer would make a ring, overlay to button to
  // action and back, and the overlay could never be freed.
  std::weak_ptr<engine::Node> weakOverlay = overlay;
  auto closing = GrowButton::buttonWithSprite("titleBtStore_off.png", "titleBtStore_on.png",
                                              [weakOverlay](engine::MenuItem*) {
                                                if (auto o = weakOverlay.lock()) o->removeFromParentAndCleanup(true);
                                              });
  closing->setPosition(500, 400);
  overlay->addChild(closing);
  // With both local references gone, the scene alone keeps the overlay and its button alive, so
  // the action removes the last owner while the button is still handling its touch.
  overlay.reset();
  closing.reset();
  down(500, 400);
  up(500, 400);
  // The ticks let the rest of the button's release work run out after its parent is gone;
  // expired() then shows that nothing still holds the overlay.
  ticks(30);
  EXPECT_TRUE(weakOverlay.expired());
}

TEST_F(GrowButtonTest, HiddenButtonClaimsNothing) {
  button->setVisible(false);
  down(200, 150);
  up(200, 150);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(below->began, 1);
}

// Only the button's own flag counts: a screen that hides a layer of buttons
// must switch their touches off too (the store's tabs do).
TEST_F(GrowButtonTest, ButtonOnAHiddenLayerClaimsUntilItsTouchesAreOff) {
  auto tab = std::make_shared<engine::Layer>();
  scene->addChild(tab);
  auto onTab = GrowButton::buttonWithSprite("titleBtStore_off.png", "titleBtStore_on.png",
                                            [this](engine::MenuItem*) { ++fired; });
  onTab->setPosition(600, 400);
  tab->addChild(onTab);
  tab->setVisible(false);
  down(600, 400);
  up(600, 400);
  // Hiding the parent does not stop the button: it still fires and swallows the touch. Only
  // switching off its own touches lets the catcher see the next one.
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(below->began, 0);

  onTab->setIsTouchEnabled(false);
  down(600, 400);
  up(600, 400);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(below->began, 1);
}

}  // namespace
