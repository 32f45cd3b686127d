// A fresh world is a first launch: nothing stored before it or in the
// world before is seen, its clock is the shared one, and it leaves nothing
// behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "kit/AppSettings.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "play/CoinManager.h"
#include "testsupport/FreshWorld.h"
#include "testsupport/TempFolder.h"

namespace {

TEST(FreshWorldTest, EachWorldIsAFirstLaunchAndLeavesNothingBehind) {
  // A player's store, open before any world.
  testsupport::TempFolder outside;
  platform::setDataDirectory(outside.path());
  platform::UserDefaults::resetStandard(outside.file("userdefaults.sqlite"));
  AppSettings::setMyQC(4321);

  std::string first;
  std::weak_ptr<platform::ManualClock> clock;
  {
    testsupport::FreshWorld world;
    first = world.dataDir();
    clock = world.clock();
    EXPECT_EQ(platform::dataDirectory(), first);
    EXPECT_NE(AppSettings::getMyQC(), 4321) << "the wallet of the store open before";
    EXPECT_EQ(&platform::Clock::shared(), world.clock().get());
    const auto before = platform::Clock::shared().now();
    world.advance(90);
    EXPECT_EQ(platform::Clock::shared().now() - before, std::chrono::seconds(90));
    AppSettings::setMyQC(555);
    CoinManager::sharedCoinManager();
    ASSERT_TRUE(CoinManager::hasSharedCoinManager());
  }
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_FALSE(CoinManager::hasSharedCoinManager());
  EXPECT_TRUE(clock.expired()) << "the real clock is back";

  testsupport::FreshWorld second;
  EXPECT_NE(second.dataDir(), first);
  EXPECT_NE(AppSettings::getMyQC(), 555) << "the wallet of the world before";
}

}  // namespace
