/*
 * Drives the rating prompt through repeated launches and checks when it asks, what an answer
 * stores and which stored values it refuses. The helper use() counts one launch, waits for the
 * counting and tells whether an alert is up. The state lives in the user defaults and in the
 * shared Ratenudge instance, so the fixture resets the latter before and after a test, and tests
 * write defaults directly to start from a chosen count, version or date.
 */
#include <cmath>
#include <limits>

#include "game_fixture.h"
#include "platform/AlertView.h"
#include "platform/BuildConfig.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UrlOpener.h"
#include "shell/Ratenudge.h"
#include "testsupport/LogCapture.h"

namespace {

class RatenudgeTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Ratenudge::resetForTest();
    platform::UrlOpener::shared().setRecording(true);
    // The check reads the member when it is called, so a test can go offline after set-up just by
    // changing the flag.
    Ratenudge::sharedInstance().setNetworkCheck([this] { return online; });
  }
  void TearDown() override {
    Ratenudge::resetForTest();
    GameFixture::TearDown();
  }
  // One launch or return to the foreground, with its counting finished.
  bool use() {
    Ratenudge::appEnteredForeground(true);
    // The order matters: the counting has to finish before the drain, so that whatever it put on
    // the main queue has run by the time the alert is looked for.
    Ratenudge::sharedInstance().waitForCounting();
    platform::MainQueue::drain();
    // Any visible alert counts, so a prompt left open by one use would make the next one answer
    // true as well.
    return platform::AlertCenter::shared().visibleAlert() != nullptr;
  }
  bool online = true;
};

TEST_F(RatenudgeTest, AsksFromTheFifthUseAndDeclineIsKept) {
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(use()) << "use " << i;
  ASSERT_TRUE(use());
  auto alert = platform::AlertCenter::shared().visibleAlert();
  EXPECT_EQ(alert->title(), "Rate Quimble Velko 2");
  EXPECT_EQ(alert->message(), "If you enjoy playing Quimble Velko 2, please support us by rating it 5 stars. Thanks!");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "No, Thanks");
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "Rate");
  platform::AlertCenter::shared().pressButton(0);
  EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey("kRatenudgeDeclinedToRate"));
  // These are the sixth and seventh uses, past the threshold, so only the stored refusal keeps the
  // prompt away.
  EXPECT_FALSE(use());
  EXPECT_FALSE(use());
}

// The whole address: the template with the store's number put in, nothing else changed.
TEST_F(RatenudgeTest, RateOpensTheReviewPageWithTheStoreId) {
  const struct {
    const char* what;
    std::string reviewTemplate, storeId, opened;
  } cases[] = {
      {"the build's defaults", "", "",
       "https://store.example.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=100000001"},
      {"another store and number",
       "https://reviews.example.org/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=APP_ID",
       "512345678",
       "https://reviews.example.org/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&"
       "id=512345678"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh fixture for each case, since the rated flag and the use count of the case before
    // would keep the prompt from coming at the fifth use.
    TearDown();
    SetUp();
    auto& config = platform::BuildConfig::shared();
    config.reset();
    // A case sets only the values it names; the others stay at the defaults that reset() has just
    // brought back.
    if (!c.reviewTemplate.empty()) config.set(platform::config::kReviewUrlTemplate, c.reviewTemplate);
    if (!c.storeId.empty()) config.set(platform::config::kStoreAppId, c.storeId);
    for (int i = 0; i < 4; ++i) use();
    ASSERT_TRUE(use());
    // Counted before the press, so that exactly one more address proves the button opened a single
    // page.
    const size_t before = platform::UrlOpener::shared().openedURLs().size();
    platform::AlertCenter::shared().pressButton(1);
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey("kRatenudgeRatedCurrentVersion"));
    const auto opened = platform::UrlOpener::shared().openedURLs();
    ASSERT_EQ(opened.size(), before + 1);
    EXPECT_EQ(opened.back(), c.opened);
  }
  // The configuration is shared by the whole process, so the last case's store must not reach
  // later tests.
  platform::BuildConfig::shared().reset();
}

TEST_F(RatenudgeTest, OfflineCountsButNeverAsks) {
  online = false;
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(use());
  // Six uses go beyond the five that normally bring the prompt, so the missing network is what
  // held it back, not the count.
  EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey("kRatenudgeUseCount"), 6);
}

