/*
 * Drives the application delegate through headless launches, window events, timer ticks, sign-ins
 * and web answers, and checks what they leave in the director, the settings store, the alerts and
 * the recorded service calls. A typical test arranges the state that start-up reads (stored
 * settings, device profile, build configuration), calls launch(), then sends events and compares
 * the outcome. The arranging has to come first, because launch() runs the whole start-up and
 * drains the main queue before it returns. Bonus time runs on the fixture's clock, while answers
 * from the loopback server are awaited in real time. Much of the state is process-wide, so SetUp
 * and TearDown put it back, and some table-driven tests call both by hand to give a row a fresh
 * start.
 */
#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "engine/Layer.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "game_fixture.h"
#include "kit/AppSettings.h"
#include "platform/AlertView.h"
#include "platform/BuildConfig.h"
#include "platform/Device.h"
#include "platform/HardwareAddress.h"
#include "platform/HttpClient.h"
#include "platform/LocalNotifications.h"
#include "platform/NotificationCenter.h"
#include "platform/SecureStore.h"
#include "platform/Sha1.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "services/AchievementViewController.h"
#include "services/Analytics.h"
#include "services/FacebookClient.h"
#include "services/InterstitialAds.h"
#include "services/LeaderboardViewController.h"
#include "services/LocalAnalytics.h"
#include "services/LocalFacebookClient.h"
#include "services/RewardsInboxButton.h"
#include "services/ServiceRecorder.h"
#include "shell/AppDelegate.h"
#include "shell/EngineBridge.h"
#include "shell/Globals.h"
#include "shell/Ratenudge.h"
#include "shell/RootViewController.h"
#include "testsupport/LoopbackServer.h"

using testsupport::reply;
using testsupport::TestServer;

namespace {
using namespace std::chrono_literals;

// Holds the delegate under test and the helpers around it. No delegate exists until launch() is
// called, so a test can still change settings, device profile and hosts before start-up reads
// them.
class AppDelegateTest : public GameFixture {
 protected:
  // The base fixture is set up first; the globals set after it outlive a single test in the same
  // process, so they are given known values here instead of keeping what the last test left.
  void SetUp() override {
    GameFixture::SetUp();
    g_nBonusTimeSec = kBonusIntervalSec;
    g_titleScreenOpenedThisSession = false;
    Ratenudge::resetForTest();
  }
  // Takes things down in the reverse direction: the delegate is destroyed while the base fixture
  // still stands. Loops inside tests call this by hand too, so it must also work when no launch
  // has happened; resetting an empty pointer does nothing.
  void TearDown() override {
    Ratenudge::resetForTest();
    delegate.reset();
    // Undoes pointHostsAt() and any profile a test chose. Both live in shared objects, so without
    // these two lines the next test would start with a closed server's address or a phone's
    // layout.
    platform::BuildConfig::shared().reset();
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    GameFixture::TearDown();
  }

  // Starts the game as the platform would, with no window.
  void launch(const platform::LaunchOptions& launchOptions = {}) {
    AppDelegate::Options o;
    o.headless = true;
    // Called in the middle of start-up, which is the one moment at which the order of scene and
    // Game Center manager can be observed; once launch() returns, the manager exists either way.
    // The layer is kept so that a test can compare it with the running scene.
    o.firstScene = [this]() {
      firstSceneBuiltWithoutGameCenter = !AppDelegate::sharedAppDelegate()->gameCenterManager;
      firstScene = std::make_shared<engine::Layer>();
      return firstScene;
    };
    // make_unique builds the new delegate before the assignment destroys an old one. A test that
    // wants a second delegate in place of the first therefore resets the pointer beforehand, so
    // that the two do not overlap.
    delegate = std::make_unique<AppDelegate>(o);
    platform::Application::shared().launchForTest(*delegate, launchOptions);
    // Runs the work that start-up left on the main queue, so callers see its effects at once.
    // Answers still on their way from a web server are not covered by this; tests that need them
    // wait in a loop of their own.
    platform::MainQueue::drain();
  }

  // A stay in the background of `seconds`.
  void backgroundFor(double seconds) {
    // The clock moves between the two events, so the whole span counts as time away. Nothing
    // sleeps: a stay of 100 seconds costs no real time.
    platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    clock->advance(std::chrono::duration<double>(seconds));
    platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_RESTORED);
  }

  // Leaves the two values the bonus catch-up starts from: when the game went away and how many
  // seconds were left then. Call it before launch(), which reads them. A date 1000 s back with
  // 5000 s left should give 4000.
  void storeBackground(std::chrono::system_clock::time_point date, int bonusLeft) {
    AppSettings::setCurrentDate(date);
    AppSettings::setBonusTime(bonusLeft);
  }

  // Converted to int so that it can be compared with the plain int counts in the tests without a
  // signed/unsigned mismatch.
  int notificationsScheduled() {
    return static_cast<int>(platform::LocalNotifications::shared().scheduledNotifications().size());
  }

  // Answers the threshold request with 123456, 77 and 55, anything else with an empty page.
  static std::string thresholdServer(const std::string& line) {
    // rfind with position 0 is a prefix test. The blank at the end of the prefix closes the path,
    // so a request with a query string or a longer file name falls through to the empty page.
    if (line.rfind("GET /qv2/getconstants.php ", 0) == 0)
      return reply(200, "OK", R"({"scoreForPrize": 123456, "timeForPrize": 77, "coinsForPrize": 55})");
    return reply(200, "OK", "");
  }
  // Both web servers of the build become `server`.
  static void pointHostsAt(const TestServer& server) {
    const std::string host = server.url("").substr(std::string("http://").size());
    platform::BuildConfig::shared().set(platform::config::kProductHost, host);
    platform::BuildConfig::shared().set(platform::config::kMakerHost, host);
  }

  std::unique_ptr<AppDelegate> delegate;
  // Set by the scene factory in launch(). It starts as false, so a start-up that never asks for a
  // scene fails the check as well.
  bool firstSceneBuiltWithoutGameCenter = false;
  engine::NodePtr firstScene;
};

