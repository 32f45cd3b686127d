// The services' own screens over the game: Game Center's leaderboard and
// achievements views, drawn with what the local Game Center keeps and closed
// by a tap through their finish callback, and the notices of the stand-ins
// that have nothing to give (Facebook, the more-games page).
#include <nlohmann/json.hpp>

#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "game_fixture.h"
#include "play/RunEnd.h"
#include "services/GameCenter.h"
#include "services/LocalFacebookClient.h"
#include "services/LocalInterstitialAds.h"
#include "services/ServiceRecorder.h"
#include "services/ServiceSheet.h"
#include "shell/AppDelegate.h"

namespace {

using services::ServiceSheet;

// Fixture that starts the app delegate headless over an empty layer, so what a test finds among
// the overlays comes from the services and not from a game screen. Answers of the services arrive
// through the main queue: a test makes a request, looks at the sheet, then drains the queue to let
// the answer in.
class ServiceViewsTest : public GameFixture {
 protected:
  // The delegate goes first, so that its destructor still runs before the base fixture takes down
  // its own state.
  void TearDown() override {
    delegate.reset();
    GameFixture::TearDown();
  }
  // Not part of SetUp: the delegate is null until a test calls this, so it has to be the first
  // step of every test here.
  void launch() {
    AppDelegate::Options o;
    o.headless = true;
    o.firstScene = [] { return std::make_shared<engine::Layer>(); };
    delegate = std::make_unique<AppDelegate>(o);
    platform::Application::shared().launchForTest(*delegate, {});
    platform::MainQueue::drain();
  }
  // A finger down and up somewhere on the screen.
  static void tap(engine::Vec2 p = {300, 200}) {
    // The id lives across tests, so the first tap is finger 101, the next 102, and no tap can be
    // taken for the continuation of an earlier one. Began and Ended share the id, which makes them
    // one finger.
    static int id = 100;
    ++id;
    auto& touches = engine::Director::sharedDirector().getTouchDispatcher();
    touches.handleTouches(engine::TouchPhase::Began, {{id, p.x, p.y, 1}});
    touches.handleTouches(engine::TouchPhase::Ended, {{id, p.x, p.y, 1}});
  }
  // Compares addresses only and never looks into the sheet, so it may still be asked about a sheet
  // after the tap that closed it.
  static bool onDirector(const ServiceSheet* sheet) {
    for (const auto& o : engine::Director::sharedDirector().getOverlays())
      if (o.get() == sheet) return true;
    return false;
  }
  // What each drawn row says, cell by cell.
  static std::vector<std::vector<std::string>> drawnRows(const ServiceSheet& sheet) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : sheet.rowLabels()) {
      // The row is added before its cells, so a row without labels still counts as an empty row in
      // the comparison.
      out.emplace_back();
      for (const auto& l : row) out.back().push_back(l->getString());
    }
    return out;
  }
  // Call names in recorded order, without arguments. Tests compare the whole list, so an extra,
  // missing or reordered call fails as well.
  static std::vector<std::string> calls(const std::string& service) {
    std::vector<std::string> out;
    for (const auto& c : services::ServiceRecorder::shared().calls(service)) out.push_back(c.call);
    return out;
  }
  services::LocalFacebookClient& facebook() {
    // The reference cast throws std::bad_cast if the delegate holds another kind of client,
    // instead of handing back a null pointer.
    return dynamic_cast<services::LocalFacebookClient&>(*delegate->facebook);
  }

  std::unique_ptr<AppDelegate> delegate;
};

