// The title: its timed bonus, the tournament start, the mute toggle, what
// happens once per stay in the foreground, and the buttons that stay on it.
#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/AudioEngine.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "kit/AppSettings.h"
#include "kit/SoundManager.h"
#include "menus/TitleLayer.h"
#include "menus_fixture.h"
#include "platform/AlertCenter.h"
#include "platform/AlertView.h"
#include "platform/BuildConfig.h"
#include "platform/LocalNotifications.h"
#include "services/LocalTournamentService.h"

namespace {

// Points on the pad layout, which SetUp selects. The collect point is tapped both when the bonus
// is ready and when it is not.
constexpr engine::Vec2 kCollect{95, 144};
constexpr engine::Vec2 kPlay{512, 378};

// Tests the title through its public items, its report and the records kept by the services. The
// countdown is the global g_nBonusTimeSec, which tests write directly instead of waiting for time
// to pass.
class MenusTitleTest : public MenusFixture {
 public:
  // Null when another screen is on show or a running transition leads elsewhere.
  TitleLayer* title() { return shownAs<TitleLayer>(); }
  // A title built with the countdown at `seconds`.
  TitleLayer* freshTitle(int seconds) {
    // Set before the title is built, because its choice between the live and the grey item is
    // already checked before any tick.
    g_nBonusTimeSec = seconds;
    show(TitleLayer::node());
    return title();
  }
  std::string bonusLabel() {
    nlohmann::json j;
    title()->report(j);
    // A report without this key would give a JSON null here, and turning that into a string
    // throws.
    return j["bonusLabel"];
  }
  int effectsPlayed(const std::string& file) {
    int n = 0;
    // Counts from the last clearRequests, by exact file name.
    for (const auto& r : engine::AudioEngine::shared().requestsOf(engine::AudioRequest::Kind::PlayEffect))
      if (r.file == file) ++n;
    return n;
  }
};

TEST_F(MenusTitleTest, CollectingTheBonus) {
  struct Case {
    const char* name;
    int secondsLeft;
    bool okAndTapAgain;  // the alert closed and the spot tapped again before a refresh
    int coinsGained;
  };
  // The line between ready and not ready lies at 0: 1 second left gives nothing, while 0 and any
  // overdue value give the same 200 coins.
  const Case cases[] = {
      {"ready", 0, false, 200},
      {"overdue", -40, false, 200},
      {"not ready", kBonusIntervalSec, false, 0},
      {"one second to go", 1, false, 0},
      {"ready, tapped again at once", 0, true, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    launch();
    // A start other than 0 shows that coins are added, not set: 50 becomes 250.
    AppSettings::setMyQC(50);
    // Clears what is already scheduled, so the single notification expected below comes from the
    // collection.
    platform::LocalNotifications::shared().cancelAllLocalNotifications();
    TitleLayer* t = freshTitle(c.secondsLeft);
    const bool ready = c.secondsLeft <= 0;
    EXPECT_EQ(t->btnCollection->getVisible(), ready);
    EXPECT_EQ(t->btnCollection_gray->getVisible(), !ready);
    // After the title is built, so that sounds requested before the tap are not counted.
    engine::AudioEngine::shared().clearRequests();

    tap(kCollect);
    if (c.okAndTapAgain) {
      // Closes the alert first, so the second tap is aimed at the gift. No tick lies between the
      // taps, so the title must have switched to grey within the first one; paying twice would
      // give 450 coins.
      ASSERT_TRUE(platform::AlertCenter::shared().pressButton(0));
      tap(kCollect);
    }
    EXPECT_EQ(AppSettings::getMyQC(), 50 + c.coinsGained);
    if (!c.coinsGained) {
      // No tick has run since the title was built, so a refused tap must leave the countdown
      // exactly as set, 1 staying 1.
      EXPECT_EQ(g_nBonusTimeSec, c.secondsLeft);
      EXPECT_EQ(platform::AlertCenter::shared().alertCount(), 0u);
      EXPECT_EQ(effectsPlayed("buycoins.mp3"), 0);
      continue;
    }
    EXPECT_EQ(g_nBonusTimeSec, kBonusIntervalSec);
    // The grey look and the countdown at once, not at the next refresh.
    EXPECT_FALSE(t->btnCollection->getVisible());
    EXPECT_TRUE(t->btnCollection_gray->getVisible());
    EXPECT_EQ(bonusLabel(), "03:00:00");
    EXPECT_EQ(effectsPlayed("buycoins.mp3"), 1);
    EXPECT_EQ(effectsPlayed("UI_Buy_Coins.mp3"), 1);
    EXPECT_EQ(countOf(events(), "XHourlyBonusCollected"), 1);
    EXPECT_EQ(AppSettings::getBonusFirstPressType(), 1);
    EXPECT_FALSE(delegate->m_fSound);
    EXPECT_EQ(platform::LocalNotifications::shared().scheduledNotifications().size(), 1u);
    // In the other row the alert has already been closed by the second tap's preparation.
    if (!c.okAndTapAgain) {
      auto alert = platform::AlertCenter::shared().visibleAlert();
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->title(), "Bonus collected");
      EXPECT_EQ(alert->message(), "You have just collected 200 free coins!  Come back later for more!");
      EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"OK"});
      ASSERT_TRUE(platform::AlertCenter::shared().pressButton(0));
    }
    // Enough ticks for the title's own refresh to run, which must agree with the look set at the
    // tap.
    tick(31);
    EXPECT_FALSE(t->btnCollection->getVisible());
    EXPECT_TRUE(t->btnCollection_gray->getVisible());
    EXPECT_EQ(bonusLabel(), "03:00:00");
  }
}

