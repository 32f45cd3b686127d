// The play scene in a launched game: reached from the title's tournament
// start, reporting to the tournament service, refusing pause, going back on
// the tournament's end; and the score and achievements of a finished run.
#include "menus_fixture.h"

#include <algorithm>

#include "kit/AppSettings.h"
#include "platform/AlertView.h"
#include "platform/Log.h"
#include "play/GameLayer.h"
#include "services/TournamentService.h"

namespace {

// Runs the real GameLayer inside the launched game, driving it by ticks and main-queue drains.
// What it sends out is read back from the ServiceRecorder's call log.
class GameLayerSessionTest : public MenusFixture {
 protected:
  void SetUp() override {
    MenusFixture::SetUp();
    platform::setLogQuiet(true);
    launch();
    navigator->standInPlay = false;  // the real play scene
  }
  void TearDown() override {
    platform::setLogQuiet(false);
    MenusFixture::TearDown();
  }
  // The clock moves first, so each tick already sees the new time. Code that counts ticks and code
  // that reads the clock then agree on how long the run has lasted.
  void tickWithClock(int n) {
    for (int i = 0; i < n; ++i) {
      clock->advance(std::chrono::duration<double>(engine::kTickSeconds));
      tick();
    }
  }
  // Identifiers keep their call order and their duplicates. A report without an identifier comes
  // back as an empty string, so it still upsets a comparison.
  std::vector<std::string> achievements() {
    std::vector<std::string> ids;
    for (const auto& c : services::ServiceRecorder::shared().calls("gameCenter"))
      if (c.call == "reportAchievement") ids.push_back(c.args.value("identifier", ""));
    return ids;
  }
  // The tournament service carries the points under "score", the other services under "value". A
  // missing number becomes -1, which no expected score equals.
  std::vector<int64_t> reportedScores(const char* service) {
    std::vector<int64_t> out;
    for (const auto& c : services::ServiceRecorder::shared().calls(service))
      if (c.call == "reportScore")
        out.push_back(c.args.value(std::string(service) == "tournament" ? "score" : "value", int64_t{-1}));
    return out;
  }
};

TEST_F(GameLayerSessionTest, ATournamentRunFromStartToEnd) {
  AppSettings::setMyQC(3);
  delegate->initTournamentService();
  // The drain delivers what the start has queued and settle lets the scene change finish, so the
  // play scene can be looked up only after both.
  services::TournamentService::shared().startLocalTournament(600);
  platform::MainQueue::drain();
  settle();
  auto* g = shownAs<GameLayer>();
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->getIsMultiplayer());
  EXPECT_EQ(g->getMGameType(), 0);
  EXPECT_EQ(GameLayer::level(), 1);
  EXPECT_TRUE(delegate->isInMultiplayer);

  platform::MainQueue::drain();
  // The finger must be down over a tick for the loop to see it.
  director().getTouchDispatcher().handleTouches(engine::TouchPhase::Began, {{7, 512, 300, 1}});
  tick();
  director().getTouchDispatcher().handleTouches(engine::TouchPhase::Ended, {{7, 512, 300, 1}});
  ASSERT_EQ(g->runState(), GameLayer::RunState::Playing);
  // Emptied here so that only reports from the ticks below are counted.
  services::ServiceRecorder::shared().clear();
  // 170 clock ticks leave room for two periods of 80 (160) but not for a third (240).
  tickWithClock(170);
  const auto reports = reportedScores("tournament");
  ASSERT_EQ(reports.size(), 2u) << "every 80th clock tick";
  EXPECT_GT(reports[1], reports[0]);

  // One coin on top of the 3 set at the start makes the 4 expected below.
  g->tookRegularCoin();
  g->actionPause();
  EXPECT_FALSE(g->isPaused()) << "a tournament run cannot be paused";
  EXPECT_EQ(AppSettings::getMyQC(), 4) << "but the wallet is saved";

  services::TournamentService::shared().endLocalTournament();
  platform::MainQueue::drain();
  settle();
  EXPECT_EQ(shownName(), "TitleLayer");
}

TEST_F(GameLayerSessionTest, ScoreAndAchievementsOfARun) {
  struct Case {
    int score;
    std::vector<std::string> ids;
    bool submitted;
  };
  // Achievements add up: 199999 earns the three lower ones but not the fourth, and 350000 earns
  // four. A score of 0 is not submitted at all.
  const Case cases[] = {
      {0, {}, false},
      // At or above a threshold earns it; one point below does not.
      {29999, {}, true},
      {30000, {"qv2.achievement.30000points"}, true},
      {59999, {"qv2.achievement.30000points"}, true},
      {60000, {"qv2.achievement.30000points", "qv2.achievement.60000points"}, true},
      {65000, {"qv2.achievement.30000points", "qv2.achievement.60000points"}, true},
      {199999, {"qv2.achievement.30000points", "qv2.achievement.60000points", "qv2.achievement.100000points"}, true},
      {350000,
       {"qv2.achievement.30000points", "qv2.achievement.60000points", "qv2.achievement.100000points",
        "qv2.achievement.200000points"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    GameLayer::setStageAndLevel(1, 3);
    auto g = GameLayer::node();
    ASSERT_TRUE(g);
    delegate->gameCenterManager->resetAchievements();  // earned ones are not sent again
    // Draining before the clear keeps calls left over from building the layer and from the reset
    // out of this case's log. The second drain, after changePlayerDone, lets that method's own
    // queued calls arrive.
    platform::MainQueue::drain();
    services::ServiceRecorder::shared().clear();
    g->setMScore(c.score);
    g->changePlayerDone(0);
    platform::MainQueue::drain();
    auto ids = achievements();
    // Both lists are sorted, so the order of reporting does not matter, but a missing or doubled
    // identifier still fails.
    std::sort(ids.begin(), ids.end());
    auto expected = c.ids;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
    const auto scores = reportedScores("gameCenter");
    EXPECT_EQ(scores.size(), c.submitted ? 1u : 0u);
    // A failed EXPECT does not stop the test, so the list is checked again before its first
    // element is read.
    if (c.submitted && !scores.empty()) {
      EXPECT_EQ(scores[0], c.score);
    }
  }
}

TEST_F(GameLayerSessionTest, TheWorldCompletedAlertLeadsToWorldSelection) {
  GameLayer::setStageAndLevel(4, 20);
  auto g = GameLayer::node();
  ASSERT_TRUE(g);
  show(g);
  g->afterMissionSuccess();
  auto alert = platform::AlertCenter::shared().visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Congratulations!");
  EXPECT_EQ(alert->message(), "Martian Quimbles world completed!");
  // Called directly with the tag 50, while the real alert stays up. The tick gives a wrongly
  // requested scene change a chance to show before the name is checked.
  g->alertViewClicked(50, 0);
  tick();
  EXPECT_EQ(shownName(), "GameLayer") << "only the alert tagged 100 is answered";
  platform::AlertCenter::shared().pressButton(0);
  settle();
  EXPECT_EQ(shownName(), "StageLayer");
}

}  // namespace
