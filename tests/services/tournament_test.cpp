/*
 * Checks a local tournament service and its notification banner under a manual clock. The running
 * state changes at once, while the delegate hears of a start or an end when the main queue is
 * drained, so the tests look at both sides of drainAll(). Hub keeps the length of each tournament
 * it was told of and counts the ends.
 */
#include "services/LocalTournamentService.h"

#include <stdexcept>

#include "engine/NullRenderDevice.h"
#include "platform/Device.h"
#include "service_test_support.h"

namespace {
using namespace services;
using namespace std::chrono_literals;

struct Hub : TournamentServiceDelegate {
  std::vector<int64_t> started;
  int ended = 0;
  void tournamentDidStartWithDetails(const TournamentDetails& d) override { started.push_back(d.lengthInSeconds); }
  void tournamentDidEnd() override { ++ended; }
};

class TournamentTest : public servicetest::ServiceTest {
 protected:
  // The base SetUp runs first because it resets the services; the manual clock is shared before
  // the service under test is built.
  void SetUp() override {
    ServiceTest::SetUp();
    clock = std::make_shared<platform::ManualClock>();
    platform::Clock::setShared(clock);
    service = std::make_shared<LocalTournamentService>();
    banner = service->notificationBanner();
    banner->setNotificationPosition(1);
  }
  // Kept out of SetUp so that tests can also use the service before it is initialised.
  void init() { service->initialize("c0ffee", {0, 1, true}, {&hub, banner.get()}); }

