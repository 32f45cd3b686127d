/*
 * Checks the local Game Center: sign-in, scores and achievements kept in gamecenter.json, and the
 * two view controllers that show them. Reports and loads answer through callbacks on the main
 * queue, so the helpers drain it before returning. Setting the shared service to null stands for a
 * new launch; a fresh one must then sign in again and read the file.
 */
#include "services/LocalGameCenter.h"

#include "service_test_support.h"
#include "services/AchievementViewController.h"
#include "services/GameCenter.h"
#include "services/LeaderboardViewController.h"

namespace {
using namespace services;
using namespace std::chrono_literals;

class GameCenterTest : public servicetest::ServiceTest {
 protected:
  // Can be called again after the shared service has been replaced. A null callback is accepted by
  // sign-in, and the result is visible in localPlayer().
  GameCenter& signedIn() {
    auto& gc = GameCenter::shared();
    gc.authenticateLocalPlayer(nullptr);
    drainAll();
    return gc;
  }
  // The callback writes into a local variable by reference, so the drain has to happen before the
  // return; a later answer would write to a variable that no longer exists.
  std::vector<GameCenterScore> scores(LeaderboardTimeScope scope = LeaderboardTimeScope::AllTime) {
    std::vector<GameCenterScore> out;
    GameCenter::shared().loadScores("qv2leaderboard", scope, 1, 10,
                                    [&](const auto& s, const GameCenterResult&) { out = s; });
    drainAll();
    return out;
  }
  // Collects the list into a map by identifier, so comparisons do not depend on the order in which
  // achievements are returned.
  std::map<std::string, double> achievements() {
    std::map<std::string, double> out;
    GameCenter::shared().loadAchievements([&](const auto& list, const GameCenterResult&) {
      for (const auto& a : list) out[a.identifier] = a.percentComplete;
    });
    drainAll();
    return out;
  }
};

TEST_F(GameCenterTest, SignInAnswersOnTheMainQueue) {
  auto& gc = GameCenter::shared();
  bool answered = false;
  // Starts out holding an error, so finding it empty afterwards shows that the callback ran and
  // reported success.
  GameCenterResult result = GameCenterError{};
  gc.authenticateLocalPlayer([&](const GameCenterResult& r) {
    answered = true;
    result = r;
  });
  EXPECT_FALSE(answered);
  EXPECT_FALSE(gc.localPlayer().authenticated);
  platform::MainQueue::drain();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(result.has_value());
  EXPECT_TRUE(gc.localPlayer().authenticated);
  EXPECT_FALSE(gc.localPlayer().playerID.empty());
  EXPECT_FALSE(gc.localPlayer().alias.empty());
}

TEST_F(GameCenterTest, ScoresAndAchievementsPersistAcrossAReopen) {
  auto& gc = signedIn();
  std::string player = gc.localPlayer().playerID;
  // Reported out of order on purpose: of 500, 1200 and 300 the player keeps a single entry, the
  // 1200.
  for (int64_t v : {500, 1200, 300}) gc.reportScore("qv2leaderboard", v, nullptr);
  gc.reportAchievement({"qv2.achievement.30000points", 100.0, {}}, nullptr);
  gc.reportAchievement({"qv2.achievement.60000points", 40.0, {}}, nullptr);
  drainAll();

  GameCenter::setShared(nullptr);  // a new launch
  auto& again = signedIn();
  EXPECT_EQ(again.localPlayer().playerID, player);
  auto s = scores();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].value, 1200);
  EXPECT_EQ(s[0].rank, 1);
  EXPECT_EQ(s[0].playerID, player);
  EXPECT_EQ(achievements(), (std::map<std::string, double>{{"qv2.achievement.30000points", 100.0},
                                                           {"qv2.achievement.60000points", 40.0}}));
}

TEST_F(GameCenterTest, NothingIsKeptBeforeSignIn) {
  auto& gc = GameCenter::shared();
  std::vector<int> codes;
  // A result without a value means success and is noted as 0, so the list shows that each call was
  // answered and how.
  auto keep = [&](const GameCenterResult& r) { codes.push_back(r ? r->code : 0); };
  gc.reportScore("qv2leaderboard", 900, keep);
  gc.reportAchievement({"qv2.achievement.25rocketpack", 100.0, {}}, keep);
  gc.resetAchievements(keep);
  drainAll();
  // Three refusals, one for each call above.
  EXPECT_EQ(codes, (std::vector<int>(3, GameCenterError::NotAuthenticated)));
  // Signing in afterwards shows that the refused reports were dropped, not held back for later.
  signedIn();
  EXPECT_TRUE(scores().empty());
  EXPECT_TRUE(achievements().empty());
}

TEST_F(GameCenterTest, AchievementKeepsItsHighestPercentUntilReset) {
  auto& gc = signedIn();
  struct Step {
    double percent;
    double held;
  };
  // Lower reports do not pull the value down, so 30 after 50 leaves 50, and a report of 250 leaves
  // it at 100.
  const Step steps[] = {{50, 50}, {30, 50}, {100, 100}, {80, 100}, {250, 100}};
  for (const auto& s : steps) {
    gc.reportAchievement({"qv2.achievement.100000points", s.percent, {}}, nullptr);
    drainAll();
    EXPECT_DOUBLE_EQ(achievements()["qv2.achievement.100000points"], s.held) << s.percent;
  }
  GameCenterResult bad;
  // An empty identifier is refused even though the player is signed in.
  gc.reportAchievement({"", 100, {}}, [&](const GameCenterResult& r) { bad = r; });
  drainAll();
  ASSERT_TRUE(bad.has_value());
  EXPECT_EQ(bad->code, GameCenterError::InvalidParameter);

  gc.resetAchievements(nullptr);
  drainAll();
  EXPECT_TRUE(achievements().empty());
}