TEST_F(MenusTitleTest, CountdownLabelAndLook) {
  struct Case {
    int secondsLeft;
    const char* label;
    int afterRefresh;
  };
  // The label is hours, minutes and seconds: 3599 is 59 minutes and 59 seconds, and the full
  // interval is three hours. Values below 0 read as zero.
  const Case cases[] = {
      {kBonusIntervalSec, "03:00:00", kBonusIntervalSec},
      {3599, "00:59:59", 3599},
      {0, "00:00:00", 0},
      {-25, "00:00:00", 0},  // the refresh raises a countdown below 0 to 0
  };
  // One launch serves all rows, since each builds a new title with its own countdown.
  launch();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondsLeft);
    TitleLayer* t = freshTitle(c.secondsLeft);
    EXPECT_EQ(bonusLabel(), "");  // empty until the first refresh
    tick(31);
    EXPECT_EQ(bonusLabel(), c.label);
    // The refresh shows the countdown but does not lower it: 3599 is still 3599 after 31 ticks.
    EXPECT_EQ(g_nBonusTimeSec, c.afterRefresh);
    EXPECT_EQ(t->btnCollection->getVisible(), c.secondsLeft <= 0);
  }
  // The countdown running out while the title shows brings the live item back.
  TitleLayer* t = freshTitle(5);
  tick(31);
  ASSERT_FALSE(t->btnCollection->getVisible());
  // Written by hand, as the title's ticks do not bring 5 down to 0.
  g_nBonusTimeSec = 0;
  tick(31);
  EXPECT_TRUE(t->btnCollection->getVisible());
  EXPECT_FALSE(t->btnCollection_gray->getVisible());
  // The grey item must be disabled as well as hidden once the live one is back.
  EXPECT_FALSE(t->btnCollection_gray->isEnabled());
}

