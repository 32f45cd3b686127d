/*
 * Plays out what follows a completed level: make() fills an overlay with the figures of a run, and
 * adding it to the host runs its entry, which grades the run, shows the stars, stores the grade
 * and may offer a prize. Whatever the entry reads must therefore be set before addOverlay(). The
 * buttons then lead off in two ways: the next level hands back to the play layer through the
 * target, while the level menu and the store change the screen without calling it. The last tests
 * tick the director to follow the count-up, which starts late and must end with the overlay.
 */
#include <memory>
#include <string>

#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "kit/AppSettings.h"
#include "kit/SoundManager.h"
#include "overlays_fixture.h"
#include "play/GameCompleteLayer.h"

namespace {

class GameCompleteOverlayTest : public OverlaysFixture {
 public:
  // A level-complete overlay set up as the play layer does it.
  std::shared_ptr<GameCompleteLayer> make(int coins, int seconds, int score = 1000, int world = 2, int level = 7) {
    auto overlay = GameCompleteLayer::node();
    overlay->setSuccessed(true);
    overlay->setTarget([this](GameCompleteLayer* o) {
      ++handBacks;
      handedNextLevel = o->nextLevel();
    });
    // The level comes before the world here and in getRankingForLevel(), whereas
    // setRankingForLevel() takes the grade first, then level and world. All of them are ints, so a
    // swap would compile unnoticed.
    overlay->setRankingValue(60, 10, level, world);
    overlay->setPlayingTime(seconds);
    overlay->setGold(coins);
    overlay->setScore(score);
    return overlay;
  }

  // Which stars show, as "on"/"off"/"-" for star 1, 2 and 3.
  static std::string stars(const GameCompleteLayer& o) {
    // Both sprites of a star are looked at, so a star showing on and off at once comes out as
    // "both" and matches no expected string.
    const engine::Sprite* on[3] = {o._star1OnSprite, o._star2OnSprite, o._star3OnSprite};
    const engine::Sprite* off[3] = {o._star1OffSprite, o._star2OffSprite, o._star3OffSprite};
    std::string s;
    for (int i = 0; i < 3; ++i) {
      if (i) s += ' ';
      if (on[i]->getVisible() && off[i]->getVisible()) s += "both";
      else if (on[i]->getVisible()) s += "on";
      else if (off[i]->getVisible()) s += "off";
      else s += "-";
    }
    return s;
  }