// Each step of the start-up, by what it leaves with a service stand-in: the
// calls must come in this order, each with at least these arguments.
TEST_F(AppDelegateTest, StartUpCallsTheServicesInItsOrder) {
  // Taken from the configuration instead of being written out, so the last step below follows
  // whatever store id the build carries.
  const std::string storeAppId = platform::BuildConfig::shared().get(platform::config::kStoreAppId);
  const struct {
    const char* service;
    const char* call;
    // A partial match: arguments not named here are ignored, and an empty object checks just that
    // the call was made.
    nlohmann::json args;  // the arguments that must match
  } steps[] = {
      {"analytics", "startSession", {{"apiKey", "<key set>"}}},
      {"crashReports",
       "start",
       {{"apiKey", "<key set>"}, {"userDictionary", {{"myKey", "myObject"}}}, {"sendImmediately", false}}},
      {"interstitialAds", "setAppId", {{"appId", "<key set>"}}},
      {"interstitialAds", "setAppSignature", {{"signature", "<key set>"}}},
      {"interstitialAds", "cacheInterstitial", {{"location", "TitleOpenedOnce"}}},
      {"interstitialAds", "cacheMoreApps", nlohmann::json::object()},
      {"interstitialAds", "startSession", nlohmann::json::object()},
      {"gameCenter", "authenticateLocalPlayer", nlohmann::json::object()},
      {"facebook", "create", {{"appId", "<key set>"}, {"sessionDelegate", true}}},
      {"rewards", "update", nlohmann::json::object()},
      // The first activation, right after launching.
      {"installAttribution", "notifyAppID", {{"appId", storeAppId}, {"developerKey", "<key set>"}}},
  };
  launch();
  auto calls = services::ServiceRecorder::shared().calls();
  // Index of the first recorded call that the next step may match. It only moves forward, which is
  // what turns the search into a check of order.
  size_t at = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.service) + "." + step.call);
    // Calls that the table does not mention may lie in between. One that matches but was recorded
    // before the previous step's match lies outside the searched range and counts as missing.
    auto it = std::find_if(calls.begin() + static_cast<long>(at), calls.end(), [&](const services::ServiceCall& c) {
      return c.service == step.service && c.call == step.call;
    });
    // Must stop the test on failure, because the lines below dereference the iterator.
    ASSERT_NE(it, calls.end()) << "not called, or called before the step ahead of it";
    // A missing argument reads as JSON null and so fails the comparison under its key instead of
    // throwing.
    for (const auto& [key, value] : step.args.items()) EXPECT_EQ(it->args.value(key, nlohmann::json()), value) << key;
    // One past the match, so that a single recorded call cannot satisfy two steps. A match at
    // index 4 lets the next step search from index 5.
    at = static_cast<size_t>(it - calls.begin()) + 1;
  }
  EXPECT_TRUE(firstSceneBuiltWithoutGameCenter) << "the title is built before Game Center is signed in to";
}

// What start-up leaves with the director, the view and the delegate itself.
TEST_F(AppDelegateTest, StartUpSetsUpTheDirectorTheViewAndTheSession) {
  // The values set before launching are chosen to differ from the expected result or from each
  // other: a badge of 4 must become 0, RGB565 must become RGBA8888, and 0.25 against 0.75 would
  // expose swapped volumes.
  platform::Device::current().setProfile(platform::DeviceProfile::IPhoneRetina);
  AppSettings::setBackgroundVolume(0.25f);
  AppSettings::setEffectVolume(0.75f);
  platform::LocalNotifications::shared().setApplicationIconBadgeNumber(4);
  engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGB565);
  launch();
  auto& director = engine::Director::sharedDirector();
  EXPECT_TRUE(director.isRetinaDisplay());
  EXPECT_EQ(director.getDeviceOrientation(), engine::DeviceOrientation::Portrait);
  EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
  EXPECT_FALSE(director.isDisplayFPS());
  EXPECT_FALSE(director.isDepthTest());
  // Compares the node itself, so a different scene of the same type would not pass.
  EXPECT_EQ(director.getRunningScene(), firstScene);
  EXPECT_EQ(engine::Texture2D::defaultAlphaPixelFormat(), engine::PixelFormat::RGBA8888);
  EXPECT_EQ(platform::LocalNotifications::shared().applicationIconBadgeNumber(), 0);
  EXPECT_FLOAT_EQ(SoundManager::sharedSoundManager().backgroundVolume(), 0.25f);
  EXPECT_FLOAT_EQ(SoundManager::sharedSoundManager().effectVolume(), 0.75f);
  ASSERT_TRUE(delegate->viewController);
  EXPECT_TRUE(delegate->viewController->wantsFullScreenLayout());
  EXPECT_EQ(delegate->interstitialAds, &services::InterstitialAds::shared());
  EXPECT_TRUE(delegate->gameCenterManager);
  EXPECT_EQ(delegate->currentLeaderBoard, "qv2leaderboard");
  // The thresholds a delegate starts with. They hold until an answer from the web server replaces
  // them.
  EXPECT_EQ(delegate->scoreForPrize, 100000);
  EXPECT_EQ(delegate->timeForPrize, 100);
  EXPECT_EQ(delegate->coinsForPrize, 100);
  EXPECT_EQ(delegate->m_nLanguage, 0);
  ASSERT_TRUE(delegate->m_timer);
  // One tick per second is what lets g_nBonusTimeSec count in seconds.
  EXPECT_DOUBLE_EQ(delegate->m_timer->timeInterval(), 1.0);
}

TEST_F(AppDelegateTest, AStoreThatCannotBeOpenedForWritingAtStartIsToldOnce) {
  // (Reading what such a file holds is the store's own test.) Here its
  // folder is out of reach altogether.
  platform::UserDefaults::resetStandard(dataDir + "/gone/userdefaults.sqlite");
  launch();
  auto alert = platform::AlertCenter::shared().visibleAlert();
  // Stops here when there is no alert, since the next lines read its message.
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->message().rfind("Progress cannot be saved: ", 0), 0u) << alert->message();
  EXPECT_NE(alert->message().find(platform::dataDirectory()), std::string::npos) << alert->message();
  // Play goes on from the values held; further failed saves raise no second alert.
  AppSettings::setMyQC(300);
  // 300 + 200 = 500 can only come from the values held in memory, as the file behind them cannot
  // be opened. Both writes fail after the alert at start, and the count below must still be 1.
  AppSettings::addMyQC(200);
  platform::MainQueue::drain();
  EXPECT_EQ(AppSettings::getMyQC(), 500);
  EXPECT_EQ(platform::AlertCenter::shared().alertCount(), 1u);
}