TEST_F(MenusTitleTest, TheCountdownStaysClearOfTheGiftAtTheTopOfItsPulse) {
  // A bounding box is given in the parent's space and already includes the node's own scale, so
  // the parent's transform is the one to apply. Two opposite corners are enough as long as nothing
  // is rotated.
  auto worldBox = [](const engine::Node& n) {
    const engine::AffineTransform t = n.getParent()->nodeToWorldTransform();
    const engine::Rect b = n.boundingBox();
    const engine::Vec2 lo = t.apply(b.origin), hi = t.apply({b.origin.x + b.size.width, b.origin.y + b.size.height});
    return engine::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  };
  for (auto profile : {platform::DeviceProfile::IPad, platform::DeviceProfile::IPhone}) {
    SCOPED_TRACE(profile == platform::DeviceProfile::IPad ? "pad" : "phone");
    // The old screens leave before launch() replaces the delegate they talk to, and the new
    // profile is set before the next director is made.
    engine::Director::resetSharedDirector();
    platform::Device::current().setProfile(profile);
    launch();
    TitleLayer* t = freshTitle(0);  // ready: the live gift pulses
    tick(31);
    // Takes the last text label among the title's direct children; the check of its string then
    // confirms that it is the countdown.
    const engine::LabelTTF* countdown = nullptr;
    for (const auto& c : t->getChildren())
      if (auto* l = dynamic_cast<engine::LabelTTF*>(c.get())) countdown = l;
    ASSERT_NE(countdown, nullptr);
    ASSERT_EQ(countdown->getString(), "00:00:00");
    float largest = 0, worst = -1e9f;  // the most the gift's top rises over the label's foot
    for (int i = 0; i < 150; ++i) {    // more than one whole pulse
      tick();
      // Recorded to prove that the pulse reached its top. A gift that never grew would pass the
      // overlap check without testing anything.
      largest = std::max(largest, t->btnCollection->getScale());
      const engine::Rect gift = worldBox(*t->btnCollection), label = worldBox(*countdown);
      // With y pointing up, a gift top at 180 under a label foot at 185 gives -5, which is clear,
      // and a top at 190 gives 5, an overlap. The largest value over the pulse counts.
      worst = std::max(worst, gift.origin.y + gift.size.height - label.origin.y);
    }
    EXPECT_NEAR(largest, 1.3f, 0.02f);
    EXPECT_LE(worst, 0.0f) << "the gift covers the countdown by " << worst << " points";
  }
}

TEST_F(MenusTitleTest, TournamentStartAndTheTitleThatLeft) {
  launch();
  // Cleared first, so that finding it true below shows the start itself set it.
  delegate->isInMultiplayer = false;
  // A payload that is not a number must not stop the start: the game still opens at world 1, level
  // 1.
  platform::NotificationCenter::defaultCenter().postNotification("START_TOURNAMENT", std::string("not a number"));
  tick();
  ASSERT_TRUE(transition());
  EXPECT_FLOAT_EQ(transition()->getDuration(), 0.1f);
  auto* play = shownPlay();
  ASSERT_TRUE(play);
  EXPECT_EQ(play->run.world, 1);
  EXPECT_EQ(play->run.level, 1);
  EXPECT_EQ(play->run.gameType, 0);
  EXPECT_TRUE(play->run.multiplayer);
  EXPECT_TRUE(delegate->isInMultiplayer);

  // A new title: its play button clears the tournament flag; once it has
  // left the screen a tournament start no longer reaches it.
  show(TitleLayer::node());
  // Counted while the new title is on show, so that its leaving must lower the number by exactly
  // one.
  const size_t observers = platform::NotificationCenter::defaultCenter().observerCount();
  tap(kPlay);
  EXPECT_FALSE(delegate->isInMultiplayer);
  settle();
  ASSERT_EQ(shownName(), "StageLayer");
  EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(), observers - 1);
  platform::NotificationCenter::defaultCenter().postNotification("START_TOURNAMENT", int64_t{60});
  // One tick was enough to start the transition in the first half, so none after it means nobody
  // answered.
  tick();
  EXPECT_EQ(transition(), nullptr);
  EXPECT_EQ(shownName(), "StageLayer");
}

TEST_F(MenusTitleTest, MuteTogglesEachVolumeOnItsOwn) {
  struct Case {
    float music, effects, musicAfter, effectsAfter;
  };
  // Each volume flips by its own value: 0 becomes 0.5 and anything above becomes 0. So 0.3 and 0
  // turn into 0 and 0.5, with music going silent as effects come on.
  const Case cases[] = {{0, 0, 0.5f, 0.5f}, {0.7f, 0.7f, 0, 0}, {0.3f, 0, 0, 0.5f}, {0, 0.7f, 0.5f, 0}};
  launch();
  auto& sound = SoundManager::sharedSoundManager();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.music << "/" << c.effects);
    sound.setBackgroundVolume(c.music);
    sound.setEffectVolume(c.effects);
    tap({798, 46});
    EXPECT_FLOAT_EQ(sound.backgroundVolume(), c.musicAfter);
    EXPECT_FLOAT_EQ(sound.effectVolume(), c.effectsAfter);
    // The stored settings must follow the sound manager, not just the volumes in use.
    EXPECT_FLOAT_EQ(AppSettings::backgroundVolume(), c.musicAfter);
    EXPECT_FLOAT_EQ(AppSettings::effectVolume(), c.effectsAfter);
  }
}

