/*
 * Runs GameCenterManager against a LocalGameCenter installed as the shared service, so nothing
 * leaves the process. Answers come back through the main queue: a call only starts the work, and
 * settle() has to run before a test can look at the outcome. Tests read that outcome from the
 * delegate's counters, the log or the number of reports the local service received. The last test
 * needs no queue and asks three view controllers directly which orientations they accept.
 */
#include "game_fixture.h"
#include "platform/Log.h"
#include "services/LocalGameCenter.h"
#include "shell/CAchievementViewController.h"
#include "shell/CLeaderboardViewController.h"
#include "shell/GCViewController.h"
#include "shell/GameCenterManager.h"

namespace {

class GameCenterManagerTest : public GameFixture {
 protected:
  // The service is shared before the manager is created and signed in, so the sign-in goes to the
  // local one.
  void SetUp() override {
    GameFixture::SetUp();
    gc = std::make_shared<services::LocalGameCenter>();
    services::GameCenter::setShared(gc);
    manager = GameCenterManager::create();
    manager->authenticateLocalUser();  // Game Center answers only a signed-in player
    settle();
  }
  // Undoes SetUp in reverse: the manager goes first, while its service is still shared, and the
  // fixture's world last.
  void TearDown() override {
    manager.reset();
    services::GameCenter::setShared(nullptr);
    GameFixture::TearDown();
  }
  // Drains several times because an answer can queue more work, such as an achievement report that
  // waits for the earned ones to load.
  void settle() {
    for (int i = 0; i < 5; ++i) platform::MainQueue::drain();
  }
  std::shared_ptr<services::LocalGameCenter> gc;
  std::shared_ptr<GameCenterManager> manager;
};

TEST_F(GameCenterManagerTest, AvailabilityByVersion) {
  struct Case {
    bool playerClass;
    const char* version;
    bool available;
  };
  // Version parts compare as whole numbers: "4.09" passes because 9 is at least 1, though as a
  // decimal it would be below 4.1. Without the player class even "6.0" is refused.
  for (const Case& c : {Case{true, "4.0", false}, Case{true, "4.1", true}, Case{true, "5.0", true},
                        Case{true, "4.10", true}, Case{true, "4.09", true}, Case{false, "6.0", false}}) {
    gc->setPlatform(c.playerClass, c.version);
    EXPECT_EQ(GameCenterManager::isGameCenterAvailable(), c.available) << c.version;
  }
  // Versions of different lengths compare as if padded with zeros.
  const struct {
    const char* version;
    const char* minimum;
    bool atLeast;
  } versions[] = {{"4.9", "4.10", false}, {"4", "4.1", false},     {"4.1.5", "4.1", true},
                  {"4.1", "4.1.0", true}, {"4.1", "4.1.1", false}, {"4.0.9.9", "4.1", false}};
  for (const auto& v : versions)
    EXPECT_EQ(GameCenterManager::versionAtLeast(v.version, v.minimum), v.atLeast) << v.version << " vs " << v.minimum;
}

TEST_F(GameCenterManagerTest, AchievementSentOnceAndNotResentWhenEarned) {
  struct Recorder : GameCenterManagerDelegate {
    bool achievementSubmitted(const std::optional<services::GameCenterAchievement>& a,
                              const services::GameCenterResult& e) override {
      ++answers;
      // True marks the result as handled; a delegate that handles nothing gets "Missed Method"
      // logged instead.
      return true;
    }
    int answers = 0;
  } delegate;
  manager->setDelegate(&delegate);
  manager->submitAchievement("qv2.achievement.30000points", 100.0);
  settle();
  EXPECT_TRUE(manager->hasAchievementCache());
  // The achievement is now in the cache at 100 percent, so this call neither reports nor answers
  // the delegate: both counts stay at 1.
  manager->submitAchievement("qv2.achievement.30000points", 100.0);
  settle();
  EXPECT_EQ(gc->achievementReports(), 1);
  EXPECT_EQ(delegate.answers, 1);

  // A new manager (a new process) loads what Game Center holds and sends nothing.
  auto second = GameCenterManager::create();
  second->submitAchievement("qv2.achievement.30000points", 100.0);
  settle();
  EXPECT_EQ(gc->achievementReports(), 1);
}

TEST_F(GameCenterManagerTest, UnansweredResultsLogMissedMethodAndAnswersComeLater) {
  platform::clearLog();
  // Overrides nothing, so the score result finds no taker.
  GameCenterManagerDelegate silent;
  manager->setDelegate(&silent);
  manager->reportScore(42, "qv2leaderboard");
  auto lines = platform::logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Missed Method"), 0);  // nothing at once
  settle();
  lines = platform::logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Missed Method"), 1);
}

TEST_F(GameCenterManagerTest, AnswerAfterTheManagerIsGoneIsDropped) {
  struct Recorder : GameCenterManagerDelegate {
    bool scoreReported(const services::GameCenterResult&) override {
      ++calls;
      return true;
    }
    int calls = 0;
  } delegate;
  manager->setDelegate(&delegate);
  manager->reportScore(5, "qv2leaderboard");
  // Dropped while the answer is still queued; the delegate outlives it, so a late call would be
  // counted.
  manager.reset();
  settle();
  EXPECT_EQ(delegate.calls, 0);
}

TEST_F(GameCenterManagerTest, ViewControllersKeepToTheirOrientations) {
  // Platform orientations: 1 portrait, 2 upside down, 3 and 4 landscape; 5 face up.
  CLeaderboardViewController board;
  CAchievementViewController achievements;
  GCViewController plain;
  const struct {
    int orientation;
    bool landscapeViews, plainView;
  } cases[] = {{1, false, false}, {2, false, false}, {3, true, true}, {4, true, true}, {5, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    EXPECT_EQ(board.shouldAutorotateToInterfaceOrientation(c.orientation), c.landscapeViews);
    EXPECT_EQ(achievements.shouldAutorotateToInterfaceOrientation(c.orientation), c.landscapeViews);
    EXPECT_EQ(plain.shouldAutorotateToInterfaceOrientation(c.orientation), c.plainView);
  }
}

}  // namespace