TEST_F(GameCenterTest, TimeScopesChooseTheBestOfTheirSpan) {
  auto clock = std::make_shared<platform::ManualClock>();
  // A clock moved by hand lets the test cover ten days without waiting. It is installed before any
  // score is reported, so all of them get their times from it.
  platform::Clock::setShared(clock);
  auto& gc = signedIn();
  gc.reportScore("qv2leaderboard", 9000, nullptr);
  drainAll();
  clock->advance(8 * 24h);
  gc.reportScore("qv2leaderboard", 4000, nullptr);
  drainAll();
  clock->advance(2 * 24h);
  gc.reportScore("qv2leaderboard", 2500, nullptr);
  drainAll();
  // By now the 9000 is ten days old, the 4000 two days old and the 2500 new. The week therefore
  // leaves out the first, and today leaves out the first two.
  EXPECT_EQ(scores(LeaderboardTimeScope::AllTime).at(0).value, 9000);
  EXPECT_EQ(scores(LeaderboardTimeScope::Week).at(0).value, 4000);
  EXPECT_EQ(scores(LeaderboardTimeScope::Today).at(0).value, 2500);
  // Ranks below the top are empty with one player.
  std::vector<GameCenterScore> second = {GameCenterScore{}};
  // The list begins with one entry, so finding it empty shows that the answer replaced it.
  gc.loadScores("qv2leaderboard", LeaderboardTimeScope::AllTime, 2, 5,
                [&](const auto& s, const GameCenterResult&) { second = s; });
  drainAll();
  EXPECT_TRUE(second.empty());
}

TEST_F(GameCenterTest, BrokenFileIsSetAsideAndPlayStartsEmpty) {
  { std::ofstream(file("gamecenter.json")) << "{\"leaderboards\": {\"qv2leaderboard\": "; }
  // The file written above is cut off in the middle of an object. Signing in must still work and
  // leave the bad file under another name.
  auto& gc = signedIn();
  EXPECT_TRUE(logged("gamecenter.json"));
  EXPECT_TRUE(std::filesystem::exists(file("gamecenter.json.corrupt")));
  EXPECT_TRUE(scores().empty());
  gc.reportScore("qv2leaderboard", 77, nullptr);
  drainAll();
  // The score reported after the recovery has to survive a new launch, so the replacement file
  // must be readable too.
  GameCenter::setShared(nullptr);
  signedIn();
  EXPECT_EQ(scores().at(0).value, 77);

  // Well-formed JSON of the wrong shape is dropped piece by piece.
  { std::ofstream(file("gamecenter.json")) << R"({"leaderboards": [1, 2], "achievements": {"a": {"percent": 100}}})"; }
  GameCenter::setShared(nullptr);
  signedIn();
  // The leaderboards came as a list and are dropped, while the achievement next to them is well
  // formed and kept.
  EXPECT_TRUE(scores().empty());
  EXPECT_EQ(achievements(), (std::map<std::string, double>{{"a", 100.0}}));
}

// Acts for both views: it counts each finish and dismisses the view that reported it.
struct Finisher : LeaderboardViewControllerDelegate, AchievementViewControllerDelegate {
  int finished = 0;
  void leaderboardViewControllerDidFinish(LeaderboardViewController& c) override {
    ++finished;
    c.dismiss();
  }
  void achievementViewControllerDidFinish(AchievementViewController& c) override {
    ++finished;
    c.dismiss();
  }
};

TEST_F(GameCenterTest, ViewsShowWhatGameCenterHolds) {
  auto& gc = signedIn();
  gc.reportScore("qv2leaderboard", 31337, nullptr);
  gc.reportAchievement({"qv2.achievement.200000points", 100.0, {}}, nullptr);
  drainAll();

  // Declared before the views that point to it, so it is destroyed after them.
  Finisher f;
  LeaderboardViewController board;
  board.setCategory("qv2leaderboard");
  board.setLeaderboardDelegate(&f);
  board.present();
  // present() only starts the load; the scores appear once the queue has run.
  EXPECT_TRUE(board.scores().empty());  // not loaded yet
  drainAll();
  ASSERT_EQ(board.scores().size(), 1u);
  EXPECT_EQ(board.scores()[0].value, 31337);
  board.done();
  // The delegate called by done() has dismissed the view by the time done() returns.
  EXPECT_FALSE(board.isPresented());

  AchievementViewController ach;
  ach.setAchievementDelegate(&f);
  ach.present();
  drainAll();
  ASSERT_EQ(ach.achievements().size(), 1u);
  EXPECT_TRUE(ach.achievements()[0].isCompleted());
  ach.done();
  // One finish from each of the two views.
  EXPECT_EQ(f.finished, 2);

  // A view that goes before its answer is not touched by it.
  {
    LeaderboardViewController gone;
    gone.setCategory("qv2leaderboard");
    gone.present();
  }
  // Runs the answer meant for the destroyed view. No expectation follows: the point is that
  // nothing writes to the old object.
  drainAll();
}

}  // namespace