// Something outside the game makes the store's writes fail during play: the
// player is told once, naming the folder, and plays on from the values held.
struct WriteFault {
  // Also serves as the name of the test case, once the characters that are not letters or digits
  // have been dropped.
  const char* what;
  // Breaks the store at this path; answers how to mend it, when it can be.
  std::function<std::function<void()>(const std::string& store)> make;
  // A piece of the alert's text that tells this fault from the others; it is looked for anywhere
  // in the message.
  const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WriteFault. Without it a failure would print the raw bytes of the struct.
void PrintTo(const WriteFault& fault, std::ostream* out) { *out << fault.what; }

// Adds the fault as a parameter while keeping the launch helpers and the clean-up of
// AppDelegateTest.
class FailingWriteTest : public AppDelegateTest, public ::testing::WithParamInterface<WriteFault> {};

// The fault is brought in after a healthy launch and one good write, so the alert has to come from
// a save during play and not from the check at start.
TEST_P(FailingWriteTest, IsToldOnceAndTheGamePlaysOn) {
  launch();
  ASSERT_EQ(platform::AlertCenter::shared().alertCount(), 0u);
  AppSettings::setMyQC(100);
  const std::string store = dataDir + "/userdefaults.sqlite";
  // Calling make breaks the store at once. What it returns is the way to undo that, or an empty
  // function when the damage is final.
  const std::function<void()> mend = GetParam().make(store);
  // Two writes fail in a row: 100 + 50 = 150 coins and 1 powerup stay in memory, and together they
  // may raise just one alert.
  AppSettings::addMyQC(50);
  AppSettings::addPowerups(1);
  // The alert count is read after the main queue has been drained, so an alert that was posted
  // there is included.
  platform::MainQueue::drain();
  EXPECT_EQ(AppSettings::getMyQC(), 150);
  EXPECT_EQ(AppSettings::getPowerups(), 1);
  ASSERT_EQ(platform::AlertCenter::shared().alertCount(), 1u);
  const std::string message = platform::AlertCenter::shared().visibleAlert()->message();
  // Position 0 makes this a prefix check. The blank after the folder ensures that the path ends
  // there and is not merely the start of a longer one.
  EXPECT_EQ(message.rfind("Progress cannot be saved: the data folder " + dataDir + " ", 0), 0u) << message;
  EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
  if (!mend) return;
  // Once the fault goes, the next write lands what the failed ones held.
  mend();
  // Writes an unrelated key on purpose. The coins and powerups are not set again, so they can
  // reach the file only if the store still remembers that they were not saved.
  AppSettings::setStage(2);
  // A second store object opened on the same file reads what is really on disk; asking the shared
  // one would just return the values in memory.
  platform::UserDefaults disk(store);
  EXPECT_EQ(disk.integerForKey("myqc"), 150);
  EXPECT_EQ(disk.integerForKey("powerups"), 1);
}

// Three ways to make a write fail while reads from memory go on: the row is refused, the folder is
// gone, or the file is locked. Only the lock can be undone, so only that case runs the second half
// of the test.
INSTANTIATE_TEST_SUITE_P(
    AppDelegateTest, FailingWriteTest,
    ::testing::Values(WriteFault{"a table that refuses every row",
                                 [](const std::string& store) -> std::function<void()> {
                                   sqlite3* db = nullptr;
                                   EXPECT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
                                   sqlite3_busy_timeout(db, 5000);  // the rating prompt may be writing its counters
                                   // The table keeps its name, but the CHECK turns away any row
                                   // whose type is 0 or more. The file still opens and the
                                   // statement still prepares; it is the insert that fails, with
                                   // SQLite's constraint error.
                                   EXPECT_EQ(sqlite3_exec(
                                                 db,
                                                 "DROP TABLE defaults; CREATE TABLE defaults(key TEXT PRIMARY KEY NOT "
                                                 "NULL, type INTEGER NOT NULL CHECK(type < 0), value)",
                                                 nullptr, nullptr, nullptr),
                                             SQLITE_OK);
                                   // Closing this connection leaves no lock behind, so the failure
                                   // seen later is the constraint and not a busy database.
                                   sqlite3_close(db);
                                   return nullptr;
                                 },
                                 "constraint"},
                      WriteFault{"the data folder deleted",
                                 [](const std::string& store) -> std::function<void()> {
                                   // The parent of the store's path is the data folder itself, so
                                   // the whole folder disappears while the game is still using it.
                                   std::filesystem::remove_all(std::filesystem::path(store).parent_path());
                                   return nullptr;
                                 },
                                 "removed while the game ran"},
                      WriteFault{"another program holding the lock",
                                 [](const std::string& store) -> std::function<void()> {
                                   sqlite3* db = nullptr;
                                   EXPECT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
                                   sqlite3_busy_timeout(db, 5000);
                                   // BEGIN IMMEDIATE takes the write lock right away, without
                                   // waiting for a first write. The connection is left open,
                                   // because closing it would end the transaction and free the
                                   // lock.
                                   EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
                                   // The returned function takes over the open connection: it
                                   // gives up the lock and then closes the handle. The pointer is
                                   // captured by value, as the local variable is gone by the time
                                   // it runs.
                                   return [db] {
                                     sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                                     sqlite3_close(db);
                                   };
                                 },
                                 "locked"}),
    [](const ::testing::TestParamInfo<WriteFault>& param) {
      // GoogleTest allows only letters, digits and underscores in a test name, so blanks are left
      // out: "the data folder deleted" becomes "thedatafolderdeleted". The names must stay
      // distinct after that. The cast to unsigned char is needed because isalnum is undefined for
      // negative values.
      std::string name;
      for (const char* c = param.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

// Covers how the countdown is worked out at launch from the stored date, the stored seconds, the
// collected-before flag and the way the game was opened.
TEST_F(AppDelegateTest, BonusCatchUp) {
  const auto now = clock->now();
  struct Case {
    const char* name;
    bool storedDate;
    double secondsSinceDate;  // negative: the clock was set back
    int storedBonus;
    // Matters when no date is stored: it separates a new player, whose bonus is ready, from one
    // who has to wait the full interval.
    bool everCollected;
    bool fromNotification;
    int expected;
    int notifications;
  };
  // The seconds away are taken from the stored count and the result stops at 0: 5000 - 1000 =
  // 4000, while 5000 - 20000 gives 0. A count above the interval is cut to the interval first,
  // hence kBonusIntervalSec - 10. The two rows without a stored date expect one scheduled
  // notification, the others none.
  const Case cases[] = {
      {"first launch ever: ready at once", false, 0, 0, false, false, 0, 1},
      {"collected before, never in background", false, 0, 0, true, false, kBonusIntervalSec, 1},
      {"resumes from the stored seconds", true, 1000, 5000, false, false, 4000, 0},
      {"long away gives ready", true, 20000, 5000, false, false, 0, 0},
      {"clock set back takes nothing", true, -3600, 5000, false, false, 5000, 0},
      {"stored count out of range is clamped", true, 10, 999999, false, false, kBonusIntervalSec - 10, 0},
      {"stored count below 0 (the timer ran on) reads ready", true, 0, -3, false, false, 0, 0},
      {"launch from the notification stays ready", true, 100, 5000, false, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each row its own settings and its own delegate. The SetUp of the last row is matched
    // by the TearDown that GoogleTest calls at the end.
    TearDown();
    SetUp();
    if (c.storedDate) {
      // A negative span moves the date forward: -3600 stores a time one hour ahead of now, as
      // after a clock that was set back. The cast is required because seconds in floating point do
      // not convert by themselves to the clock's integer ticks.
      storeBackground(now - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                std::chrono::duration<double>(c.secondsSinceDate)),
                      c.storedBonus);
    }
    AppSettings::setBonusFirstType(c.everCollected);
    platform::LaunchOptions launchOptions;
    // A default-constructed notification is enough, since it is its presence that marks the
    // launch. The expected result is then 0 and not 5000 - 100 = 4900.
    if (c.fromNotification) launchOptions.localNotification = platform::LocalNotification{};
    launch(launchOptions);
    EXPECT_EQ(g_nBonusTimeSec, c.expected);
    EXPECT_EQ(notificationsScheduled(), c.notifications);
  }
}

TEST_F(AppDelegateTest, CatchUpRunsOncePerStayInTheBackground) {
  // The stored date equals the current time, so the launch itself takes nothing off and the count
  // starts at exactly 5000.
  storeBackground(clock->now(), 5000);
  launch();
  ASSERT_EQ(g_nBonusTimeSec, 5000);
  // Focus changes are no stay in the background: nothing is taken off.
  for (int i = 0; i < 3; ++i) {
    platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  }
  EXPECT_EQ(g_nBonusTimeSec, 5000);
  // A stay of 100 s takes 100 s off once, and the held timer adds nothing.
  backgroundFor(100);
  // Gives the one-second timer its chance to run after the clock has jumped. If it made up for the
  // ticks it missed, the 100 seconds would be taken off a second time.
  platform::RunLoop::shared().runDue();
  EXPECT_EQ(g_nBonusTimeSec, 4900);
  // Coming back into focus again must not reuse the stay that has already been accounted for.
  platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(g_nBonusTimeSec, 4900);
  // Entering the background stored the seconds left at that moment.
  EXPECT_EQ(AppSettings::getBonusTime(), 5000);
  EXPECT_FALSE(g_titleScreenOpenedThisSession);
}

// Starts three seconds before the bonus is due, so that the ticks cross zero within the test.
TEST_F(AppDelegateTest, TimerCountsDownAndPlaysTheReadySoundOnce) {
  storeBackground(clock->now(), 3);
  launch();
  ASSERT_EQ(g_nBonusTimeSec, 3);
  // Counts the requests for the ready sound alone; other effects that were played are ignored.
  auto readySounds = [] {
    int n = 0;
    for (const auto& r : engine::AudioEngine::shared().requestsOf(engine::AudioRequest::Kind::PlayEffect))
      if (r.file == "buycoins.mp3") ++n;
    return n;
  };
  // Six ticks take the count from 3 to -3. Zero is passed on the way and three ticks follow it,
  // which shows that the sound is not repeated while the count stays below zero.
  for (int i = 0; i < 6; ++i) advance(1.0);
  EXPECT_EQ(g_nBonusTimeSec, -3);  // no lower bound while no title raises it
  EXPECT_EQ(readySounds(), 1);
  EXPECT_TRUE(delegate->m_fSound);
}

TEST_F(AppDelegateTest, NotificationFiresThreeHoursLaterOnTheWholeSecond) {
  // A time 42.8 s past a whole second count. The fraction is dropped before the three hours are
  // added: 42800 ms becomes 42000 ms, plus 10800000 ms.
  auto at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1800000000000LL + 42800));
  auto fire = AppDelegate::bonusFireDate(at);
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(fire.time_since_epoch()).count(),
            1800000000000LL + 42000 + 10800000);
  launch();
  // Called twice in a row, since a second call has to replace the pending notification and not add
  // to it. Otherwise the player would be told several times about the same bonus.
  delegate->setLocalNotification();
  delegate->setLocalNotification();
  auto scheduled = platform::LocalNotifications::shared().scheduledNotifications();
  ASSERT_EQ(scheduled.size(), 1u);  // scheduling twice leaves the later one
  EXPECT_EQ(scheduled[0].alertBody, "Your bonus is waiting for you now. Come and collect it.");
  EXPECT_EQ(scheduled[0].alertAction, "Collect");
  EXPECT_EQ(scheduled[0].applicationIconBadgeNumber, 1);
}

// Passes answers straight to the parser, without a server, to fix how odd values are read.
TEST_F(AppDelegateTest, PrizeThresholdAnswers) {
  launch();
  struct Case {
    const char* body;
    int score, time, coins;
  };
  // Numbers and strings of digits are both accepted. A missing key gives 0, and so does text that
  // is not JSON. Fractions are cut off (99.7 gives 99), and values beyond the range of int stop at
  // its ends: 1e20 gives INT_MAX and "-99999999999" gives INT_MIN.
  const Case cases[] = {
      {R"({"scoreForPrize": 120000, "timeForPrize": 90, "coinsForPrize": 150})", 120000, 90, 150},
      {R"({"scoreForPrize": "120000", "timeForPrize": "80", "coinsForPrize": "7"})", 120000, 80, 7},
      {R"({"scoreForPrize": 5})", 5, 0, 0},
      {R"({})", 0, 0, 0},
      {"not json at all", 0, 0, 0},
      {R"({"scoreForPrize": 99.7, "timeForPrize": 1e20, "coinsForPrize": "-99999999999"})", 99, INT_MAX, INT_MIN},
  };
  for (const auto& c : cases) {
    // Starts from 1 so that an expected 0 must really have been written. The other two values
    // carry over from the row before, where 80 and 7 have to turn into 0 and 0.
    delegate->scoreForPrize = 1;
    delegate->applyConstantsAnswer(c.body);
    EXPECT_EQ(delegate->scoreForPrize, c.score) << c.body;
    EXPECT_EQ(delegate->timeForPrize, c.time) << c.body;
    EXPECT_EQ(delegate->coinsForPrize, c.coins) << c.body;
  }
  // An answer that parses into a list cannot be read: nothing changes.
  delegate->scoreForPrize = 11;
  delegate->timeForPrize = 12;
  // Valid JSON, but not an object. This differs from the text that does not parse: there the
  // values become 0, here 11 and 12 must survive.
  delegate->applyConstantsAnswer("[1, 2, 3]");
  EXPECT_EQ(delegate->scoreForPrize, 11);
  EXPECT_EQ(delegate->timeForPrize, 12);
}

TEST_F(AppDelegateTest, DeviceIdentifierIsFortyLowerCaseHexDigits) {
  launch();
  std::string odin = delegate->getODIN1();
  // A SHA-1 digest has 20 bytes, which makes 40 hex digits.
  ASSERT_EQ(odin.size(), 40u);
  EXPECT_EQ(odin.find_first_not_of("0123456789abcdef"), std::string::npos);
  // A well-known digest for a fixed input; it pins the algorithm and the lower-case output, where
  // the checks above see only the shape.
  EXPECT_EQ(AppDelegate::SHA1Digest("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST_F(AppDelegateTest, GameCenterFrontAndEventNames) {
  launch();
  struct Band {
    int score;
    const char* event;
  };
  // Probes both sides of a limit. A score equal to the limit still belongs to the band below: 5000
  // counts as less, 5001 as past 5,000, and 1000000 stays with 500,000 until 1000001. Negative
  // scores fall into the lowest band.
  for (const Band& b : {Band{5000, "GOT-LESS-5,000"}, Band{5001, "GOT_5,000"}, Band{1000000, "GOT_500,000"},
                        Band{1000001, "GOT_1,000,000"}, Band{-3, "GOT-LESS-5,000"}}) {
    EXPECT_EQ(AppDelegate::gameOverEventName(b.score), b.event) << b.score;
  }
  // Drops what the launch recorded, so that the loop sees only the calls made from here on.
  services::ServiceRecorder::shared().clear();
  // Zero and negative scores must not be reported. Of the three submissions only the last may
  // reach Game Center.
  delegate->submitScore(0);
  delegate->submitScore(-5);
  delegate->submitScore(1);
  platform::MainQueue::drain();
  int reports = 0;
  for (const auto& call : services::ServiceRecorder::shared().calls()) {
    if (call.service == "gameCenter" && call.call == "reportScore") {
      ++reports;
      // The fallback of -1 makes a report without a value fail instead of passing unnoticed.
      EXPECT_EQ(call.args.value("value", -1), 1);
    }
  }
  EXPECT_EQ(reports, 1);
}

TEST_F(AppDelegateTest, TournamentStartAndEndPostTheirNotifications) {
  launch();
  std::vector<std::pair<std::string, int64_t>> heard;
  auto& centre = platform::NotificationCenter::defaultCenter();
  for (const char* name : {"START_TOURNAMENT", "TOURNAMENT_ENDED"}) {
    // The fixture's address serves as the observer's identity, so one removeObserver call drops
    // both registrations. The callback writes to a local vector by reference and must not outlive
    // it.
    centre.addObserver(this, name, [&heard](const platform::Notification& n) {
      // -1 stands for a notification that carries no object. any_cast requires exactly int64_t, so
      // an object posted with another integer type would throw here.
      int64_t length = -1;
      if (n.object.has_value()) length = std::any_cast<int64_t>(n.object);
      heard.emplace_back(n.name, length);
    });
  }
  delegate->initTournamentService();
  delegate->initTournamentService();  // once per process
  EXPECT_TRUE(delegate->isTournamentServiceInitialized);
  // The second member, 300, is expected back as the object of the start notification; the end
  // notification carries none.
  delegate->tournamentDidStartWithDetails({"t1", 300});
  delegate->tournamentDidEnd();
  // Has to happen before the end of the test, as the observers refer to the local vector.
  centre.removeObserver(this);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], (std::pair<std::string, int64_t>{"START_TOURNAMENT", 300}));
  EXPECT_EQ(heard[1], (std::pair<std::string, int64_t>{"TOURNAMENT_ENDED", -1}));
}

TEST_F(AppDelegateTest, UrlsGoToTheTournamentServiceFirstAndEmptyOnesAreRefused) {
  launch();
  // Built from the configured application id, because the scheme "fb" plus that id is what marks a
  // link as meant for this game.
  const std::string facebookUrl = "fb" + platform::BuildConfig::shared().get(platform::config::kFacebookAppId) +
                                  "://authorize#token=x";
  const std::string tournamentUrl = "quimbletournament://join/7";
  // Which services were asked, in order, and the answer.
  const struct {
    std::string url;
    bool newerEntry;  // openURL:sourceApplication:annotation:, else handleOpenURL:
    std::vector<std::string> asked;
    bool taken;
  } cases[] = {
      {tournamentUrl, true, {"tournament"}, true},
      {facebookUrl, true, {"tournament", "facebook"}, true},
      {"other://x", true, {"tournament", "facebook"}, false},
      {"", true, {}, false},
      {facebookUrl, false, {"facebook"}, true},
      {tournamentUrl, false, {"facebook"}, false},
      {"", false, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url + (c.newerEntry ? " (openURL)" : " (handleOpenURL)"));
    // Cleared for each row, so the list below holds only the services asked about this address.
    services::ServiceRecorder::shared().clear();
    bool taken = c.newerEntry ? delegate->openURL(c.url, "com.example.source") : delegate->handleOpenURL(c.url);
    EXPECT_EQ(taken, c.taken);
    std::vector<std::string> asked;
    // Other calls that a service records while it handles a link are skipped; the order of the
    // questions is kept and compared as a whole.
    for (const auto& call : services::ServiceRecorder::shared().calls())
      if (call.call == "handleOpenURL") asked.push_back(call.service);
    EXPECT_EQ(asked, c.asked);
  }
}

TEST_F(AppDelegateTest, RewardsButtonIsTheSameButtonAtTheSamePlace) {
  const struct {
    platform::DeviceProfile profile;
    engine::Vec2 origin;
  } cases[] = {{platform::DeviceProfile::IPad, {870, 630}}, {platform::DeviceProfile::IPhone, {400, 230}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin.x);
    TearDown();
    SetUp();
    // Comes after SetUp, because TearDown puts the profile back to IPad, and before launch(), so
    // that the delegate starts on the right device.
    platform::Device::current().setProfile(c.profile);
    launch();
    delegate->displayRewardsButton();
    // Keeps a handle of its own on the button, so that it can be examined while hidden and
    // compared after it is shown again.
    auto first = delegate->rewardsButton;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame().origin, c.origin);
    // Hiding takes the button off its parent view but does not discard it. Showing it again must
    // bring back the same object at the same origin, not a second button.
    delegate->hideRewardsButton();
    EXPECT_FALSE(first->isInSuperview());
    delegate->displayRewardsButton();
    EXPECT_EQ(delegate->rewardsButton, first);
    EXPECT_TRUE(first->isInSuperview());
    EXPECT_EQ(first->frame().origin, c.origin);
  }
}

