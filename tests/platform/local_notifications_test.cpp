/*
 * Drives local notifications through scheduling, saving, delivery and loading, on a clock that the
 * tests move by hand. Scheduled entries and the badge number live in one shared store, and
 * reload() makes it take its state from the file again, so a check after it sees what was saved.
 * What happens at the fire date depends on the app: in front, a step hands the entry to the
 * delegate; in the background or before launch, it only sets the badge. Launch options can also
 * take a due entry straight from the store.
 */
#include "app_test_support.h"
#include "platform/CommandLine.h"

using platform::LocalNotification;
using platform::LocalNotifications;
using testsupport::AppFixture;
using testsupport::RecordingDelegate;

namespace {

class LocalNotificationsTest : public AppFixture {
 protected:
  LocalNotifications& ln() { return LocalNotifications::shared(); }
  // Counts from the test clock's present, so a negative number gives an entry that is already
  // overdue.
  LocalNotification bonusIn(double seconds) {
    LocalNotification n;
    // Fractional seconds do not convert implicitly to the clock's integer duration, hence the
    // cast.
    n.fireDate = clock->now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                    std::chrono::duration<double>(seconds));
    n.timeZone = "Europe/Paris";
    n.alertBody = "Your bonus is waiting for you now. Come and collect it.";
    n.alertAction = "Collect";
    n.applicationIconBadgeNumber = 1;
    return n;
  }
};

TEST_F(LocalNotificationsTest, ScheduledOnesSurviveIntoALaterRun) {
  clock->setWall(std::chrono::system_clock::from_time_t(1800000000));  // 2027-01-15T08:00:00Z
  // The later one goes in first, so finding the 60-second entry at index 0 below proves the
  // sorting. 10800 s after 08:00 is the 11:00 in the log.
  ln().scheduleLocalNotification(bonusIn(10800));
  ln().scheduleLocalNotification(bonusIn(60));
  ln().setApplicationIconBadgeNumber(3);
  EXPECT_TRUE(logged("local notification scheduled for 2027-01-15T11:00:00Z"));
  EXPECT_FALSE(logged("bonus is waiting"));  // the log names the date only

  ln().reload();  // as a new process would
  auto s = ln().scheduledNotifications();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].fireDate, clock->now() + std::chrono::seconds(60));  // by date
  EXPECT_EQ(s[1].alertBody, "Your bonus is waiting for you now. Come and collect it.");
  EXPECT_EQ(s[1].alertAction, "Collect");
  EXPECT_EQ(s[1].timeZone, "Europe/Paris");
  EXPECT_EQ(s[1].applicationIconBadgeNumber, 1);
  EXPECT_EQ(ln().applicationIconBadgeNumber(), 3);

  ln().cancelAllLocalNotifications();
  // Reading the file again shows that the cancellation was saved too.
  ln().reload();
  EXPECT_TRUE(ln().scheduledNotifications().empty());
}

TEST_F(LocalNotificationsTest, DeliveredToTheDelegateWhenDueWhileRunning) {
  RecordingDelegate d;
  app().launchForTest(d);
  ln().scheduleLocalNotification(bonusIn(10));
  // One second short of the fire date nothing may arrive; the next second lands exactly on it,
  // which already counts as due.
  clock->advance(std::chrono::seconds(9));
  app().stepForTest();
  EXPECT_TRUE(d.notifications.empty());
  clock->advance(std::chrono::seconds(1));
  app().stepForTest();
  app().stepForTest();
  ASSERT_EQ(d.notifications.size(), 1u);  // once
  EXPECT_EQ(d.notifications[0].alertAction, "Collect");
  EXPECT_EQ(ln().applicationIconBadgeNumber(), 0);  // a running app's badge is its own business
  // Delivery must also remove the entry from the file, or the next run would show it again.
  ln().reload();
  EXPECT_TRUE(ln().scheduledNotifications().empty());
}

