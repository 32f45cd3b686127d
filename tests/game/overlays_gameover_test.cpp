#include <memory>
#include <string>

#include "engine/LabelTTF.h"
#include "kit/AppSettings.h"
#include "kit/SoundManager.h"
#include "overlays_fixture.h"
#include "platform/AlertCenter.h"
#include "platform/AlertView.h"
#include "play/GameOverLayer.h"
#include "services/ServiceSheet.h"

namespace {

// Stands in for the store invitation: one button that closes it through the
// most recent game-over overlay, and then still looks at itself, as a real
// screen's handler would.
class InvitationStandIn : public engine::Layer {
 public:
  InvitationStandIn() {
    auto b = GrowButton::buttonWithSprite("btTryAgain_on-iPad.png", "btTryAgain_off-iPad.png",
                                          [this](engine::MenuItem*) { close(); });
    b->setPosition(512, 600);
    closeButton = b.get();
    addChild(b);
  }
  void close() {
    // The removal makes the overlay give up its hold on this layer, yet the next line still writes
    // a member, so the layer has to outlive its own button's handler.
    if (auto* over = GameOverLayer::instance()) over->removeNewDesignLayer();
    ++closes;
  }
  GrowButton* closeButton = nullptr;
  int closes = 0;
};

class GameOverOverlayTest : public OverlaysFixture {
 public:
  void SetUp() override {
    // The base set-up comes first: it launches the game and puts the host on show, and the
    // navigator is used right after it.
    OverlaysFixture::SetUp();
    // No store invitation unless a test gives one.
    navigator->invitation = [](const Navigator::InvitationClose&) { return engine::NodePtr(); };
  }

  // A game-over overlay set up as the play layer does it.
  std::shared_ptr<GameOverLayer> make(int world, int level, bool multiplayer, int score = 0) {
    auto overlay = GameOverLayer::node();
    overlay->setIsMultiplayer(multiplayer);
    overlay->setTarget([this](GameOverLayer* o) {
      ++handBacks;
      handedNextLevel = o->nextLevel();
    });
    // Level goes before world here, the reverse of make()'s own parameters: make(3, 5, false)
    // passes 60, 10, 5, 3. These setters must run before the overlay is added, because its entry
    // reads them then.
    overlay->setRankingValue(60, 10, level, world);
    overlay->setPlayingTime(30);
    overlay->setScore(score);
    return overlay;
  }

  bool allButtonsVisible(GameOverLayer& o) {
    return o.btnStore->getVisible() && o.btnLevelMenu->getVisible() && o.btnTryAgain->getVisible() &&
           o.btnFacebook->getVisible() && o.btnGameCenter->getVisible();
  }
  // Not the negation of allButtonsVisible(): with one button left showing, that one is false and
  // this one true, so a half-hidden row fails both checks.
  bool anyButtonVisible(GameOverLayer& o) {
    return o.btnStore->getVisible() || o.btnLevelMenu->getVisible() || o.btnTryAgain->getVisible() ||
           o.btnFacebook->getVisible() || o.btnGameCenter->getVisible();
  }

  int handBacks = 0;
  // Starts as true so that a false seen after Try Again can only have come from the callback.
  bool handedNextLevel = true;
};

TEST_F(GameOverOverlayTest, HowToPlayReminderOnlyOnTheFirstTwoLevelsOfANormalRun) {
  AppSettings::setStateNewState(true);
  struct Case {
    int world, level;
    bool multiplayer, reminded;
  };
  // The cases leave the reminded range one condition at a time: level 3, then world 2, then a
  // tournament run on world 1 level 1.
  const Case cases[] = {
      {1, 1, false, true}, {1, 2, false, true}, {1, 3, false, false}, {2, 1, false, false}, {1, 1, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("world " + std::to_string(c.world) + " level " + std::to_string(c.level) +
                 (c.multiplayer ? " tournament" : ""));
    // Drops any alert of the previous case, so that a visible one belongs to the overlay added
    // next.
    platform::AlertCenter::shared().reset();
    addOverlay(make(c.world, c.level, c.multiplayer));
    auto alert = platform::AlertCenter::shared().visibleAlert();
    ASSERT_EQ(alert != nullptr, c.reminded);
    if (alert) {
      EXPECT_EQ(alert->title(), "Don't forget");
      EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"OK"});
      EXPECT_TRUE(platform::AlertCenter::shared().pressButton(0));
    }
    host->removeAllChildrenWithCleanup(true);
  }
}