// Language 0 returns file names and titles unchanged; language 1 adds "_ch" to them and reads
// another text table.
TEST_F(AppDelegateTest, LocalisationHelpers) {
  launch();
  EXPECT_EQ(delegate->getLocalizeString("resetbutton.png"), "resetbutton.png");
  EXPECT_EQ(delegate->getLocalizeString1("title"), "title");
  // Language 0 reads the "English" table; a key it lacks comes back as it is.
  EXPECT_EQ(delegate->getLocalizeString2("notenough"),
            "Not enough coins! Collect more coins on the hills to buy this.");
  EXPECT_EQ(delegate->getLocalizeString2("no such key"), "no such key");
  // The language is changed after launch and takes effect on the next call, so the helpers look at
  // the field each time.
  delegate->m_nLanguage = 1;
  // The suffix goes in front of the extension: "resetbutton" + "_ch" + ".png". A name that is
  // nothing but an extension has no stem to extend and gives an empty string.
  EXPECT_EQ(delegate->getLocalizeString("resetbutton.png"), "resetbutton_ch.png");
  EXPECT_EQ(delegate->getLocalizeString(".png"), "");
  // This variant has no extension to respect and simply appends the suffix.
  EXPECT_EQ(delegate->getLocalizeString1("title"), "title_ch");
  EXPECT_EQ(delegate->getLocalizeString2("notenough"), "金币不足！去山丘上收集更多金币再来购买吧。");
}

