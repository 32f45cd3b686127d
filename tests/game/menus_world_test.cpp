// World selection: unlocking with coins, stepping through the worlds, the
// tap on the preview, and never showing or storing a world outside 1..6.
#include <nlohmann/json.hpp>

#include "engine/LabelTTF.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
#include "menus/TitleLayer.h"
#include "menus_fixture.h"

namespace {

constexpr engine::Vec2 kButton{512, 58};  // play and unlock share the spot
constexpr engine::Vec2 kPreview{512, 384};
constexpr engine::Vec2 kLeft{147, 384}, kRight{880, 384};

class MenusWorldTest : public MenusFixture {
 public:
  // World selection showing the stored current world `world`.
  StageLayer* worldsAt(int world) {
    AppSettings::setStage(world);
    StageLayer::getCurStage();
    show(StageLayer::node());
    platform::MainQueue::drain();
    return shownAs<StageLayer>();
  }
};

TEST_F(MenusWorldTest, UnlockingAWorld) {
  struct Case {
    const char* name;
    int world;
    bool lockedBefore;
    int wallet;
    engine::Vec2 tapAt;
    bool lockedAfter;
    int walletAfter;
    int storedWorldAfter;  // 0: the current world as it was
  };
  const Case cases[] = {
      {"exactly the cost", 2, true, 1500, kButton, false, 0, 2},
      {"one coin short", 2, true, 1499, kButton, true, 1499, 0},
      {"the dearest world", 6, true, 10000, kButton, false, 0, 6},
      {"a tap on the locked preview", 3, true, 4000, kPreview, false, 0, 3},
      {"already open: the spot plays (and stores it after the loading delay)", 2, false, 5000, kButton, false, 5000, 0},
      {"locked but free: no button, the preview unlocks", 1, true, 10, kPreview, false, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    launch();
    AppSettings::setLockForStage(c.world, c.lockedBefore);
    AppSettings::setMyQC(c.wallet);
    StageLayer* s = worldsAt(c.world);
    ASSERT_TRUE(s);
    const int cost = AppSettings::getQuimblGoldForStage(c.world);
    EXPECT_EQ(s->sprLock->getVisible(), c.lockedBefore);
    EXPECT_EQ(s->unlockMenu->getVisible(), c.lockedBefore && cost > 0);
    EXPECT_EQ(s->labelUnlockByGold->getString(), cost ? std::to_string(cost) : "");
    // Another current world on record, so that only the unlock can store this one.
    const int otherWorld = c.world % 6 + 1;
    AppSettings::setStage(otherWorld);

    tap(c.tapAt);
    EXPECT_EQ(AppSettings::getLockForStage(c.world), c.lockedAfter);
    EXPECT_EQ(AppSettings::getMyQC(), c.walletAfter);
    EXPECT_EQ(AppSettings::getStage(), c.storedWorldAfter ? c.storedWorldAfter : otherWorld);
    // The screen shows the new state at once.
    EXPECT_EQ(s->sprLock->getVisible(), c.lockedAfter);
    EXPECT_EQ(s->playMenu->getVisible(), !c.lockedAfter);
    EXPECT_EQ(s->labelMyQC->getString(), std::to_string(c.walletAfter));
    const bool bought = c.lockedBefore && !c.lockedAfter;
    EXPECT_EQ(countOf(events(), "Unlocked world " + std::to_string(c.world)), bought ? 1 : 0);
    // Only an open world on its play spot starts the way to level selection.
    EXPECT_EQ(s->isLeaving(), !c.lockedBefore);
  }
}

TEST_F(MenusWorldTest, ArrowsWrapAroundAndStoreNothing) {
  launch();
  StageLayer* s = worldsAt(1);
  engine::Sprite* oldPreview = s->sprViewLevel;
  tap(kLeft);
  EXPECT_EQ(StageLayer::stage(), 6);
  // Lock, buttons and cost change at the tap, while the old preview slides.
  EXPECT_TRUE(s->sprLock->getVisible());
  EXPECT_TRUE(s->unlockMenu->getVisible());
  EXPECT_FALSE(s->playMenu->getVisible());
  EXPECT_EQ(s->labelUnlockByGold->getString(), "10000");
  EXPECT_EQ(s->sprViewLevel, oldPreview);
  tick(9);
  ASSERT_NE(s->sprViewLevel, oldPreview);
  EXPECT_EQ(pictureOf(s->sprViewLevel), "worldUnder-iPad.png");
  EXPECT_EQ(s->sprViewLevel->getPosition(), (engine::Vec2{512, 384}));

  tap(kRight);
  tick(9);
  EXPECT_EQ(StageLayer::stage(), 1);
  EXPECT_EQ(pictureOf(s->sprViewLevel), "worldSnow-iPad.png");
  EXPECT_FALSE(s->sprLock->getVisible());
  EXPECT_EQ(AppSettings::getStage(), 1);

  // Right twice, back to the title, play again: the stored world shows, not world 3.
  tap(kRight);
  tap(kRight);
  EXPECT_EQ(StageLayer::stage(), 3);
  tap({92, 694});
  settle();
  ASSERT_EQ(shownName(), "TitleLayer");
  tap({512, 378});
  settle();
  ASSERT_EQ(shownName(), "StageLayer");
  EXPECT_EQ(StageLayer::stage(), 1);
}

TEST_F(MenusWorldTest, NoWorldOutsideOneToSix) {
  struct Case {
    const char* name;
    int stored;
    bool throughTitle;  // else reached with no world chosen (after a tournament run)
    int shown;
  };
  const Case cases[] = {
      {"stored world 0", 0, true, 1},
      {"stored world 9", 9, true, 6},
      {"stored world -3", -3, true, 1},
      {"no world chosen yet", 4, false, 4},
      {"no world chosen, stored 0", 0, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    launch();
    AppSettings::setStage(c.stored);
    if (c.throughTitle) {
      tap({512, 378});
      settle();
    } else {
      show(StageLayer::node());
      platform::MainQueue::drain();
    }
    auto* s = shownAs<StageLayer>();
    ASSERT_TRUE(s);
    EXPECT_EQ(StageLayer::stage(), c.shown);
    AppSettings::setLockForStage(c.shown, false);
    s->setPropertyOfSprites();
    tap(kButton);
    settle();
    auto* level = shownAs<LevelLayer>();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->shownStage(), c.shown);
    EXPECT_EQ(AppSettings::getStage(), c.shown);
  }
  // Level selection reached with no world set shows the stored one, and its
  // back button leads to a world selection of a real world too.
  TearDown();
  SetUp();
  launch();
  AppSettings::setStage(5);
  show(LevelLayer::node());
  ASSERT_TRUE(shownAs<LevelLayer>());
  EXPECT_EQ(shownAs<LevelLayer>()->shownStage(), 5);
  tap({92, 694});
  settle();
  ASSERT_TRUE(shownAs<StageLayer>());
  EXPECT_TRUE(StageLayer::stage() >= 1 && StageLayer::stage() <= 6);
}

TEST_F(MenusWorldTest, ThePreviewSpotOnThePhone) {
  struct Case {
    float x, viewY;
    int tapCount;
    bool acts;
  };
  const Case cases[] = {
      {155, 100, 1, true}, {322.5f, 100, 1, true}, {323, 100, 1, false}, {154, 100, 1, false},
      {200, 60, 1, true},  {200, 235, 1, false},   {200, 234, 1, true},  {200, 100, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.viewY << " taps " << c.tapCount);
    TearDown();
    SetUp();
    platform::Device::current().setProfile(platform::DeviceProfile::IPhone);
    launch();
    StageLayer* s = worldsAt(1);
    tap({c.x, 320 - c.viewY}, c.tapCount);
    EXPECT_EQ(s->isLeaving(), c.acts);
  }
}

}  // namespace
