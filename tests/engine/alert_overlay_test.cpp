/*
 * Shows alerts through the shared alert centre and checks what the overlay draws and how it
 * handles touches and typed text. A tap goes through the touch dispatcher to the overlay, which
 * finds the button under it; the alert's handler then gets the button's index, which the fixture
 * collects in `pressed`. Closing an alert brings up the next one in the queue, or hides the
 * overlay when none is left. The centre is shared by the whole process, so each test has to start
 * and end with it reset.
 */
#include <gtest/gtest.h>

#include "engine/AlertOverlay.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/NullRenderDevice.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "engine_test_support.h"
#include "platform/AlertCenter.h"
#include "platform/AlertView.h"

using namespace engine;

namespace {

class AlertOverlayTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::AlertCenter::shared().reset();
    scene = Scene::create();
    director().runWithScene(scene);
    overlay = AlertOverlay::install();
  }
  // The handlers made by `showAlert` capture this fixture, so no alert may stay behind in the
  // shared centre once the fixture is gone.
  void TearDown() override {
    platform::AlertCenter::shared().reset();
    EngineTest::TearDown();
  }
  std::shared_ptr<platform::AlertView> showAlert(std::vector<std::string> others,
                                                 const std::string& cancel = "Cancel") {
    auto a = platform::AlertView::create("No more rockets", "Buy more rockets at the store", cancel, others,
                                         [this](platform::AlertView&, int index) { pressed.push_back(index); });
    a->show();
    return a;
  }
  // Presses at `p` and lifts at `release` with no move in between, so a test can press one button
  // and let go somewhere else.
  void tap(Vec2 p, Vec2 release) {
    TouchDispatcher::sharedDispatcher().handleTouches(engine::TouchPhase::Began, {{1, p.x, p.y, 1}});
    TouchDispatcher::sharedDispatcher().handleTouches(engine::TouchPhase::Ended, {{1, release.x, release.y, 1}});
  }
  void tap(Vec2 p) { tap(p, p); }
  // Button rectangles are in the same coordinates as the touches, so their centres can be tapped
  // as they are.
  static Vec2 centre(const Rect& r) { return {r.midX(), r.midY()}; }

  NodePtr scene;
  std::shared_ptr<AlertOverlay> overlay;
  // Indices in the order the handlers reported them; it stays empty as long as no button was
  // really pressed.
  std::vector<int> pressed;
};

TEST_F(AlertOverlayTest, DrawsTheAlertAndATapOnAButtonReportsItsIndex) {
  auto alert = showAlert({"Store", "Later"});
  ASSERT_EQ(overlay->shownAlert(), alert);
  EXPECT_TRUE(overlay->getVisible());
  ASSERT_TRUE(overlay->titleLabel());
  EXPECT_EQ(overlay->titleLabel()->getString(), "No more rockets");
  EXPECT_EQ(overlay->messageLabel()->getString(), "Buy more rockets at the store");
  const auto& rects = overlay->buttonRects();
  ASSERT_EQ(rects.size(), 3u);
  for (size_t i = 1; i < rects.size(); ++i) {  // side by side, left to right, inside the screen
    EXPECT_FLOAT_EQ(rects[i].minY(), rects[0].minY());
    EXPECT_GT(rects[i].minX(), rects[i - 1].maxX());
  }
  EXPECT_GT(rects[0].minX(), 0);
  EXPECT_LT(rects[2].maxX(), 1024);
  // The label's origin is converted to world space to be comparable with the button rectangles. Y
  // grows upwards, so a greater y means the title stands above the buttons.
  EXPECT_GT(overlay->titleLabel()->convertToWorldSpace({0, 0}).y, rects[0].maxY());

  tap(centre(rects[1]));
  // One tap does it all without a tick in between: the handler gets index 1, the alert leaves the
  // centre and the overlay hides.
  EXPECT_EQ(pressed, (std::vector<int>{1}));
  EXPECT_FALSE(overlay->getVisible());
  EXPECT_EQ(overlay->shownAlert(), nullptr);
  EXPECT_EQ(platform::AlertCenter::shared().alertCount(), 0u);
}