TEST_F(LocalNotificationsTest, DueInTheBackgroundOrWhileNotRunningIsShownNotDelivered) {
  ln().scheduleLocalNotification(bonusIn(-5));  // came due before this run
  RecordingDelegate d;
  app().launchForTest(d);
  EXPECT_EQ(ln().applicationIconBadgeNumber(), 1);
  EXPECT_TRUE(ln().scheduledNotifications().empty());

  // Back to zero, so that the 1 at the end can only come from the second notification.
  ln().setApplicationIconBadgeNumber(0);
  ln().scheduleLocalNotification(bonusIn(10));
  app().simulateWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  clock->advance(std::chrono::seconds(20));
  // This step runs ten seconds past the fire date while minimized; the step after the restore must
  // not deliver the entry late.
  app().stepForTest();
  app().simulateWindowEvent(SDL_WINDOWEVENT_RESTORED);
  app().stepForTest();
  EXPECT_TRUE(d.notifications.empty());
  EXPECT_EQ(ln().applicationIconBadgeNumber(), 1);
}

TEST_F(LocalNotificationsTest, LaunchFromNotificationTakesTheDueOne) {
  ln().scheduleLocalNotification(bonusIn(-1));
  ln().scheduleLocalNotification(bonusIn(100));
  platform::CommandLineOptions o;
  o.fromNotification = true;
  auto launch = platform::LaunchOptions::fromCommandLine(o);
  ASSERT_TRUE(launch.launchedFromLocalNotification());
  EXPECT_EQ(launch.localNotification->alertAction, "Collect");
  // Taking the due entry removes it from the store; the one 100 seconds away stays.
  EXPECT_EQ(ln().scheduledNotifications().size(), 1u);
  EXPECT_FALSE(
      platform::LaunchOptions::fromCommandLine(platform::CommandLineOptions{}).launchedFromLocalNotification());
}

TEST_F(LocalNotificationsTest, ABrokenFileIsLoggedAndStartsEmpty) {
  struct Case {
    std::string bytes;
    const char* logged;
  };
  // The last case is valid JSON followed by 17 << 20 = 17,825,792 spaces, so its size alone gets
  // it refused.
  const Case cases[] = {
      {"{not json", "unreadable"},
      {"[1,2]", "unreadable"},
      {"{\"scheduled\":[{\"alertBody\":\"no date\"}]}", "fireDate"},
      {"{\"badge\":\"many\"}", "\"badge\""},
      {"{\"badge\":1e300}", "\"badge\""},
      // Endless or huge: refused at the bound, not read until memory runs out.
      {"{\"badge\":1}" + std::string(17u << 20, ' '), "larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 40));
    testsupport::writeFile(dir.file("local_notifications.json"), c.bytes);
    ln().reload();
    // Cleared after reload(), so the expected message must come from the first read that follows,
    // which is when the file is loaded.
    platform::clearLog();
    EXPECT_TRUE(ln().scheduledNotifications().empty());
    EXPECT_EQ(ln().applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(testsupport::logged("local_notifications.json", c.logged));
  }
  ln().scheduleLocalNotification(bonusIn(5));  // and it writes a sound one again
  ln().reload();
  EXPECT_EQ(ln().scheduledNotifications().size(), 1u);
}

// A date the clock cannot hold (after 2262 in nanoseconds) once wrapped to
// a past one and was shown at once; such an entry is dropped, the others kept.
TEST_F(LocalNotificationsTest, ADateOutOfTheClocksRangeIsDroppedNotShown) {
  clock->setWall(std::chrono::system_clock::from_time_t(1800000000));  // 2027-01-15T08:00:00Z
  const int64_t kept = 1800003600000;                                  // an hour later, in ms
  // 9300000000000000 ms would be 9.3e21 ns, far above the 9.22e18 that 64 bits hold. A date before
  // 1970 and one that is not a number are dropped as well.
  for (const char* date : {"9300000000000000", "9223372036854775807", "-9223372036854775808", "1e300", "-5",
                           "18446744073709551615", "\"soon\""}) {
    SCOPED_TRACE(date);
    // The bad entry comes first, so loading has to carry on past it to reach the good one.
    testsupport::writeFile(dir.file("local_notifications.json"),
                           std::string("{\"scheduled\":[{\"fireDate\":") + date +
                               ",\"alertBody\":\"far\"},{\"fireDate\":" + std::to_string(kept) +
                               ",\"alertBody\":\"near\"}]}");
    ln().reload();
    platform::clearLog();
    auto all = ln().scheduledNotifications();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].alertBody, "near");
    EXPECT_TRUE(testsupport::logged("local_notifications.json", "fireDate"));
    EXPECT_TRUE(ln().takeDue(clock->now()).empty()) << "nothing is due yet";
  }
}

}  // namespace