TEST_F(GameOverOverlayTest, ShowsTheScoreWithSpacesAroundTheColon) {
  auto* overlay = addOverlay(make(3, 5, false, 4321));
  EXPECT_EQ(overlay->labelScore->getString(), "SCORE : 4321");
}

TEST_F(GameOverOverlayTest, AcceptedInvitationLeavesButtonsAndBanner) {
  // With the flag stored as true the overlay keeps no invitation, even though the navigator is
  // ready to make one.
  AppSettings::setStateNewState(true);
  navigator->invitation = [](const Navigator::InvitationClose&) { return std::make_shared<InvitationStandIn>(); };
  auto* overlay = addOverlay(make(3, 5, false));
  EXPECT_EQ(overlay->designLayer, nullptr);
  EXPECT_TRUE(allButtonsVisible(*overlay));
  EXPECT_NE(root().gameOverAdView(), nullptr);
}

TEST_F(GameOverOverlayTest, InvitationHidesButtonsAndBannerAndItsCloseBringsButtonsBack) {
  std::shared_ptr<InvitationStandIn> invitation;
  navigator->invitation = [&](const Navigator::InvitationClose&) {
    invitation = std::make_shared<InvitationStandIn>();
    return invitation;
  };
  auto* overlay = addOverlay(make(3, 5, false));  // "NewState" never stored
  ASSERT_NE(overlay->designLayer, nullptr);
  EXPECT_EQ(overlay->designLayer, invitation.get());
  // The invitation comes in at 0.7 of its size and has grown to full size by the end of the 12
  // ticks below.
  EXPECT_FLOAT_EQ(invitation->getScale(), 0.7f);
  EXPECT_EQ(invitation->getZOrder(), 100);
  EXPECT_FALSE(anyButtonVisible(*overlay));
  EXPECT_EQ(root().gameOverAdView(), nullptr);
  tick(12);
  EXPECT_FLOAT_EQ(invitation->getScale(), 1.0f);

  // Hidden buttons take no touch meanwhile.
  press(overlay->btnTryAgain);
  EXPECT_EQ(handBacks, 0);

  // The invitation closes itself from its own button; only the overlay holds it.
  std::weak_ptr<InvitationStandIn> weak = invitation;
  // Fetched before the test lets go of its own pointer, since the invitation can no longer be
  // reached through it afterwards.
  GrowButton* close = invitation->closeButton;
  invitation.reset();
  press(close);
  // The queue is drained before the expiry check, so a release put off until after the button's
  // handler counts too.
  platform::MainQueue::drain();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(overlay->designLayer, nullptr);
  EXPECT_TRUE(allButtonsVisible(*overlay));
  EXPECT_EQ(root().gameOverAdView(), nullptr);  // the banner does not come back
}

TEST_F(GameOverOverlayTest, TryAgainHandsBackNoNextLevelAndGoes) {
  AppSettings::setStateNewState(true);
  // The local pointer keeps the overlay alive after it has left the host, so its parent and its
  // schedule can still be asked for.
  auto overlay = make(3, 5, false);
  addOverlay(overlay);
  press(overlay->btnTryAgain);
  EXPECT_EQ(handBacks, 1);
  EXPECT_FALSE(handedNextLevel);
  EXPECT_EQ(overlay->getParent(), nullptr);
  EXPECT_EQ(root().gameOverAdView(), nullptr);
  EXPECT_FALSE(overlay->isScheduled(PlayOverlay::kCountUpKey));
}