TEST_F(AlertOverlayTest, ModalWhileShownAndTouchesPassWhenGone) {
  struct Below : Layer {
    int began = 0;
    Below() { setIsTouchEnabled(true); }
    void touchesBegan(const std::vector<Touch*>&) override { ++began; }
  };
  auto below = std::make_shared<Below>();
  scene->addChild(below);
  int menuFired = 0;
  auto item = MenuItem::create([&](MenuItem*) { ++menuFired; });
  // The item covers the whole screen, so a touch that slipped past the overlay anywhere would fire
  // it.
  item->setContentSize({1024, 768});
  scene->addChild(Menu::create({item}));

  showAlert({}, "OK");
  tap({5, 5});                  // on the dimmed screen, no button
  tap({512, 384}, {512, 384});  // the panel's middle
  EXPECT_EQ(below->began, 0);
  EXPECT_EQ(menuFired, 0);
  EXPECT_TRUE(pressed.empty());

  tap(centre(overlay->buttonRects()[0]));
  EXPECT_EQ(pressed, (std::vector<int>{0}));
  // The same point that was swallowed before now reaches the menu, which proves that the earlier
  // zero came from the overlay and not from a tap that missed the item.
  tap({5, 5});
  EXPECT_EQ(menuFired, 1);
}

TEST_F(AlertOverlayTest, ReleaseOffThePressedButtonPressesNothing) {
  showAlert({"Buy"});
  auto rects = overlay->buttonRects();
  tap(centre(rects[0]), centre(rects[1]));  // pressed on one, lifted on the other
  // Lifting over empty screen cancels the press as well, and the alert stays up for another try.
  tap(centre(rects[1]), {5, 5});
  EXPECT_TRUE(pressed.empty());
  EXPECT_TRUE(overlay->getVisible());
}

TEST_F(AlertOverlayTest, QueuedAlertsShowOneAfterTheOther) {
  auto first = showAlert({}, "OK");
  auto second = platform::AlertView::create("Second", "", "Close");
  second->show();
  EXPECT_EQ(overlay->shownAlert(), first);
  tap(centre(overlay->buttonRects()[0]));
  // The second alert takes over within the tap that closed the first.
  EXPECT_EQ(overlay->shownAlert(), second);
  EXPECT_EQ(overlay->messageLabel(), nullptr);  // no message, no label
  // This press goes straight to the centre without a touch, and the overlay has to follow that
  // too.
  platform::AlertCenter::shared().pressButton(0);
  EXPECT_EQ(overlay->shownAlert(), nullptr);
}

TEST_F(AlertOverlayTest, TypedTextGoesIntoTheTextFieldAndItsLabel) {
  EXPECT_FALSE(overlay->insertText("x"));  // nothing on show
  EXPECT_FALSE(overlay->wantsTextInput());
  auto alert = platform::AlertView::create("Name", "Name your quimble", "Cancel", {"OK"});
  alert->setAlertViewStyle(platform::AlertViewStyle::PlainTextInput);
  alert->show();
  ASSERT_TRUE(overlay->textFieldLabel());
  EXPECT_TRUE(overlay->wantsTextInput());
  EXPECT_TRUE(overlay->insertText("Bo"));
  // This letter is two bytes in UTF-8, so the delete below must take off a whole character:
  // removing one byte would leave a broken string instead of "Bo".
  EXPECT_TRUE(overlay->insertText("é"));
  EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "Boé");
  EXPECT_TRUE(overlay->deleteBackward());
  EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "Bo");
  EXPECT_EQ(overlay->textFieldLabel()->getString(), "Bo");

  showAlert({});  // queued behind: typing still goes to the one on show
  EXPECT_TRUE(overlay->insertText("b"));
  EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "Bob");
}

TEST_F(AlertOverlayTest, DrawnOverTheSceneOnlyWhileAnAlertShows) {
  NullRenderDevice device;
  director().drawScene(device);
  // The scene is empty and the overlay hidden, so nothing at all is drawn. That zero makes the
  // later count the alert's own.
  EXPECT_EQ(device.drawCalls(), 0u);
  showAlert({"Buy"});
  director().drawScene(device);
  EXPECT_GE(device.drawCalls(), 4u);  // back, panel, two buttons (and the labels)
  ASSERT_FALSE(director().getOverlays().empty());
  EXPECT_EQ(director().getOverlays().back(), overlay);
}

}  // namespace