TEST_F(ServiceViewsTest, LeaderboardDrawsTheKeptScoresAndATapClosesItThroughItsDone) {
  launch();
  ASSERT_TRUE(delegate->gameCenterManager);
  const std::string alias = services::GameCenter::shared().localPlayer().alias;
  struct Case {
    const char* what;
    std::vector<int> submitted;
    std::vector<std::vector<std::string>> rows;
    std::string message;
  };
  // The order matters: both cases run on the same delegate, so the empty board has to be checked
  // before any score is submitted. In the second case 5000, 77640 and 1200 leave a single row,
  // rank 1 with 77640, though the best was neither first nor last.
  const Case cases[] = {
      {"nothing kept yet", {}, {}, "No scores yet"},
      {"the best of the runs", {5000, 77640, 1200}, {{"1", alias, "77640"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int s : c.submitted) delegate->submitScore(s);
    platform::MainQueue::drain();
    // Cleared after the submissions are drained, so the list compared at the end starts with
    // presentLeaderboard.
    services::ServiceRecorder::shared().clear();

    delegate->showLeaderboard();
    auto* board = delegate->presentedLeaderboard();
    ASSERT_TRUE(board);
    ServiceSheet* sheet = board->sheet().get();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(onDirector(sheet));
    EXPECT_EQ(sheet->titleLabel()->getString(), "Leaderboard");
    platform::MainQueue::drain();  // Game Center's answer
    EXPECT_EQ(drawnRows(*sheet), c.rows);
    EXPECT_EQ(sheet->message(), c.message);
    // Only the local player is here: the one row is theirs, and marked.
    EXPECT_EQ(sheet->ownMarks().size(), c.rows.size());

    tap();
    EXPECT_TRUE(delegate->presentedViews().empty()) << "the tap reaches the delegate's finish callback";
    EXPECT_FALSE(onDirector(sheet));
    EXPECT_TRUE(ServiceSheet::shown().empty());
    platform::MainQueue::drain();
    EXPECT_EQ(calls("gameCenter"),
              (std::vector<std::string>{"presentLeaderboard", "loadScores", "dismissLeaderboard"}));
  }
}

TEST_F(ServiceViewsTest, AchievementsViewListsTheGamesAchievementsWithTheHeldPercent) {
  launch();
  // 65000 lies between the 60000 and 100000 marks, so two score rows are expected at 100% and the
  // two above them at 0%.
  RunEnd::submitScore(65000);  // the 30000 and 60000 points achievements
  platform::MainQueue::drain();
  platform::MainQueue::drain();
  // An id without a description still gets a row: it comes after the five described ones, with the
  // raw id as its title.
  delegate->submitAchievement("qv2.achievement.unlisted", 100.0);
  platform::MainQueue::drain();
  platform::MainQueue::drain();
  services::ServiceRecorder::shared().clear();

  delegate->showAchievements();
  auto* view = delegate->presentedAchievements();
  ASSERT_TRUE(view && view->sheet());
  ServiceSheet* sheet = view->sheet().get();
  EXPECT_EQ(sheet->titleLabel()->getString(), "Achievements");
  platform::MainQueue::drain();
  EXPECT_EQ(drawnRows(*sheet), (std::vector<std::vector<std::string>>{
                                   {"Score 30000 points in a run", "100%"},
                                   {"Score 60000 points in a run", "100%"},
                                   {"Score 100000 points in a run", "0%"},
                                   {"Score 200000 points in a run", "0%"},
                                   {"Buy the pack of 25 rockets", "0%"},
                                   {"qv2.achievement.unlisted", "100%"},
                               }));
  tap();
  EXPECT_TRUE(delegate->presentedViews().empty());
  EXPECT_FALSE(onDirector(sheet));
  EXPECT_EQ(calls("gameCenter"),
            (std::vector<std::string>{"presentAchievements", "loadAchievements", "dismissAchievements"}));
}

// Every achievement the game submits has its title in the view.
TEST_F(ServiceViewsTest, EveryAchievementTheGameSubmitsIsDescribed) {
  launch();
  // 250000 passes all four score marks, the highest being 200000. The rocket pack does not hang on
  // a score, so it is submitted by hand to make the fifth.
  RunEnd::submitScore(250000);
  delegate->submitAchievement("qv2.achievement.25rocketpack", 100.0);
  for (int i = 0; i < 4; ++i) platform::MainQueue::drain();
  delegate->showAchievements();
  platform::MainQueue::drain();
  const auto rows = drawnRows(*delegate->presentedAchievements()->sheet());
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& r : rows) {
    // An achievement without a title shows its raw id, which begins with "qv2.", so finding that
    // prefix in the first cell means a description is lacking.
    EXPECT_EQ(r[0].find("qv2."), std::string::npos) << r[0];
    EXPECT_EQ(r[1], "100%") << r[0];
  }
}

// Facebook cannot be reached: its screens are one notice, and once it is
// closed the sign-in fails, so the waiting picture keeps waiting for the
// next sign-in that succeeds.
TEST_F(ServiceViewsTest, UnreachableFacebookSaysSoAndThePictureKeepsWaiting) {
  launch();
  // Only the first four bytes of a PNG signature, a token picture that is never decoded here.
  delegate->chaImg = {0x89, 'P', 'N', 'G'};
  delegate->m_fImagePost = true;
  services::ServiceRecorder::shared().clear();

  delegate->login();
  delegate->submitScoreToFacebook(12345);  // a second sign-in and the feed dialog
  platform::MainQueue::drain();
  ASSERT_EQ(ServiceSheet::shown().size(), 1u) << "one notice for the screens asked for together";
  ServiceSheet* notice = ServiceSheet::shown().front();
  EXPECT_EQ(notice->titleLabel()->getString(), "Facebook");
  EXPECT_EQ(notice->messageLabel()->getString(), "Facebook cannot be reached from this computer");
  // Both sign-ins and the dialog are recorded although one notice serves them all. No signInAnswer
  // may appear before the notice is closed.
  EXPECT_EQ(calls("facebook"), (std::vector<std::string>{"signIn", "signIn", "dialog"})) << "no answer yet";

  tap();
  platform::MainQueue::drain();
  EXPECT_TRUE(ServiceSheet::shown().empty());
  EXPECT_FALSE(onDirector(notice));
  // One tap answers both pending sign-ins, hence two signInAnswer entries; the dialog adds no
  // entry of its own on closing.
  EXPECT_EQ(calls("facebook"),
            (std::vector<std::string>{"signIn", "signIn", "dialog", "signInAnswer", "signInAnswer"}));
  for (const auto& c : services::ServiceRecorder::shared().calls("facebook"))
    if (c.call == "signInAnswer") {
      EXPECT_EQ(c.args["signedIn"], false);
    }
  EXPECT_TRUE(delegate->m_fImagePost) << "the picture waits";
  // A failed sign-in must not leave an access token behind.
  EXPECT_FALSE(platform::SecureStore::shared().get("access_token"));

  // The next sign-in that succeeds posts it.
  facebook().setReachable(true);
  services::ServiceRecorder::shared().clear();
  // Only a sign-in is asked for; the waiting picture has to be posted by the delegate itself once
  // that succeeds.
  delegate->login();
  platform::MainQueue::drain();
  platform::MainQueue::drain();
  EXPECT_TRUE(ServiceSheet::shown().empty());
  EXPECT_FALSE(delegate->m_fImagePost);
  int posts = 0;
  for (const auto& c : services::ServiceRecorder::shared().calls("facebook"))
    if (c.call == "requestWithGraphPath" && c.args["graphPath"] == "me/photos") ++posts;
  // Exactly one post, although two sign-ins had failed while the picture waited: attempts do not
  // pile up.
  EXPECT_EQ(posts, 1);
}

TEST_F(ServiceViewsTest, MoreGamesPageSaysThereIsNothingAndATapClosesIt) {
  launch();
  services::ServiceRecorder::shared().clear();
  services::InterstitialAds::shared().showMoreApps();
  // The notice is up as soon as the call returns, with no drain in between.
  ASSERT_EQ(ServiceSheet::shown().size(), 1u);
  ServiceSheet* notice = ServiceSheet::shown().front();
  EXPECT_EQ(notice->messageLabel()->getString(), "No other games to show right now");
  EXPECT_TRUE(onDirector(notice));
  tap();
  EXPECT_TRUE(ServiceSheet::shown().empty());
  EXPECT_FALSE(onDirector(notice));
  // Unlike the Game Center views, closing this notice records no call, so the request stands
  // alone.
  EXPECT_EQ(calls("interstitialAds"), std::vector<std::string>{"showMoreApps"});
}

}  // namespace
