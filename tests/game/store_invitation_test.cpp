// The store invitation over the game-over overlay: yes stores the answer
// and opens the store, close goes back to the overlay and stores nothing.
#include "engine/Layer.h"
#include "menus/NewDesignLayer.h"
#include "play/GameOverLayer.h"
#include "store_fixture.h"

namespace {

class StoreInvitationTest : public StoreFixture {
 public:
  void SetUp() override {
    StoreFixture::SetUp();
    host = engine::Layer::create();
    show(host);
  }

  // A game-over overlay over a stand-in play layer, as the play layer adds it.
  GameOverLayer* gameOver() {
    auto overlay = GameOverLayer::node();
    overlay->setRankingValue(60, 10, 5, 3);
    host->addChild(overlay, 2);
    platform::MainQueue::drain();
    return overlay.get();
  }
  NewDesignLayer* invitationOf(GameOverLayer* over) { return dynamic_cast<NewDesignLayer*>(over->designLayer); }
  static bool buttonsVisible(GameOverLayer& o) {
    return o.btnStore->getVisible() && o.btnLevelMenu->getVisible() && o.btnTryAgain->getVisible() &&
           o.btnFacebook->getVisible() && o.btnGameCenter->getVisible();
  }

  std::shared_ptr<engine::Layer> host;
};

TEST_F(StoreInvitationTest, YesStoresTheAnswerAndOpensTheStore) {
  GameOverLayer* over = gameOver();
  NewDesignLayer* invitation = invitationOf(over);
  ASSERT_NE(invitation, nullptr);
  EXPECT_EQ(pictureOf(invitation->overSprite), "newBg-iPad.png");
  tick(12);  // grown to full size

  press(invitation->btnYes);
  EXPECT_TRUE(AppSettings::getStateNewState());
  EXPECT_EQ(countOf(events(), "storePressed"), 1);
  settle();
  ASSERT_EQ(shownName(), "StoreLayer");

  // Stored for good: a later game over (also after a restart) shows no invitation.
  platform::UserDefaults::resetStandard(dataDir + "/userdefaults.sqlite");
  EXPECT_TRUE(AppSettings::getStateNewState());
  show(host);
  GameOverLayer* later = gameOver();
  EXPECT_EQ(later->designLayer, nullptr);
  EXPECT_TRUE(buttonsVisible(*later));

  // The store opened from the invitation closes to level selection.
  show(StoreLayer::node());
  tick();
  press(shownAs<StoreLayer>()->btnTabExit);
  settle();
  EXPECT_EQ(shownName(), "LevelLayer");
}

TEST_F(StoreInvitationTest, CloseGoesBackToTheOverlayAndItComesAgain) {
  GameOverLayer* over = gameOver();
  NewDesignLayer* invitation = invitationOf(over);
  ASSERT_NE(invitation, nullptr);
  EXPECT_FALSE(buttonsVisible(*over));
  tick(12);

  std::weak_ptr<engine::Node> weak = invitation->sharedFromThis();
  press(invitation->btnClose);
  platform::MainQueue::drain();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(over->designLayer, nullptr);
  EXPECT_TRUE(buttonsVisible(*over));
  EXPECT_FALSE(AppSettings::getStateNewState());
  EXPECT_EQ(shownName(), "Layer");  // still the run

  host->removeAllChildrenWithCleanup(true);
  EXPECT_NE(invitationOf(gameOver()), nullptr);
}

TEST_F(StoreInvitationTest, CloseOfAnInvitationNoOverlayShowsRemovesItAlone) {
  auto invitation = NewDesignLayer::node();
  host->addChild(invitation, 5);
  GameOverLayer* over = gameOver();  // the newest overlay shows an invitation of its own
  ASSERT_NE(invitationOf(over), nullptr);
  invitation->actionBack(nullptr);
  EXPECT_EQ(invitation->getParent(), nullptr);
  EXPECT_NE(invitationOf(over), nullptr);
  EXPECT_FALSE(buttonsVisible(*over));
}

}  // namespace