// The life-cycle handlers by what each leaves behind.
TEST_F(AppDelegateTest, LifeCycleHandlersClearTheBadgeDropUnusedTexturesAndZeroTheNextStep) {
  launch();
  auto& badge = platform::LocalNotifications::shared();

  // The badge and the flag are first set to values the handler has to change; with their starting
  // values the checks would pass even if nothing happened.
  badge.setApplicationIconBadgeNumber(3);
  g_titleScreenOpenedThisSession = true;
  platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_EQ(badge.applicationIconBadgeNumber(), 0) << "entering the background";
  EXPECT_FALSE(g_titleScreenOpenedThisSession);
  // Back to the foreground, so that the following steps act on a running game.
  platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_RESTORED);

  badge.setApplicationIconBadgeNumber(2);
  // A notification that arrives during play must leave the countdown alone. That differs from a
  // launch through the notification, which makes the bonus ready.
  g_nBonusTimeSec = 1234;
  delegate->didReceiveLocalNotification({});
  EXPECT_EQ(badge.applicationIconBadgeNumber(), 0) << "a bonus notification while running";
  EXPECT_EQ(g_nBonusTimeSec, 1234);

  // A memory warning drops what nothing holds and keeps what a node holds.
  auto& textures = engine::TextureCache::sharedTextureCache();
  auto& frames = engine::SpriteFrameCache::sharedSpriteFrameCache();
  // This local handle is what keeps the texture in use during the memory warning.
  auto kept = textures.addImage("BgBox.png");
  ASSERT_TRUE(kept);
  // The returned handle is dropped at the end of the statement, so from here on only the cache
  // refers to this texture.
  ASSERT_TRUE(textures.addImage("BgBox1.png"));
  // The frame refers to the texture that is held, but nobody holds the frame itself. It therefore
  // has to go while its texture stays.
  frames.addSpriteFrame(engine::SpriteFrame::create(kept, engine::Rect(0, 0, 4, 4)), "unused-frame");
  ASSERT_TRUE(frames.hasSpriteFrame("unused-frame"));
  delegate->applicationDidReceiveMemoryWarning();
  EXPECT_TRUE(textures.textureForKey("BgBox.png"));
  EXPECT_FALSE(textures.textureForKey("BgBox1.png"));
  EXPECT_FALSE(frames.hasSpriteFrame("unused-frame"));

  auto& director = engine::Director::sharedDirector();
  // Makes sure that the flag is not already set, so that the check after the call can be credited
  // to the handler.
  ASSERT_FALSE(director.isNextDeltaTimeZero());
  // After a jump of the system clock the time since the last frame is meaningless; a zero step
  // keeps the game from leaping ahead.
  delegate->applicationSignificantTimeChange();
  EXPECT_TRUE(director.isNextDeltaTimeZero());
}

