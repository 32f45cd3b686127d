// The local services' files in the data folder, edited or damaged by hand:
// a number out of its range is logged and replaced before any arithmetic,
// and a file over the size bound is set aside instead of being read whole.
#include "service_test_support.h"
#include "services/GameCenter.h"
#include "services/JsonFile.h"
#include "services/LocalGameCenter.h"
#include "services/LocalInstallAttribution.h"
#include "services/LocalRewards.h"

namespace {
using namespace services;

class DataFilesTest : public servicetest::ServiceTest {
 protected:
  void put(const std::string& name, const std::string& text) { std::ofstream(file(name)) << text; }
  nlohmann::json stored(const std::string& name) { return nlohmann::json::parse(testsupport::readFile(file(name))); }
};

TEST_F(DataFilesTest, AFileOverTheBoundIsSetAsideAndReadsEmpty) {
  put("rewards.json", "{\"pending\": 3}" + std::string(17u << 20, ' '));
  EXPECT_FALSE(JsonFile::read("rewards.json"));
  EXPECT_TRUE(testsupport::logged("rewards.json", "larger than"));
  EXPECT_TRUE(std::filesystem::exists(file("rewards.json.corrupt"))) << "kept, not overwritten";
  std::filesystem::create_directory(file("gamecenter.json"));
  EXPECT_FALSE(JsonFile::read("gamecenter.json"));
  EXPECT_TRUE(testsupport::logged("gamecenter.json", "folder"));
}

// At the 64-bit maximum the count once wrapped to the minimum and was written back.
TEST_F(DataFilesTest, AttributionCountsStayInRange) {
  struct Case {
    const char* activations;
    int expected;  // after one more activation
  };
  const Case cases[] = {{"9223372036854775807", 1}, {"-3", 1}, {"1e300", 1}, {"2147483647", 2147483647}, {"41", 42}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.activations);
    put("attribution.json", std::string(R"({"installTime": 1700000000, "activations": )") + c.activations + "}");
    InstallAttribution::setShared(nullptr);
    auto& a = InstallAttribution::shared();
    a.notifyAppID("512345678;Zx8Yw7Vu6Ts5Rq4Po3Nm2L");
    EXPECT_EQ(a.activationCount(), c.expected);
    EXPECT_EQ(stored("attribution.json")["activations"], c.expected);
  }
  // An install date the clock cannot hold is none: the install is reported afresh.
  put("attribution.json", R"({"installTime": 9223372036854775807, "activations": 1})");
  ServiceRecorder::shared().clear();
  InstallAttribution::shared().notifyAppID("512345678;Zx8Yw7Vu6Ts5Rq4Po3Nm2L");
  EXPECT_EQ(calls("installAttribution"), (std::vector<std::string>{"notifyAppID", "reportInstall"}));
}

TEST_F(DataFilesTest, PendingRewardsStayInRange) {
  for (const char* pending : {"2147483647", "9223372036854775807", "-1", "1e300"}) {
    SCOPED_TRACE(pending);
    put("rewards.json", std::string(R"({"pending": )") + pending + "}");
    Rewards::setShared(nullptr);
    auto& r = Rewards::shared();
    r.update();
    drainAll();
    const int read = r.pendingRewards();
    EXPECT_TRUE(read == 0 || read == INT_MAX) << read;
    r.showOffer();
    r.closeOffer(true);  // one more must not overflow
    EXPECT_EQ(r.pendingRewards(), read == INT_MAX ? INT_MAX : 1);
  }
}

TEST_F(DataFilesTest, GameCenterDatesAndPercentsOutOfRangeReadAsNone) {
  put("gamecenter.json", R"({"leaderboards": {"qv2leaderboard": {
          "best": {"value": 18446744073709551615, "date": 1700000000},
          "recent": [{"value": 50, "date": -9223372036854775808}, {"value": 60, "date": 9223372036854775807}]}},
        "achievements": {"a": {"percent": 1e300, "date": 9223372036854775807}, "b": {"percent": 40, "date": 1}}})");
  auto& gc = GameCenter::shared();
  gc.authenticateLocalPlayer(nullptr);
  drainAll();
  std::vector<GameCenterScore> best, week;
  gc.loadScores("qv2leaderboard", LeaderboardTimeScope::AllTime, 1, 1, [&](const auto& s, auto) { best = s; });
  gc.loadScores("qv2leaderboard", LeaderboardTimeScope::Week, 1, 1, [&](const auto& s, auto) { week = s; });
  std::vector<GameCenterAchievement> achievements;
  gc.loadAchievements([&](const auto& list, auto) { achievements = list; });
  drainAll();
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0].value, 0);
  EXPECT_TRUE(week.empty()) << "neither dated score is of this week";
  ASSERT_EQ(achievements.size(), 2u);
  EXPECT_EQ(achievements[0].percentComplete, 0);
  EXPECT_EQ(achievements[0].lastReportedDate, std::chrono::system_clock::time_point{});
  EXPECT_EQ(achievements[1].percentComplete, 40);
  EXPECT_TRUE(testsupport::logged("gamecenter.json", "\"date\""));
  EXPECT_TRUE(testsupport::logged("gamecenter.json", "\"percent\""));
}

}  // namespace