TEST_F(GameOverOverlayTest, TryAgainThatFreesTheOverlayIsSafe) {
  AppSettings::setStateNewState(true);
  GrowButton* again = nullptr;
  {
    auto overlay = make(3, 5, false);
    // Replaces the hand-back that make() installed, so handedNextLevel is not touched in this
    // test.
    overlay->setTarget([this](GameOverLayer* o) {
      ++handBacks;
      host->removeChild(o, true);  // the play layer drops it before the overlay does
    });
    // Only the raw button leaves this block. When the local pointer goes, the host is the
    // overlay's sole owner as far as the test goes, and the removal in the callback drops that
    // hold in the middle of the press.
    again = addOverlay(overlay)->btnTryAgain;
  }
  press(again);
  tick(3);
  EXPECT_EQ(handBacks, 1);
  EXPECT_TRUE(host->getChildren().empty());
  // A null instance shows that the overlay was really destroyed and not just taken off the host.
  EXPECT_EQ(GameOverLayer::instance(), nullptr);
}

TEST_F(GameOverOverlayTest, LevelMenuEndsTheTournamentRunAndLeaves) {
  AppSettings::setStateNewState(true);
  delegate->isInMultiplayer = true;
  auto overlay = make(1, 1, true);
  addOverlay(overlay);
  SoundManager::sharedSoundManager().playBackgroundMusic(1);  // the run's music
  press(overlay->btnLevelMenu);
  // Read before settle(), so the change from track 1 to 3 belongs to the tap itself and not to the
  // arrival of the next screen.
  EXPECT_EQ(SoundManager::sharedSoundManager().currentTrack(), 3);
  EXPECT_EQ(handBacks, 0);
  EXPECT_EQ(callsOf("tournament", "reportForfeit"), 1);
  EXPECT_FALSE(delegate->isInMultiplayer);
  settle();
  EXPECT_EQ(shownName(), "LevelLayer");
  // The test still holds the overlay, which makes it possible to ask whether the scene change
  // stopped it.
  EXPECT_FALSE(overlay->isRunning());
  EXPECT_EQ(root().gameOverAdView(), nullptr);
}

TEST_F(GameOverOverlayTest, StoreLeavesTheRunWithoutAForfeit) {
  AppSettings::setStateNewState(true);
  delegate->isInMultiplayer = true;
  auto overlay = make(1, 1, true);
  addOverlay(overlay);
  SoundManager::sharedSoundManager().playBackgroundMusic(1);
  press(overlay->btnStore);
  // Unlike the level menu, which reports one forfeit, the store reports none, though both clear
  // the multiplayer flag.
  EXPECT_EQ(callsOf("tournament", "reportForfeit"), 0);
  EXPECT_FALSE(delegate->isInMultiplayer);
  settle();
  EXPECT_EQ(shownName(), "StoreLayer");
  EXPECT_EQ(SoundManager::sharedSoundManager().currentTrack(), 3);
}

TEST_F(GameOverOverlayTest, ShareAndGameCenterReachTheApplication) {
  AppSettings::setStateNewState(true);
  auto overlay = make(3, 5, false, 777);
  addOverlay(overlay);
  press(overlay->btnFacebook);
  // The overlay logs it, and so does the application's post.
  EXPECT_EQ(countOf(events(), "postToFacebook"), 2);
  // Facebook's own screen says it cannot be reached; a tap closes it.
  ASSERT_EQ(services::ServiceSheet::shown().size(), 1u);
  tap({10, 10});
  EXPECT_TRUE(services::ServiceSheet::shown().empty());
  press(overlay->btnGameCenter);
  ASSERT_FALSE(delegate->presentedViews().empty());
  // Searching backwards from position 0 can only match at the start, so this checks for the prefix
  // and leaves the rest of the name open.
  EXPECT_EQ(delegate->presentedViews().back().rfind("leaderboard", 0), 0u);
  EXPECT_NE(overlay->getParent(), nullptr);
}

TEST_F(GameOverOverlayTest, InstanceIsTheNewestLiveOverlay) {
  auto first = GameOverLayer::node();
  EXPECT_EQ(GameOverLayer::instance(), first.get());
  auto second = GameOverLayer::node();
  EXPECT_EQ(GameOverLayer::instance(), second.get());
  // The older overlay is still alive here, but the instance becomes null and does not fall back to
  // it.
  second.reset();
  EXPECT_EQ(GameOverLayer::instance(), nullptr);
}

}  // namespace