// Every return to the foreground counts as a use of the rating prompt that may
// ask: the fifth use, counting the launch, brings the question.
TEST_F(AppDelegateTest, ReturnsToTheForegroundCountForTheRatingPrompt) {
  // Replaces the real connection check, so the outcome does not depend on the machine's network.
  // It has to be in place before the launch, which already counts as the first use.
  Ratenudge::sharedInstance().setNetworkCheck([] { return true; });
  launch();
  auto asked = [] {
    // The order matters: first the counting has to finish, then the main queue is run to show a
    // question it may have posted. Draining first could miss that question.
    Ratenudge::sharedInstance().waitForCounting();
    platform::MainQueue::drain();
    return platform::AlertCenter::shared().visibleAlert() != nullptr;
  };
  EXPECT_FALSE(asked());
  // i is the number of the use. The launch was number 1, so these three returns are uses 2 to 4
  // and must stay silent; the return after the loop is the fifth.
  for (int i = 2; i <= 4; ++i) {
    backgroundFor(10);
    EXPECT_FALSE(asked()) << "use " << i;
  }
  backgroundFor(10);
  EXPECT_TRUE(asked());
}

// Where the two web requests go and what comes back of them.
TEST_F(AppDelegateTest, PrizeThresholdsAndInstallReportAskTheirServers) {
  TestServer server(thresholdServer);
  pointHostsAt(server);
  launch();
  // Uses the steady clock, since a real server on real threads does not follow the fixture's
  // clock. The limit only keeps a failing run from hanging.
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Waits for both facts, because neither implies the other: the server may have seen two requests
  // before the answer is applied, or the answer may be applied before the install report arrives.
  while ((server.requestLines().size() < 2 || delegate->scoreForPrize != 123456) &&
         std::chrono::steady_clock::now() < limit) {
    // Answers are handed over through the main queue, so without draining it here the thresholds
    // would not change however long the loop ran.
    platform::MainQueue::drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  auto lines = server.requestLines();
  // The two requests may arrive in either order. After sorting, "getconstants" stands before
  // "trackinstall", as in the expected list.
  std::sort(lines.begin(), lines.end());
  // The identifier is the SHA-1 of the hardware address in upper case.
  auto address = platform::HardwareAddress::firstNonLoopback();
  // On a machine with no interface besides loopback the delegate returns this fixed text, and the
  // install report then carries the digest of the text.
  const std::string mac = address ? address->text(true) : "if_nametoindex failure";
  EXPECT_EQ(delegate->getMacAddress(), mac);
  const std::vector<std::string> expected = {"GET /qv2/getconstants.php HTTP/1.1",
                                             "GET /qv2/trackinstall.php?odin=" + platform::sha1Hex(mac) + " HTTP/1.1"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(delegate->scoreForPrize, 123456);
  EXPECT_EQ(delegate->timeForPrize, 77);
  EXPECT_EQ(delegate->coinsForPrize, 55);
}

// A threshold answer belongs to the session that asked: one that arrives
// after that delegate is gone is dropped, not handed to its successor.
TEST_F(AppDelegateTest, AThresholdAnswerReachesOnlyTheDelegateThatAsked) {
  TestServer server(thresholdServer);
  pointHostsAt(server);
  // Completions are held here until the test runs them.
  std::mutex mutex;
  // Filled by the poster below, possibly from another thread, and emptied by the test; each access
  // goes through the mutex.
  std::vector<std::function<void()>> held;
  // Takes the place of the main queue for finished requests, so the test decides when an answer is
  // delivered. That makes it possible to destroy the delegate between arrival and delivery.
  platform::HttpClient::setPoster([&](std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex);
    held.push_back(std::move(task));
  });
  auto heldCount = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return held.size();
  };
  auto runHeld = [&] {
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // The list is swapped out under the lock and run outside it. A task that posts another one
      // would otherwise wait for a mutex its own thread holds.
      tasks.swap(held);
    }
    for (auto& t : tasks) t();
  };
  // Polls in real time until n answers are held, then insists on exactly n. A failed assertion
  // leaves only this lambda, not the test that called it.
  auto waitForAnswers = [&](size_t n) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (heldCount() < n && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(heldCount(), n);
  };

  launch();  // asks for the thresholds and reports the install
  waitForAnswers(2);
  runHeld();
  // Shows that a held answer does reach a living delegate; without this the check at the end would
  // prove little.
  EXPECT_EQ(delegate->scoreForPrize, 123456);

  backgroundFor(1);  // the return to the foreground asks again
  waitForAnswers(2);
  AppDelegate::Options o;
  o.headless = true;
  // The old delegate goes first, while its answers are still held. The new one is built but not
  // launched, so it sends no request and any change to its thresholds would have to come from its
  // predecessor's answers.
  delegate.reset();
  delegate = std::make_unique<AppDelegate>(o);
  runHeld();
  // The poster refers to locals of this test, so it must be removed before they go out of scope.
  platform::HttpClient::setPoster(nullptr);
  // The starting values, not the 123456, 77 and 55 that the held answer carried.
  EXPECT_EQ(delegate->scoreForPrize, 100000);
  EXPECT_EQ(delegate->timeForPrize, 100);
  EXPECT_EQ(delegate->coinsForPrize, 100);
}

