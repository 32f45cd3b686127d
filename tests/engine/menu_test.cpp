/*
 * Sends touches through the shared dispatcher to menus on a running scene and checks which items
 * are hit, what they show and when their callbacks fire. The fixture starts the scene first, so a
 * menu added to it enters at once and registers for touches. Most tests put one button at the
 * middle of the 1024x768 screen, press it there, perhaps move, release, and then read the fired
 * counter and the item's state. The last tests cover toggles, image items, alignment and
 * registration.
 */
#include <gtest/gtest.h>

#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

// A node with a size and nothing to draw is enough here, since an item takes its touch area from
// its image's size.
NodePtr box(float w, float h) {
  auto n = Node::create();
  n->setContentSize({w, h});
  return n;
}

class MenuTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = Scene::create();
    director().runWithScene(scene);
  }
  // An item of 100x50 centred on the screen (512, 384) in a menu on the scene.
  std::shared_ptr<MenuItemSprite> addButton(std::shared_ptr<Menu>* menuOut = nullptr) {
    // The images are normal, selected and disabled, in that order. Around (512, 384) the button
    // covers x from 462 to 562 and y from 359 to 409, which the touch positions in the tests rely
    // on.
    auto item = MenuItemSprite::create(box(100, 50), box(100, 50), box(100, 50), [this](MenuItem*) { ++fired; });
    auto menu = Menu::create({item});
    scene->addChild(menu);
    if (menuOut) *menuOut = menu;
    return item;
  }
  static void touch(TouchPhase phase, float x, float y) {
    TouchDispatcher::sharedDispatcher().handleTouches(phase, {{1, x, y, 1}});
  }
  void down(float x, float y) { touch(TouchPhase::Began, x, y); }
  void move(float x, float y) { touch(TouchPhase::Moved, x, y); }
  void up(float x, float y) { touch(TouchPhase::Ended, x, y); }

  NodePtr scene;
  int fired = 0;
};

// Counts the touches that reach the scene's own layer below the menus.
struct Below : Layer {
  int began = 0;
  Below() { setIsTouchEnabled(true); }
  void touchesBegan(const std::vector<Touch*>&) override { ++began; }
};

TEST_F(MenuTest, PressAndReleaseOnTheItemActivatesItAndSwallowsTheTouch) {
  auto below = std::make_shared<Below>();
  scene->addChild(below);
  auto item = addButton();
  down(512, 384);
  EXPECT_TRUE(item->isSelected());
  EXPECT_TRUE(item->getSelectedImage()->getVisible());
  EXPECT_FALSE(item->getNormalImage()->getVisible());
  up(512, 384);
  EXPECT_FALSE(item->isSelected());
  EXPECT_EQ(fired, 1);
  // The menu claimed the touch, so the layer never saw it begin. The press at (100, 100) misses
  // the item and does reach the layer.
  EXPECT_EQ(below->began, 0);

  down(100, 100);  // off the item: not claimed, goes on
  up(100, 100);
  EXPECT_EQ(below->began, 1);
  EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, SlidingOffAndBackDecidesWhetherReleaseFires) {
  struct Case {
    const char* name;
    std::vector<Vec2> moves;
    int fired;
  };
  // x=700 lies beyond the right edge at 562, while (520, 380), (470, 370) and (555, 400) are all
  // on the button. Where the finger is on release decides, not whether it ever left.
  const Case cases[] = {
      {"slide off, release outside", {{700, 384}}, 0},
      {"slide off and back on", {{700, 384}, {520, 380}}, 1},
      {"moves within", {{470, 370}, {555, 400}}, 1},
  };
  auto item = addButton();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one button, so the counter starts again for each of them.
    fired = 0;
    down(512, 384);
    for (auto m : c.moves) move(m.x, m.y);
    Vec2 last = c.moves.back();
    up(last.x, last.y);
    EXPECT_EQ(fired, c.fired);
    EXPECT_FALSE(item->isSelected());
  }
}