  std::shared_ptr<platform::ManualClock> clock;
  std::shared_ptr<LocalTournamentService> service;
  std::shared_ptr<TournamentNotificationBanner> banner;
  Hub hub;
};

TEST_F(TournamentTest, StartAndEndReachTheDelegateOnTheMainQueue) {
  init();
  service->startLocalTournament(90);
  EXPECT_TRUE(hub.started.empty());
  EXPECT_TRUE(service->isTournamentRunning());
  drainAll();
  // The braces make a list of one element, 90; parentheses would make 90 zeros.
  EXPECT_EQ(hub.started, std::vector<int64_t>{90});
  EXPECT_TRUE(banner->isShowingNotification());

  service->reportScore(100);
  service->reportScore(250);
  service->reportScore(180);
  service->endLocalTournament();
  EXPECT_FALSE(service->isTournamentRunning());
  EXPECT_EQ(hub.ended, 0);
  drainAll();
  EXPECT_EQ(hub.ended, 1);
  // The text names the best score: 250, although 180 was reported last.
  EXPECT_NE(banner->notificationText().find("250"), std::string::npos);

  service->reportScore(999);  // no tournament: dropped
  EXPECT_EQ(service->acceptedScores(), (std::vector<uint64_t>{100, 250, 180}));
  // Ending again with nothing running must not reach the delegate, so the count stays at 1.
  service->endLocalTournament();
  drainAll();
  EXPECT_EQ(hub.ended, 1);
}

TEST_F(TournamentTest, EndsWhenItsTimeIsUp) {
  init();
  service->startLocalTournament(60);
  drainAll();
  clock->advance(59s);
  EXPECT_TRUE(service->isTournamentRunning());
  // 59 s and 1 s make exactly 60 s, the full length, and that already counts as over. The state
  // answers so before the queue is drained; the delegate learns of it after.
  clock->advance(1s);
  EXPECT_FALSE(service->isTournamentRunning());
  drainAll();
  EXPECT_EQ(hub.ended, 1);
  // A second tournament may follow.
  service->startLocalTournament(30);
  drainAll();
  EXPECT_EQ(hub.started, (std::vector<int64_t>{60, 30}));
}

TEST_F(TournamentTest, DashboardNeedsTheServiceAndJoinsATournament) {
  EXPECT_THROW(service->showDashboard(), std::logic_error);
  service->initialize("", {}, {&hub, nullptr});  // no key: stays uninitialised
  EXPECT_FALSE(service->isInitialized());
  EXPECT_THROW(service->showDashboard(), std::logic_error);

  init();
  service->showDashboard();
  EXPECT_TRUE(service->isDashboardDisplayed());
  // The dashboard's answer comes through the queue: it closes the dashboard and starts a
  // tournament of the default length.
  drainAll();
  EXPECT_FALSE(service->isDashboardDisplayed());
  EXPECT_EQ(hub.started, std::vector<int64_t>{LocalTournamentService::kDefaultLength});

  // A dashboard closed before it answers starts nothing.
  service->endLocalTournament();
  drainAll();
  service->showDashboard();
  service->closeDashboard();
  drainAll();
  EXPECT_EQ(hub.started.size(), 1u);
}

TEST_F(TournamentTest, BadLengthsAndForfeits) {
  service->startLocalTournament(60);  // before initialise
  init();
  service->startLocalTournament(0);
  service->startLocalTournament(-5);
  drainAll();
  // None of the three starts above, one too early and two with lengths 0 and -5, may reach the
  // delegate, even after draining.
  EXPECT_TRUE(hub.started.empty());
  EXPECT_TRUE(logged("length above 0"));

  service->startLocalTournament(60);
  service->startLocalTournament(60);  // one at a time
  drainAll();
  EXPECT_EQ(hub.started.size(), 1u);
  service->reportForfeit();
  EXPECT_FALSE(service->isTournamentRunning());
  drainAll();
  EXPECT_EQ(hub.ended, 0);   // the player left; the game is not told of an end
  service->reportForfeit();  // nothing running: only recorded
  EXPECT_EQ(calls("tournament").back(), "reportForfeit");
}

TEST_F(TournamentTest, TakesOnlyItsOwnUrls) {
  EXPECT_TRUE(service->handleOpenURL("quimbletournament://join?t=1"));
  EXPECT_FALSE(service->handleOpenURL("fb381726354109283://authorize"));
  // The scheme has to open the URL; the same text further along is no match.
  EXPECT_FALSE(service->handleOpenURL("http://quimbletournament://"));
}

TEST_F(TournamentTest, BannerDrawsItsBarOnlyWhileAMessageShows) {
  engine::NullRenderDevice device;
  banner->visit(device);
  EXPECT_EQ(device.drawCalls(), 0u);
  banner->showNotification("Tournament started");
  banner->visit(device);
  EXPECT_GE(device.drawCalls(), 2u);  // the bar and its text
  ASSERT_EQ(banner->getChildren().size(), 1u);
  auto label = std::dynamic_pointer_cast<engine::LabelTTF>(banner->getChildren()[0]);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getString(), "Tournament started");
  EXPECT_EQ(banner->barRect().minY(), 0.f);  // position 1: the bottom
  EXPECT_FLOAT_EQ(label->getPosition().y, banner->barRect().midY());
  // Moving the bar to the top must take the label already on it along, without a new message.
  banner->setNotificationPosition(0);
  EXPECT_FLOAT_EQ(banner->barRect().maxY(), platform::Device::current().screenHeightPoints());
  EXPECT_FLOAT_EQ(label->getPosition().y, banner->barRect().midY());
  banner->showNotification("Tournament over");
  // A second message reuses the label: there is still one child, and the pointer taken earlier
  // shows the new text.
  EXPECT_EQ(banner->getChildren().size(), 1u);
  EXPECT_EQ(label->getString(), "Tournament over");
  // Advancing by exactly the show time is enough to hide the message.
  clock->advance(std::chrono::duration<double>(TournamentNotificationBanner::kShowSeconds));
  EXPECT_FALSE(banner->isShowingNotification());
  // The earlier visit has already counted draw calls, so they are cleared to make the 0 below
  // speak for this visit alone.
  device.resetCounters();
  banner->visit(device);
  EXPECT_EQ(device.drawCalls(), 0u);
  nlohmann::json report;
  banner->report(report);
  EXPECT_EQ(report["showing"], false);
}

}  // namespace