TEST_F(MenusTitleTest, AdvertisementOncePerStayInTheForeground) {
  auto interstitials = [] {
    int n = 0;
    // Only this location counts, so interstitials requested from elsewhere do not disturb the
    // number.
    for (const auto& c : services::ServiceRecorder::shared().calls("interstitialAds"))
      if (c.call == "showInterstitial" && c.args.value("location", "") == "TitleOpenedOnce") ++n;
    return n;
  };
  launch();
  EXPECT_EQ(interstitials(), 1);
  // A second title within the same stay must add nothing. The queue is drained before counting, so
  // a request still waiting there would be seen.
  show(TitleLayer::node());
  platform::MainQueue::drain();
  EXPECT_EQ(interstitials(), 1);

  // Minimising and restoring the window ends one stay and begins the next, so the title shown
  // after it asks once more.
  platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  platform::Application::shared().simulateWindowEvent(SDL_WINDOWEVENT_RESTORED);
  show(TitleLayer::node());
  platform::MainQueue::drain();
  EXPECT_EQ(interstitials(), 2);
}

TEST_F(MenusTitleTest, ButtonsThatReachTheServices) {
  struct Case {
    const char* name;
    engine::Vec2 at;
    const char* event;  // "" for none
    // Runs after the tap and one tick, and compares whole lists or exact counts, so a button that
    // reached its service twice would fail too.
    std::function<bool(MenusTitleTest&)> reached;
  };
  const Case cases[] = {
      {"leaderboard",
       {58, 46},
       "GameCenterPressed",
       [](auto& t) { return t.delegate->presentedViews() == std::vector<std::string>{"leaderboard:qv2leaderboard"}; }},
      {"achievements",
       {882, 46},
       "achievementsPressed",
       [](auto& t) { return t.delegate->presentedViews() == std::vector<std::string>{"achievements"}; }},
      {"social page",
       {150, 46},
       "",
       [](auto&) {
         return platform::UrlOpener::shared().openedURLs() ==
                std::vector<std::string>{platform::BuildConfig::shared().get(platform::config::kSocialPageUrl)};
       }},
      {"more games",
       {512, 48},
       "More games pressed",
       [](auto& t) { return t.callsOf("interstitialAds", "showMoreApps") == 1; }},
      {"tournaments",
       {512, 153},
       "multiplayerPressed",
       [](auto& t) {
         // The tap has to initialise the service as well as open its dashboard.
         return t.delegate->isTournamentServiceInitialized && t.callsOf("tournament", "showDashboard") == 1;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    launch();
    tap(c.at);
    tick();
    EXPECT_TRUE(c.reached(*this));
    // Tests the first character, so a row with "" skips the event check.
    if (*c.event) {
      EXPECT_GE(countOf(events(), c.event), 1);
    }
    EXPECT_EQ(shownName(), "TitleLayer");
    EXPECT_EQ(transition(), nullptr);
  }
}

TEST_F(MenusTitleTest, AFailingTournamentServiceIsReportedAndTheTitleStays) {
  // Keeps the local service's behaviour except for the dashboard, whose exception the title has to
  // catch.
  struct Failing : services::LocalTournamentService {
    void showDashboard() override { throw std::runtime_error("dashboard unavailable"); }
  };
  // In place before launch, so the game that starts already finds the failing service.
  services::TournamentService::setShared(std::make_shared<Failing>());
  launch();
  tap({512, 153});
  tick();
  bool reported = false;
  for (const auto& c : services::ServiceRecorder::shared().calls("analytics")) {
    if (c.call != "logError") continue;
    // All three values must match within a single logged error, not spread over several.
    reported = reported || (c.args.value("name", "") == "Error starting multiplayer" &&
                            c.args.value("message", "") == "Error starting multiplayer" &&
                            c.args.value("failure", "") == "dashboard unavailable");
  }
  EXPECT_TRUE(reported);
  EXPECT_EQ(shownName(), "TitleLayer");
  // A title marked as leaving would take no further presses, so the failure must not leave that
  // mark behind.
  EXPECT_FALSE(shownAs<TitleLayer>()->isLeaving());
}

}  // namespace