TEST_F(AppDelegateTest, TheWorkBeforeTheWindowRunsOnceAtLaunchBeforeTheFirstScene) {
  // The desktop run starts its start-up workers here: once SDL is up (the
  // launch comes after it), never after the first scene has been made.
  std::vector<std::string> order;
  AppDelegate::Options o;
  o.headless = true;
  // Both callbacks append to the same list, so comparing it as a whole checks the order and also
  // that each ran exactly once. The options are built here because launch() sets no beforeWindow.
  o.beforeWindow = [&] { order.push_back("before window"); };
  o.firstScene = [&] {
    order.push_back("first scene");
    return std::make_shared<engine::Layer>();
  };
  delegate = std::make_unique<AppDelegate>(o);
  platform::Application::shared().launchForTest(*delegate, {});
  platform::MainQueue::drain();
  EXPECT_EQ(order, (std::vector<std::string>{"before window", "first scene"}));
}

TEST_F(AppDelegateTest, LifeCyclePausesAndStopsTheDirector) {
  launch();
  auto& director = engine::Director::sharedDirector();
  // Losing the focus only pauses the director, whereas minimizing stops its animation; the two
  // states are checked separately.
  platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(director.isPaused());
  platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(director.isPaused());
  platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_FALSE(director.isAnimating());
  platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(director.isAnimating());
  // While a video plays, the return to the foreground must not start the director again.
  g_bVideoPlay = true;
  platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(director.isAnimating());
  // Put back by hand, since the SetUp and TearDown of this fixture do not touch this global.
  g_bVideoPlay = false;
}

