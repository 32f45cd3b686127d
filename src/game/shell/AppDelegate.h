#pragma once
// The application delegate: answers the platform's life cycle and is the hub
// of the session that the screens reach. Its state lives in the session
// object and its work in the fronts it forwards to (Game Center, tournament,
// rewards, interstitial ads, Facebook, the install report), the bonus timer
// and the server constants; its fields are references into those, under the
// names the screens use.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "platform/ApplicationDelegate.h"
#include "services/AchievementViewController.h"
#include "services/FacebookDelegates.h"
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
}  // namespace services
class AppSession;
class BonusTimer;
class EngineBridge;
class FacebookFront;
class GameCenterFront;
class InterstitialFront;
class Localisation;
class RewardsFront;
class RootViewController;
class ServerConstants;
class TournamentFront;

class AppDelegate : public platform::ApplicationDelegate {
  // Made first: the public fields below are references into these.
  std::unique_ptr<AppSession> session_;
  std::shared_ptr<ServerConstants> constants_;
  std::unique_ptr<BonusTimer> bonus_;
  std::unique_ptr<GameCenterFront> gameCenter_;
  std::unique_ptr<TournamentFront> tournament_;
  std::unique_ptr<RewardsFront> rewards_;
  std::unique_ptr<InterstitialFront> ads_;
  std::unique_ptr<FacebookFront> facebook_;
  std::unique_ptr<Localisation> localisation_;

 public:
  // Desktop plumbing: how this process shows its frames and what its first scene is.
  struct Options {
    bool headless = false;   // no window and no GL at all (unit tests)
    bool offscreen = false;  // real GL frames, no visible window
    // Makes the first scene; the title screen when not given.
    std::function<engine::NodePtr()> firstScene;
    // Runs just before the window is made, SDL being up: work that overlaps
    // the window's making starts here, not earlier. SDL's start may fork a
    // helper (the session bus's launcher), and a child forked while other
    // threads hold the allocator's lock can hang.
    std::function<void()> beforeWindow;
    // The sound device opens just after the first frame rather than before
    // it: for a first scene that sounds nothing in its first frame.
    bool soundAfterFirstFrame = false;
  };

  AppDelegate();
  explicit AppDelegate(Options options);
  ~AppDelegate() override;
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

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
  void loadDefaultLanguage();

  // --- Game Center front ---
  void showLeaderboard();
  void leaderboardViewControllerDidFinish(services::LeaderboardViewController& controller);
  void showAchievements();
  void achievementViewControllerDidFinish(services::AchievementViewController& controller);
  void submitScore(int score);
  // submitAchievement:percentage:
  void submitAchievement(const std::string& identifier, double percent);
  bool processGameCenterAuth(const services::GameCenterResult& error);
  void resetAchievements();
  void logGameOver(int score);
  static std::string gameOverEventName(int score);

  // --- tournament service ---
  void initTournamentService();
  void startMultiplayer();
  void tournamentDidStartWithDetails(const services::TournamentDetails& details);
  void tournamentDidEnd();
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
  bool shouldDisplayInterstitial(const std::string& location);
  void didCloseInterstitial(const std::string& location);
  void didClickInterstitial(const std::string& location);
  void didFailToLoadInterstitial(const std::string& location);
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
  void fbDidLogin();
  void fbDidNotLogin(bool cancelled);
  void fbDidExtendToken(const std::string& accessToken, std::chrono::system_clock::time_point expiresAt);
  void fbDidLogout();
  void fbSessionInvalidated();
  void requestDidLoad(const services::FacebookRequest& request, const nlohmann::json& result);
  void requestDidFailWithError(const services::FacebookRequest& request, const std::string& error);

  // The session's plain values as one object.
  AppSession& session() { return *session_; }

  // --- session state: the delegate's own objects, then references into its parts ---
  std::unique_ptr<engine::GLView> window;  // the window and its GL view
  std::unique_ptr<RootViewController> viewController;
  services::InterstitialAds*& interstitialAds;                   // InterstitialFront
  std::shared_ptr<services::FacebookClient>& facebook;           // FacebookFront
  std::shared_ptr<GameCenterManager>& gameCenterManager;         // GameCenterFront
  std::string& currentLeaderBoard;                               // GameCenterFront
  bool& isInMultiplayer;                                         // AppSession
  bool& fFromTitleLayer;                                         // AppSession
  bool& fFromTitleForHelp;                                       // AppSession
  int& nSelectIdx;                                               // AppSession
  bool& m_fSound;                                                // AppSession
  bool& m_fImagePost;                                            // AppSession
  std::vector<uint8_t>& chaImg;                                  // AppSession: PNG of the designed quimble
  int& scoreForPrize;                                            // ServerConstants
  int& timeForPrize;                                             // ServerConstants
  int& coinsForPrize;                                            // ServerConstants
  std::shared_ptr<services::RewardsInboxButton>& rewardsButton;  // RewardsFront
  int& m_nLanguage;                                              // Localisation
  bool& isTournamentServiceInitialized;                          // TournamentFront
  std::shared_ptr<platform::Timer>& m_timer;                     // BonusTimer

  const Options& options() const { return options_; }
  // Views presented modally over the game (the Game Center views), newest
  // last: "leaderboard:<category>" or "achievements".
  std::vector<std::string> presentedViews() const;
  // The Game Center view on top, or nullptr.
  services::LeaderboardViewController* presentedLeaderboard() const;
  services::AchievementViewController* presentedAchievements() const;

 private:
  void createGLView();

  Options options_;
  std::unique_ptr<EngineBridge> bridge_;
};