  int handBacks = 0;
  bool handedNextLevel = false;
};

TEST_F(GameCompleteOverlayTest, GradesShowsAndStoresTheRun) {
  struct Case {
    int coins, seconds, grade;
    const char* stars;
  };
  // Grade 1 is the best, and grade g lights 4 - g stars. With 10 coins, 59 seconds still earn
  // grade 1 and 60 seconds only grade 2.
  const Case cases[] = {{10, 59, 1, "on on on"}, {10, 60, 2, "on on off"}, {6, 90, 3, "on off off"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins in " + std::to_string(c.seconds) + " s");
    auto* overlay = addOverlay(make(c.coins, c.seconds));
    EXPECT_EQ(overlay->grade(), c.grade);
    EXPECT_EQ(stars(*overlay), c.stars);
    EXPECT_EQ(AppSettings::getRankingForLevel(7, 2), c.grade);
    EXPECT_EQ(AppSettings::getRankingForLevel(7, 1), 0);  // no other level touched
    // Takes the overlay away before the next case adds its own, as the host would otherwise
    // collect them.
    host->removeAllChildrenWithCleanup(true);
  }
}

TEST_F(GameCompleteOverlayTest, AWorseReplayReplacesTheStoredGrade) {
  // The stored 1 is the best grade, and 5 coins in 60 seconds earn a 3. The latest run counts, not
  // the best one.
  AppSettings::setRankingForLevel(1, 7, 2);
  addOverlay(make(5, 60));
  EXPECT_EQ(AppSettings::getRankingForLevel(7, 2), 3);
}

TEST_F(GameCompleteOverlayTest, WithoutSuccessNoStarsAndNothingStored) {
  // The stored 2 differs from the 1 that 10 coins in 10 seconds would earn, so an unwanted write
  // would show.
  AppSettings::setRankingForLevel(2, 7, 2);
  auto overlay = make(10, 10);
  overlay->setSuccessed(false);
  addOverlay(overlay);
  EXPECT_EQ(stars(*overlay), "- - -");
  EXPECT_EQ(AppSettings::getRankingForLevel(7, 2), 2);
  EXPECT_EQ(callsOf("rewards", "showOffer"), 0);
}

TEST_F(GameCompleteOverlayTest, ShowsTheScoreWithoutSpaces) {
  auto* overlay = addOverlay(make(10, 10, 98765));
  EXPECT_EQ(overlay->labelScore->getString(), "SCORE:98765");
}

TEST_F(GameCompleteOverlayTest, PrizeOfferNeedsAllThreeThresholdsBeaten) {
  // The launch thresholds: score 100000, coins 100, time 100.
  struct Case {
    int score, coins, seconds, offers;
  };
  // The first case beats each threshold by one, with the time below and the others above. Each of
  // the other cases puts one value exactly on its threshold, which is not enough.
  const Case cases[] = {{100001, 101, 99, 1}, {100000, 101, 99, 0}, {100001, 100, 99, 0}, {100001, 101, 100, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + "/" + std::to_string(c.coins) + "/" + std::to_string(c.seconds));
    // Recorded calls add up, so the offer of an earlier case would otherwise be counted again.
    services::ServiceRecorder::shared().clear();
    addOverlay(make(c.coins, c.seconds, c.score));
    EXPECT_EQ(callsOf("rewards", "showOffer"), c.offers);
    host->removeAllChildrenWithCleanup(true);
  }
}

TEST_F(GameCompleteOverlayTest, NextLevelHandsBackYesAndGoes) {
  auto overlay = make(10, 10);
  addOverlay(overlay);
  EXPECT_NE(root().levelCompleteAdView(), nullptr);
  press(overlay->btnNextLevel);
  EXPECT_EQ(handBacks, 1);
  EXPECT_TRUE(handedNextLevel);
  EXPECT_EQ(overlay->getParent(), nullptr);
  EXPECT_EQ(root().levelCompleteAdView(), nullptr);
}

TEST_F(GameCompleteOverlayTest, NextLevelThatFreesTheOverlayIsSafe) {
  GrowButton* next = nullptr;
  {
    auto overlay = make(10, 10);
    // Here the target itself removes the overlay while its button's press is still being handled,
    // and then reads `o`. Something in that press must therefore hold the overlay until the
    // handler returns.
    overlay->setTarget([this](GameCompleteLayer* o) {
      ++handBacks;
      host->removeAllChildrenWithCleanup(true);
      EXPECT_EQ(o->getParent(), nullptr);
    });
    // Only the plain button pointer leaves the block; the local shared pointer ends with it, so
    // that the removal really drops the overlay.
    next = addOverlay(overlay)->btnNextLevel;
  }
  press(next);
  tick(3);
  EXPECT_EQ(handBacks, 1);
  EXPECT_TRUE(host->getChildren().empty());
}

TEST_F(GameCompleteOverlayTest, LevelMenuAndStoreLeaveTheRun) {
  struct Case {
    const char* name;
    // A pointer to member lets the table name a button before the overlay of its case exists.
    GrowButton* GameCompleteLayer::*button;
    int forfeits;
    const char* screen;
  };
  const Case cases[] = {{"level menu", &GameCompleteLayer::btnLevelMenu, 1, "LevelLayer"},
                        {"store", &GameCompleteLayer::btnStore, 0, "StoreLayer"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services::ServiceRecorder::shared().clear();
    // The case before left for another screen, so the host has to be shown again.
    show(host);
    // Set for both buttons: each must clear the flag, but only the level menu also reports a
    // forfeit.
    delegate->isInMultiplayer = true;
    auto overlay = make(10, 10);
    addOverlay(overlay);
    // Started after the overlay's entry, so that the change to track 3 has to come from leaving.
    SoundManager::sharedSoundManager().playBackgroundMusic(1);  // the run's music
    press((*overlay).*c.button);
    EXPECT_EQ(callsOf("tournament", "reportForfeit"), c.forfeits);
    EXPECT_FALSE(delegate->isInMultiplayer);
    settle();
    EXPECT_EQ(shownName(), c.screen);
    // The run's music stopped and the next screen's own plays.
    EXPECT_EQ(SoundManager::sharedSoundManager().currentTrack(), 3);
    EXPECT_EQ(handBacks, 0);
    EXPECT_EQ(root().levelCompleteAdView(), nullptr);
    EXPECT_FALSE(overlay->isScheduled(PlayOverlay::kCountUpKey));
  }
}

// The count-up starts a second after entry and then ticks every 0.05 s
// (3 director ticks): the coins drop by 3 a tick to 0, the counter climbs to
// its total.
TEST_F(GameCompleteOverlayTest, CountUpTicksEveryFiftiethOfASecondAfterOneSecond) {
  auto overlay = make(10, 10);
  overlay->setQc(5);
  addOverlay(overlay);
  // One tick short of the second, at 60 ticks a second.
  tick(59);
  EXPECT_FALSE(overlay->isScheduled(PlayOverlay::kCountUpKey));
  EXPECT_EQ(overlay->gold(), 10);

  const int toFirst = tickUntil([&] { return overlay->gold() < 10; });
  // One tick completes the second and three more make up the first 0.05 s, about 4 in all; the
  // fifth leaves room for rounding.
  EXPECT_LE(toFirst, 5);
  EXPECT_EQ(overlay->gold(), 7);
  EXPECT_EQ(overlay->getCountQC(), 1);
  EXPECT_EQ(tickUntil([&] { return overlay->gold() < 7; }), 3);
  EXPECT_EQ(overlay->gold(), 4);
  EXPECT_EQ(tickUntil([&] { return overlay->gold() == 0; }), 6);  // 4 -> 1 -> 0
  EXPECT_EQ(overlay->getCountQC(), 4);
  // The coins ran out on the fourth step, but the counter has one more to go. The timer serves
  // both and runs until the longer of them is done.
  EXPECT_EQ(tickUntil([&] { return overlay->getCountQC() == 5; }), 3);
  tick(30);
  EXPECT_EQ(overlay->gold(), 0);
  EXPECT_EQ(overlay->getCountQC(), 5);
}

TEST_F(GameCompleteOverlayTest, CountUpIsOneTimerAndStopsWhenTheOverlayLeaves) {
  // No coins and a total of 100 keep the counter climbing through the whole test, so it can't stop
  // just because it has finished.
  auto overlay = make(0, 10);
  overlay->setQc(100);
  addOverlay(overlay);
  tickUntil([&] { return overlay->getCountQC() == 1; });
  // Starting it again must not add a second timer.
  overlay->displayGameOverAnimation();
  tick(30);
  const int counted = overlay->getCountQC();
  EXPECT_GE(counted, 10);  // ten more 0.05 s ticks in half a second, not twenty
  // The counter stood at 1 and 30 ticks hold ten steps, which makes 11, or 10 if starting again
  // delays the next step.
  EXPECT_LE(counted, 11);

  // As no clean-up is asked for, the timer has to be stopped by the overlay's leaving itself.
  host->removeChild(overlay.get(), false);  // gone without clean-up
  EXPECT_FALSE(overlay->isScheduled(PlayOverlay::kCountUpKey));
  tick(30);
  EXPECT_EQ(overlay->getCountQC(), counted);
}

TEST_F(GameCompleteOverlayTest, DelayedStartAfterTheOverlayHasGoneDoesNothing) {
  auto overlay = make(10, 10);
  addOverlay(overlay);
  // Half a second, so the overlay leaves while the start is still pending. The 60 ticks after the
  // removal go past the moment it was due.
  tick(30);
  host->removeChild(overlay.get(), false);
  tick(60);
  EXPECT_FALSE(overlay->isScheduled(PlayOverlay::kCountUpKey));
  EXPECT_EQ(overlay->gold(), 10);

  // Freed before its delay is up: the pending call must find nothing to run.
  auto again = make(10, 10);
  addOverlay(again);
  tick(30);
  std::weak_ptr<GameCompleteLayer> weak = again;
  host->removeChild(again.get(), false);
  // Drops the last owner. The weak pointer then shows that the pending start does not keep the
  // overlay alive.
  again.reset();
  EXPECT_TRUE(weak.expired());
  tick(60);
}

}  // namespace
