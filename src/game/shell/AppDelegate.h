#pragma once
// The application delegate: answers the platform's life cycle and is the hub
// of the session (navigation flags, the tournament flag, the store tab, the
// prize thresholds, the picture to post) and the front to the online
// services, the timed bonus and the web requests.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "platform/ApplicationDelegate.h"
#include "services/FacebookDelegates.h"
#include "services/AchievementViewController.h"
#include "services/InterstitialAds.h"
#include "services/LeaderboardViewController.h"
#include "services/TournamentDelegates.h"
#include "shell/GameCenterManager.h"

namespace engine {
class GLView;
}
namespace platform {
class Timer;
}
namespace services {
class FacebookClient;
class RewardsInboxButton;
}
class EngineBridge;
class RootViewController;

class AppDelegate : public platform::ApplicationDelegate,
                    public GameCenterManagerDelegate,
                    public services::TournamentServiceDelegate,
                    public services::InterstitialAdsDelegate,
                    public services::FacebookSessionDelegate,
                    public services::FacebookRequestDelegate,
                    public services::FacebookDialogDelegate,
                    public services::LeaderboardViewControllerDelegate,
                    public services::AchievementViewControllerDelegate {
 public:
  // Desktop plumbing: how this process shows its frames and what its first scene is.
  struct Options {
    bool headless = false;   // no window and no GL at all (unit tests)
    bool offscreen = false;  // real GL frames, no visible window
    // Makes the first scene; the title screen when not given.
    std::function<engine::NodePtr()> firstScene;
  };

  AppDelegate();
  explicit AppDelegate(Options options);
  ~AppDelegate() override;

  // The delegate of the running application (screens reach it this way).
  static AppDelegate* sharedAppDelegate();

  // --- platform life cycle ---
  bool didFinishLaunchingWithOptions(const platform::LaunchOptions& options) override;
  void applicationWillResignActive() override;
  void applicationDidBecomeActive() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void applicationWillTerminate() override;
  void applicationDidReceiveMemoryWarning() override;
  void applicationSignificantTimeChange() override;
  void didReceiveLocalNotification(const platform::LocalNotification& notification) override;
  bool handleOpenURL(const std::string& url) override;
  bool openURL(const std::string& url, const std::string& sourceApplication) override;
  void didRegisterForRemoteNotificationsWithDeviceToken(const std::vector<uint8_t>&) override {}
  void didFailToRegisterForRemoteNotificationsWithError(const std::string& error) override;
  void didReceiveRemoteNotification(const std::map<std::string, std::string>&) override {}
  int supportedInterfaceOrientationsForWindow() override { return 26; }
  int supportedInterfaceOrientations() const { return 24; }
  bool shouldAutorotateToInterfaceOrientation(int orientation) const { return orientation == 3 || orientation == 4; }

  void removeStartupFlicker() {}
  void loadFacebookParam() {}
  void loadDefaultLanguage() { m_nLanguage = 0; }

  // --- Game Center front ---
  void showLeaderboard();
  void leaderboardViewControllerDidFinish(services::LeaderboardViewController& controller) override;
  void showAchievements();
  void achievementViewControllerDidFinish(services::AchievementViewController& controller) override;
  void submitScore(int score);
  // submitAchievement:percentage:
  void submitAchievement(const std::string& identifier, double percent);
  bool processGameCenterAuth(const services::GameCenterResult& error) override;
  void resetAchievements();
  void logGameOver(int score);
  static std::string gameOverEventName(int score);

  // --- tournament service ---
  void initTournamentService();
  void startMultiplayer();
  void tournamentDidStartWithDetails(const services::TournamentDetails& details) override;
  void tournamentDidEnd() override;
  void reportMultiplayerScoreChange(int score);
  void leaveCurrentTournament();

  // --- rewards service ---
  void displayRewardsButton();
  void hideRewardsButton();
  void onRewards();
  void showOfferReward();
  void createMyRewardsButton() {}

  // --- localisation ---
  std::string getLocalizeString(const std::string& fileName) const;
  std::string getLocalizeString1(const std::string& text) const;
  std::string getLocalizeString2(const std::string& key) const;

  // --- interstitial-ads callbacks (the service is never told to call them) ---
  bool shouldDisplayInterstitial(const std::string& location) override;
  void didCloseInterstitial(const std::string& location) override;
  void didClickInterstitial(const std::string& location) override;
  void didFailToLoadInterstitial(const std::string& location) override;
  void didReturnWithNoInterstitial() {}
  std::string adMediationApplicationKey() const;
  RootViewController* viewControllerForPresentingModalView() { return viewController.get(); }
  void playMovie() {}
  void moviePlaybackComplete() {}

  // --- timed bonus ---
  void startBonusTimer();
  void stopBonusTimer();
  void onBonusTimer();
  void setLocalNotification();
  static std::chrono::system_clock::time_point bonusFireDate(std::chrono::system_clock::time_point now);

  // --- web server: prize thresholds and install report ---
  void getConstantsFromServer();
  void reportInstall();
  std::string getODIN1() const;
  std::string getMacAddress() const;
  static std::string SHA1Digest(const std::string& text);
  // Applies an answer of the prize-threshold request (the success handler).
  void applyConstantsAnswer(const std::string& body);

  // --- Facebook ---
  void login();
  void logout();
  void PostImgToFacebook();
  void submitScoreToFacebook(int score);
  void postToWall(int score);
  void getFacebookName();
  static std::string scoreDescription(int score);
  void fbDidLogin() override;
  void fbDidNotLogin(bool cancelled) override;
  void requestDidLoad(const services::FacebookRequest& request, const nlohmann::json& result) override;
  void requestDidFailWithError(const services::FacebookRequest& request, const std::string& error) override;

  // --- session state ---
  std::unique_ptr<engine::GLView> window;  // the window and its GL view
  std::unique_ptr<RootViewController> viewController;
  services::InterstitialAds* interstitialAds = nullptr;
  std::shared_ptr<services::FacebookClient> facebook;
  std::shared_ptr<GameCenterManager> gameCenterManager;
  std::string currentLeaderBoard;
  bool isInMultiplayer = false;
  bool fFromTitleLayer = false;
  bool fFromTitleForHelp = false;
  int nSelectIdx = 0;
  bool m_fSound = false;
  bool m_fImagePost = false;
  std::vector<uint8_t> chaImg;  // PNG of the designed quimble, empty when none
  int scoreForPrize = 100000;
  int timeForPrize = 100;
  int coinsForPrize = 100;
  std::shared_ptr<services::RewardsInboxButton> rewardsButton;
  int m_nLanguage = 0;
  bool isTournamentServiceInitialized = false;
  std::shared_ptr<platform::Timer> m_timer;

  const Options& options() const { return options_; }
  // Views presented modally over the game (the Game Center views), newest
  // last: "leaderboard:<category>" or "achievements".
  std::vector<std::string> presentedViews() const;
  // The Game Center view on top, or nullptr.
  services::LeaderboardViewController* presentedLeaderboard() const;
  services::AchievementViewController* presentedAchievements() const;

 private:
  void createGLView();
  void catchUpBonus();

  Options options_;
  std::unique_ptr<EngineBridge> bridge_;
  // The root view's modal stack: the view controller holds what it presents.
  struct ModalView {
    std::shared_ptr<services::LeaderboardViewController> leaderboard;
    std::shared_ptr<services::AchievementViewController> achievements;
  };
  void dismissModal(const void* controller);
  std::vector<ModalView> presented_;
  // The bonus catch-up runs once per stay in the background (and once at a
  // process start), not on every activation.
  bool catchUpPending_ = true;
  bool firstCatchUp_ = true;
  bool launchedFromNotification_ = false;
};