TEST_F(AppDelegateTest, GameCenterViewsArePresentedAndDismissedByTheirDone) {
  launch();
  // Collects the names of plain analytics events in the order they were logged; events with
  // parameters are recorded under another call and left out.
  auto events = [] {
    std::vector<std::string> names;
    for (const auto& c : services::ServiceRecorder::shared().calls("analytics"))
      if (c.call == "logEvent") names.push_back(c.args.value("name", ""));
    return names;
  };
  delegate->showLeaderboard();
  auto* board = delegate->presentedLeaderboard();
  ASSERT_TRUE(board);
  EXPECT_TRUE(board->isPresented());
  EXPECT_EQ(board->category(), "qv2leaderboard");
  EXPECT_EQ(board->timeScope(), services::LeaderboardTimeScope::AllTime);
  EXPECT_FALSE(board->shouldAutorotateToInterfaceOrientation(1)) << "the game's own landscape view";
  // Ends the view from its own side, as the player would. The delegate then lets go of it, so the
  // pointer must not be used after this line.
  board->done();
  EXPECT_TRUE(delegate->presentedViews().empty());

  delegate->showAchievements();
  auto* achievements = delegate->presentedAchievements();
  ASSERT_TRUE(achievements);
  EXPECT_TRUE(achievements->isPresented());
  EXPECT_FALSE(achievements->shouldAutorotateToInterfaceOrientation(2));
  achievements->done();
  EXPECT_TRUE(delegate->presentedViews().empty());
  // Drains the queue before the events are read, so that an event posted there is counted too.
  // Each view has to be logged exactly once.
  platform::MainQueue::drain();

  auto names = events();
  EXPECT_EQ(std::count(names.begin(), names.end(), "ViewLeaderboard"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Show achievements"), 1);
}

TEST_F(AppDelegateTest, FacebookTokenIsRestoredOnlyWhenWholeAndProfileFeedsTheActivationEvent) {
  // A session is restored only when a token of at least three characters and a date are both
  // stored: "abc" passes, "ab" is too short, and a longer token without a date is refused.
  const struct {
    const char* name;
    const char* token;  // nullptr: none stored
    bool date;
    bool restored;
  } cases[] = {{"token and date", "abc", true, true},
               {"token too short", "ab", true, false},
               {"no date", "abcdef", false, false},
               {"nothing stored", nullptr, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    auto& secure = platform::SecureStore::shared();
    if (c.token) secure.set("access_token", c.token);
    // The date stored is the current time, yet the restored session expires in the distant future.
    // What counts is that a date exists, not its value.
    if (c.date) secure.setDate("exp_date", clock->now());
    launch();
    ASSERT_TRUE(delegate->facebook);
    if (c.restored) {
      EXPECT_EQ(delegate->facebook->accessToken(), c.token);
      EXPECT_EQ(delegate->facebook->expirationDate(), services::FacebookClient::distantFuture());
    } else {
      EXPECT_TRUE(delegate->facebook->accessToken().empty());
    }
  }

  // The profile of an answer: both values send the activation's event; a
  // later answer without a name removes it and the event is no longer sent.
  auto detailEvents = [] {
    // Counts the activation's events and checks their contents along the way, so a wrong id or
    // name fails even when the count is right.
    int n = 0;
    for (const auto& c : services::ServiceRecorder::shared().calls("analytics"))
      if (c.call == "logEventWithParameters" && c.args.value("name", "") == "sessionWithUserFBDetails") {
        ++n;
        EXPECT_EQ(c.args["parameters"]["userId"], "1001");
        EXPECT_EQ(c.args["parameters"]["userName"], "Pip");
      }
    return n;
  };
  auto& defaults = platform::UserDefaults::standardUserDefaults();
  delegate->requestDidLoad({}, nlohmann::json{{"name", "Pip"}, {"id", "1001"}});
  EXPECT_EQ(defaults.stringForKey("qv2_fb_username").value_or(""), "Pip");
  // Clears the record so that the count covers this one activation and not the launch.
  services::ServiceRecorder::shared().clear();
  delegate->applicationDidBecomeActive();
  EXPECT_EQ(detailEvents(), 1);
  // The id is still there, but the missing name removes the stored one. Since the event needs both
  // values, the next activation sends none.
  delegate->requestDidLoad({}, nlohmann::json{{"id", "1001"}});
  EXPECT_FALSE(defaults.stringForKey("qv2_fb_username"));
  services::ServiceRecorder::shared().clear();
  delegate->applicationDidBecomeActive();
  EXPECT_EQ(detailEvents(), 0);
}

TEST_F(AppDelegateTest, ScoreShareSignsInAndOpensTheFeedDialogEachTime) {
  launch();
  EXPECT_EQ(AppDelegate::scoreDescription(12345), "I just played Quimble Velko 2 and scored 12345.  Try to beat me!");
  services::ServiceRecorder::shared().clear();
  // Two shares in a row: each must ask for a sign-in and open a dialog of its own, without waiting
  // for the first to be answered.
  delegate->submitScoreToFacebook(12345);
  delegate->submitScoreToFacebook(7);
  int signIns = 0;
  std::vector<nlohmann::json> dialogs;
  for (const auto& c : services::ServiceRecorder::shared().calls("facebook")) {
    if (c.call == "signIn") ++signIns;
    if (c.call == "dialog") dialogs.push_back(c.args);
  }
  EXPECT_EQ(signIns, 2);
  // Has to stop the test on failure, as both entries are indexed below.
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0]["name"], "stream.publish");
  EXPECT_EQ(dialogs[0]["params"]["caption"], "Addicting game");
  EXPECT_EQ(dialogs[0]["params"]["name"], "Quimble Velko 2");
  EXPECT_EQ(dialogs[0]["params"]["description"], AppDelegate::scoreDescription(12345));
  // Built from the configured host, so the address of the picture follows the build's settings.
  EXPECT_EQ(dialogs[0]["params"]["picture"],
            "http://" + platform::BuildConfig::shared().get(platform::config::kProductHost) + "/iphone/114.png");
  EXPECT_EQ(dialogs[0]["params"]["link"], platform::BuildConfig::shared().get(platform::config::kStorePageUrl));
  EXPECT_EQ(dialogs[1]["params"]["description"], AppDelegate::scoreDescription(7));
}

// A sign-in keeps the session in the secure store, so the next launch
// restores it, and sends the waiting picture as one photo post.
TEST_F(AppDelegateTest, SignInKeepsTheSessionAndPostsTheWaitingPicture) {
  launch();
  // Makes the sign-in able to succeed. The cast is to a reference, so a client of another type
  // would throw here instead of giving a null pointer.
  dynamic_cast<services::LocalFacebookClient&>(*delegate->facebook).setReachable(true);
  // Four bytes are enough: the recorder notes the length and not the contents, which is why "<4
  // bytes>" is expected further down.
  delegate->chaImg = {0x89, 'P', 'N', 'G'};
  delegate->m_fImagePost = true;
  services::ServiceRecorder::shared().clear();
  delegate->login();
  platform::MainQueue::drain();
  const std::string token = delegate->facebook->accessToken();
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(platform::SecureStore::shared().get("access_token").value_or(""), token);
  EXPECT_TRUE(platform::SecureStore::shared().getDate("exp_date"));
  // Cleared by the post. This is what keeps the second sign-in below from sending the same picture
  // again.
  EXPECT_FALSE(delegate->m_fImagePost);
  std::vector<nlohmann::json> posts;
  for (const auto& c : services::ServiceRecorder::shared().calls("facebook"))
    if (c.call == "requestWithGraphPath") posts.push_back(c.args);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0]["graphPath"], "me/photos");
  EXPECT_EQ(posts[0]["httpMethod"], "POST");
  EXPECT_EQ(posts[0]["params"]["source"], "<4 bytes>");
  // A second sign-in with nothing waiting posts nothing.
  services::ServiceRecorder::shared().clear();
  delegate->login();
  platform::MainQueue::drain();
  for (const auto& c : services::ServiceRecorder::shared().calls("facebook")) EXPECT_NE(c.call, "requestWithGraphPath");
}

// On the desktop an alert answers the keyboard: return presses the last
// (confirming) button, escape the cancel button.
TEST_F(AppDelegateTest, AlertKeysPressTheConfirmingAndTheCancelButton) {
  launch();
  EngineBridge bridge(nullptr);
  const struct {
    const char* key;
    std::string cancel;
    std::vector<std::string> others;
    // Buttons are counted from the cancel button, if there is one: No is 0, Maybe 1, Yes 2. With
    // an empty cancel text Ok takes index 0, and escape then has no button to press.
    int pressed;  // -1: none
  } cases[] = {
      {"return", "No", {"Maybe", "Yes"}, 2},
      {"escape", "No", {"Maybe", "Yes"}, 0},
      {"return", "", {"Ok"}, 0},
      {"escape", "", {"Ok"}, -1},
  };
  for (const auto& c : cases) {
    // The negated empty() adds 1 when there is a cancel button: 2 + 1 = 3 buttons, or 1 + 0 = 1.
    SCOPED_TRACE(std::string(c.key) + " with " + std::to_string(c.others.size() + !c.cancel.empty()) + " buttons");
    // Removes the alert of the previous row. After an escape without a cancel button it may still
    // be open and would receive the next key.
    platform::AlertCenter::shared().reset();
    // Stays at -1 unless the callback runs, which is how a key that presses nothing is recognised.
    int pressed = -1;
    auto alert = platform::AlertView::create("", "Sure?", c.cancel, c.others,
                                             [&pressed](platform::AlertView&, int index) { pressed = index; });
    alert->show();
    bridge.keyPressed(c.key);
    EXPECT_EQ(pressed, c.pressed);
  }
}

}  // namespace
