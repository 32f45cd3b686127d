#include "service_test_support.h"
#include "services/Analytics.h"
#include "services/InterstitialAds.h"
#include "services/JsonFile.h"
#include "services/Rewards.h"

namespace {
using namespace services;

class RecorderTest : public servicetest::ServiceTest {};

TEST_F(RecorderTest, EveryCallIsOneLineInOrder) {
  Analytics::shared().startSession("KEY");
  InterstitialAds::shared().cacheInterstitial("TitleOpenedOnce");
  Rewards::shared().update();
  Analytics::shared().logEvent("playPressed");

  auto lines = jsonLines("services.jsonl");
  auto kept = ServiceRecorder::shared().calls();
  // These stop the test on a mismatch because the loop below indexes four entries of both lists.
  ASSERT_EQ(lines.size(), 4u);
  ASSERT_EQ(kept.size(), 4u);
  const std::pair<const char*, const char*> want[] = {{"analytics", "startSession"},
                                                      {"interstitialAds", "cacheInterstitial"},
                                                      {"rewards", "update"},
                                                      {"analytics", "logEvent"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i]["service"], want[i].first);
    EXPECT_EQ(lines[i]["call"], want[i].second);
    // seq counts from 1 across the services, not per service: the second analytics call, at i = 3,
    // has seq 4.
    EXPECT_EQ(lines[i]["seq"], static_cast<int64_t>(i + 1));
    EXPECT_EQ(lines[i]["args"], kept[i].args);
  }
  EXPECT_EQ(lines[1]["args"]["location"], "TitleOpenedOnce");
  EXPECT_EQ(ServiceRecorder::shared().calls("analytics").size(), 2u);
}

}  // namespace

namespace {

// A link planted in the data folder (by whoever could write it) is never
// written through: the outside file keeps what it held.
TEST_F(RecorderTest, NothingIsWrittenThroughALinkInTheDataFolder) {
  testsupport::TempFolder outside;
  struct Case {
    const char* link;  // in the data folder
    const char* file;  // what the game writes
    bool appended;     // a log appended to, else a JSON file replaced through its .tmp
  };
  const Case cases[] = {
      {"services.jsonl", "services.jsonl", true},
      {"events.jsonl", "events.jsonl", true},
      {"rewards.json.tmp", "rewards.json", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string target = outside.file(c.link);
    testsupport::writeFile(target, "not the game's\n");
    std::filesystem::create_symlink(target, file(c.link));
    platform::clearLog();
    if (c.appended) services::ServiceRecorder::appendLine(c.file, {{"x", 1}});
    else services::JsonFile::write(c.file, {{"x", 1}});
    EXPECT_EQ(testsupport::readFile(target), "not the game's\n");
    EXPECT_TRUE(logged("cannot write"));
  }
}

}  // namespace
