/*
 * Makes four calls on three services and checks that each leaves one line in services.jsonl and
 * one entry in the recorder's memory, in call order. The file and the memory are compared with
 * each other as well as with the expected names.
 */
#include "service_test_support.h"
#include "services/Analytics.h"
#include "services/InterstitialAds.h"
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