TEST_F(MenuTest, CancelledTouchUnselectsWithoutFiring) {
  std::shared_ptr<Menu> menu;
  auto item = addButton(&menu);
  down(512, 384);
  // The press puts the menu into tracking; the cancel has to bring it back to waiting, since no
  // release will follow for this touch.
  EXPECT_EQ(menu->getState(), MenuState::TrackingTouch);
  TouchDispatcher::sharedDispatcher().handleTouches(engine::TouchPhase::Cancelled, {{1, 512, 384, 1}});
  EXPECT_FALSE(item->isSelected());
  EXPECT_EQ(menu->getState(), MenuState::Waiting);
  EXPECT_EQ(fired, 0);
}

TEST_F(MenuTest, OnlyVisibleEnabledItemsOfAVisibleMenuAreHit) {
  std::shared_ptr<Menu> menu;
  auto item = addButton(&menu);
  struct Case {
    const char* name;
    std::function<void()> set;
    int fired;
  };
  const Case cases[] = {
      {"hidden item", [&] { item->setVisible(false); }, 0},
      {"disabled item", [&] { item->setIsEnabled(false); }, 0},
      {"hidden menu", [&] { menu->setVisible(false); }, 0},
      {"disabled menu", [&] { menu->setEnabled(false); }, 0},
      {"hidden parent still hits", [&] { scene->setVisible(false); }, 1},
      {"touch handling off", [&] { menu->setIsTouchEnabled(false); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fired = 0;
    c.set();
    down(512, 384);
    up(512, 384);
    EXPECT_EQ(fired, c.fired);
    // Everything is switched back on after each case, so that the next one tests its own setting
    // alone.
    item->setVisible(true);
    item->setIsEnabled(true);
    menu->setVisible(true);
    menu->setEnabled(true);
    menu->setIsTouchEnabled(true);
    scene->setVisible(true);
  }
  item->setIsEnabled(false);
  EXPECT_TRUE(item->getDisabledImage()->getVisible());
  EXPECT_FALSE(item->getNormalImage()->getVisible());
}

TEST_F(MenuTest, ActionThatRemovesTheMenusLayerIsSafe) {
  auto layer = Layer::create();
  scene->addChild(layer);
  std::weak_ptr<Menu> weakMenu;
  {
    // The lambda takes the layer by reference, so its reset clears the test's own pointer. With
    // the block below also closed, nothing outside the engine holds the menu, and it can go as
    // soon as the touch has been handled.
    auto item = MenuItemSprite::create(box(100, 50), nullptr, [&layer](MenuItem* sender) {
      layer->removeFromParentAndCleanup(true);
      layer.reset();
      sender->setVisible(false);  // the item and its menu are still alive here (ASan)
    });
    auto menu = Menu::create({item});
    weakMenu = menu;
    layer->addChild(menu);
  }
  down(512, 384);
  up(512, 384);
  EXPECT_TRUE(weakMenu.expired());
  // A second press at the same spot shows that the dispatcher kept no handler for the menu that
  // has gone.
  down(512, 384);
  up(512, 384);
}

TEST_F(MenuTest, ToggleSwitchesOnActivationBeforeCallingBack) {
  std::vector<int> seen;
  auto on = MenuItemSprite::create(box(80, 40), nullptr);
  auto off = MenuItemSprite::create(box(60, 30), nullptr);
  auto toggle = MenuItemToggle::create({on, off}, [&seen](MenuItem* sender) {
    seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
  });
  scene->addChild(Menu::create({toggle}));
  EXPECT_EQ(toggle->getSelectedIndex(), 0);
  EXPECT_EQ(toggle->getContentSize(), (Size{80, 40}));
  for (int i = 0; i < 3; ++i) {
    down(512, 384);
    up(512, 384);
  }
  // The index moves on before the callback and wraps after two items, so three presses report 1,
  // 0, 1.
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(toggle->getContentSize(), (Size{60, 30}));
  // Only the item being shown is a child of the toggle; the other has no parent until its turn,
  // and the toggle's size follows the shown one.
  EXPECT_EQ(off->getParent(), toggle.get());
  EXPECT_EQ(on->getParent(), nullptr);

  toggle->setSelectedIndex(0);
  EXPECT_EQ(toggle->selectedItem(), on);
  toggle->setSelectedIndex(5);  // refused, logged
  EXPECT_EQ(toggle->getSelectedIndex(), 0);
}

TEST_F(MenuTest, ImageItemMakesSpritesFromFilesAndTakesTheNormalImagesSize) {
  // Files that do not exist still give sprites rather than null, so the item stays usable and
  // takes its size from whatever the normal sprite has.
  auto item = MenuItemImage::create("no-such-normal.png", "no-such-selected.png", "", [](MenuItem*) {});
  ASSERT_TRUE(item->getNormalImage());
  ASSERT_TRUE(item->getSelectedImage());
  EXPECT_EQ(item->getDisabledImage(), nullptr);
  EXPECT_EQ(item->getContentSize(), item->getNormalImage()->getContentSize());
  item->selected();
  EXPECT_TRUE(item->getSelectedImage()->getVisible());
  item->setIsEnabled(false);  // no disabled image: the normal one shows
  EXPECT_TRUE(item->getNormalImage()->getVisible());
  EXPECT_FALSE(item->getSelectedImage()->getVisible());
}

TEST_F(MenuTest, AlignmentCentresItemsWithPadding) {
  auto a = MenuItemSprite::create(box(100, 40), nullptr);
  auto b = MenuItemSprite::create(box(50, 20), nullptr);
  auto menu = Menu::create({a, b});
  // 40 + 10 + 20 makes 70. The first item's centre is 35 - 20 = 15; the second runs from -15 to
  // -35, with its centre at -25.
  menu->alignItemsVertically(10);  // 70 high: a from 35 down to -5, b below
  EXPECT_EQ(a->getPosition(), (Vec2{0, 15}));
  EXPECT_EQ(b->getPosition(), (Vec2{0, -25}));
  // 100 + 10 + 50 makes 160, starting at -80: the first centre is -30, and the second item runs
  // from 30 to 80 with its centre at 55. Both y values go back to 0.
  menu->alignItemsHorizontally(10);  // 160 wide
  EXPECT_EQ(a->getPosition(), (Vec2{-30, 0}));
  EXPECT_EQ(b->getPosition(), (Vec2{55, 0}));
}

TEST_F(MenuTest, MenuIsATargetedHandlerAtMenuPriorityOnlyWhileRunning) {
  auto menu = Menu::create();
  EXPECT_FALSE(TouchDispatcher::sharedDispatcher().hasDelegate(menu.get()));
  scene->addChild(menu);
  EXPECT_TRUE(TouchDispatcher::sharedDispatcher().hasDelegate(menu.get()));
  // Registered before a layer of priority 0 that registered earlier.
  struct Claims : Layer {
    int began = 0;
    Claims() { setIsTouchEnabled(true); }
    void registerWithTouchDispatcher() override {
      TouchDispatcher::sharedDispatcher().addTargetedDelegate(this, 0, true);
    }
    // The result is always true, so this layer would claim any touch offered to it. A count of
    // zero therefore means that the menu was asked first and kept the touch.
    bool touchBegan(Touch&) override { return ++began > 0; }
  };
  auto layer = std::make_shared<Claims>();
  scene->addChild(layer);
  auto item = MenuItemSprite::create(box(100, 50), nullptr, [this](MenuItem*) { ++fired; });
  menu->addChild(item);
  down(512, 384);
  up(512, 384);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(layer->began, 0);
  menu->removeFromParentAndCleanup(true);
  // The local pointer still keeps the menu alive, so it is leaving the scene, not destruction,
  // that takes it off the dispatcher.
  EXPECT_FALSE(TouchDispatcher::sharedDispatcher().hasDelegate(menu.get()));
}

}  // namespace