TEST_F(RatenudgeTest, ResigningActiveDismissesWithoutAnAnswer) {
  for (int i = 0; i < 4; ++i) use();
  ASSERT_TRUE(use());
  platform::NotificationCenter::defaultCenter().postNotification(platform::kWillResignActiveNotification);
  EXPECT_EQ(platform::AlertCenter::shared().visibleAlert(), nullptr);
  EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().boolForKey("kRatenudgeDeclinedToRate"));
  // The count is kept through the dismissal, so this sixth use is enough to ask again; a fresh
  // start would have needed five more.
  EXPECT_TRUE(use());  // offered again
}

TEST_F(RatenudgeTest, NewVersionStartsCountingAfresh) {
  auto& d = platform::UserDefaults::standardUserDefaults();
  // A stored version other than the running one triggers the restart: the 40 uses are dropped and
  // this launch counts as 1, not 41.
  d.setString("kRatenudgeCurrentVersion", "0.0.1-old");
  d.setInteger("kRatenudgeUseCount", 40);
  d.setBool("kRatenudgeDeclinedToRate", true);
  EXPECT_FALSE(use());
  EXPECT_EQ(d.integerForKey("kRatenudgeUseCount"), 1);
  EXPECT_FALSE(d.boolForKey("kRatenudgeDeclinedToRate"));
  EXPECT_EQ(*d.stringForKey("kRatenudgeCurrentVersion"), Ratenudge::bundleVersion());
}

// A count at the 64-bit maximum (or a float beyond it) once overflowed when
// one more use was added; an unusable count or date starts afresh.
TEST_F(RatenudgeTest, StoredCountsAndDatesOutOfRangeStartAfresh) {
  auto& d = platform::UserDefaults::standardUserDefaults();
  struct Case {
    const char* what;
    platform::DefaultsValue useCount;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {{"the 64-bit maximum", int64_t{INT64_MAX}},
                        {"1e300", 1e300},
                        {"inf", inf},
                        {"-inf", -inf},
                        {"negative", int64_t{-7}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Storing the running version rules out the new-version restart, which would also leave a
    // count of 1 and hide whether the bad value was noticed.
    d.setString("kRatenudgeCurrentVersion", Ratenudge::bundleVersion());
    d.setObject("kRatenudgeUseCount", c.useCount);
    d.setObject("kRatenudgeSignificantEventCount", c.useCount);
    // Cleared for each case, so that the key found in the log comes from this value and not from
    // an earlier one.
    platform::clearLog();
    EXPECT_FALSE(use()) << "a count that cannot be used is no fifth use";
    EXPECT_EQ(d.integerForKey("kRatenudgeUseCount"), 1);
    EXPECT_TRUE(testsupport::logged("kRatenudgeUseCount"));
    // Significant events have a count of their own, which holds the same bad value and must
    // restart at 1 in the same way.
    Ratenudge::userDidSignificantEvent(false);
    Ratenudge::sharedInstance().waitForCounting();
    EXPECT_EQ(d.integerForKey("kRatenudgeSignificantEventCount"), 1);
  }
  // A reminder date of inf or NaN is no date: the prompt comes at the fifth use.
  for (double date : {inf, std::nan(""), -1e300}) {
    SCOPED_TRACE(date);
    // Four stored uses make the next one the fifth, so the prompt depends only on the bad reminder
    // date being ignored. The last date, -1e300, is finite, so being finite is not enough for a
    // date to be accepted.
    d.setInteger("kRatenudgeUseCount", 4);
    d.setDouble("kRatenudgeReminderRequestDate", date);
    d.setDouble("kRatenudgeFirstUseDate", date);
    platform::clearLog();
    EXPECT_TRUE(use());
    // Closes the prompt without pressing a button; left open, it would make use() true for the
    // next date whatever happened.
    platform::AlertCenter::shared().visibleAlert()->cancel();
    EXPECT_TRUE(testsupport::logged("kRatenudgeReminderRequestDate"));
    EXPECT_GT(d.doubleForKey("kRatenudgeFirstUseDate"), 0) << "set afresh";
  }
}

}  // namespace
