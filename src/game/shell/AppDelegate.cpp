/*
 * Owns the session, the service fronts and the engine bridge, and drives them through the
 * application's life. The constructor builds the parts, and didFinishLaunchingWithOptions() then
 * brings up constants, window, input, resources, first scene and bonus timer in a fixed order.
 * Later callbacks pause, stop and restart the director, and applicationWillTerminate() takes the
 * engine side down again. The remaining methods mostly pass their call to the part that does the
 * work, and the public fields read and write those parts' state directly.
 */
#include "shell/AppDelegate.h"

#include <algorithm>

#include "engine/AlertOverlay.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "kit/AppSettings.h"
#include "kit/ResourceManager.h"
#include "kit/SoundManager.h"
#include "platform/Application.h"
#include "platform/BuildConfig.h"
#include "platform/Device.h"
#include "platform/LocalNotifications.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"
#include "services/Analytics.h"
#include "services/CrashReporter.h"
#include "services/InstallAttribution.h"
#include "services/Rewards.h"
#include "services/TournamentService.h"
#include "shell/AppSession.h"
#include "shell/BonusTimer.h"
#include "shell/EngineBridge.h"
#include "shell/FacebookFront.h"
#include "shell/GameCenterFront.h"
#include "shell/Globals.h"
#include "shell/InstallReport.h"
#include "shell/InterstitialFront.h"
#include "shell/Localisation.h"
#include "shell/Navigator.h"
#include "shell/Ratenudge.h"
#include "shell/RewardsFront.h"
#include "shell/RootViewController.h"
#include "shell/SaveWatch.h"
#include "shell/ServerConstants.h"
#include "shell/TournamentFront.h"

namespace {
// Not owning: the delegate constructed last, or null when that one has been destroyed or none was
// made.
AppDelegate* g_appDelegate = nullptr;
// A bit mask with three bits set: 1 + 2 + 4 = 7.
constexpr int kRemoteNotificationTypes = 7;  // badge, sound, alert
}  // namespace

AppDelegate::AppDelegate() : AppDelegate(Options{}) {}

// Members are initialised in the order the class declares them, whatever the order here. session_
// has to come before bonus_ and facebook_, which are built from it, and every part before the
// references bound to its fields. Those references are never rebound, so the parts must not be
// replaced while the delegate lives. Assigning to such a field changes the part itself: m_fSound =
// false writes into the session.
AppDelegate::AppDelegate(Options options)
    : session_(std::make_unique<AppSession>()),
      constants_(ServerConstants::create()),
      bonus_(std::make_unique<BonusTimer>(session_->m_fSound)),
      gameCenter_(std::make_unique<GameCenterFront>()),
      tournament_(std::make_unique<TournamentFront>()),
      rewards_(std::make_unique<RewardsFront>()),
      ads_(std::make_unique<InterstitialFront>()),
      facebook_(std::make_unique<FacebookFront>(*session_)),
      localisation_(std::make_unique<Localisation>()),
      interstitialAds(ads_->interstitialAds),
      facebook(facebook_->facebook),
      gameCenterManager(gameCenter_->gameCenterManager),
      currentLeaderBoard(gameCenter_->currentLeaderBoard),
      isInMultiplayer(session_->isInMultiplayer),
      fFromTitleLayer(session_->fFromTitleLayer),
      fFromTitleForHelp(session_->fFromTitleForHelp),
      nSelectIdx(session_->nSelectIdx),
      m_fSound(session_->m_fSound),
      m_fImagePost(session_->m_fImagePost),
      chaImg(session_->chaImg),
      scoreForPrize(constants_->scoreForPrize),
      timeForPrize(constants_->timeForPrize),
      coinsForPrize(constants_->coinsForPrize),
      rewardsButton(rewards_->rewardsButton),
      m_nLanguage(localisation_->m_nLanguage),
      isTournamentServiceInitialized(tournament_->isTournamentServiceInitialized),
      m_timer(bonus_->m_timer),
      options_(std::move(options)) {
  g_appDelegate = this;
}

// The body runs before the members are destroyed, so bonus_ is still there to stop its timer. The
// shared pointer is cleared only if it still names this object: if A is made and then B,
// destroying A leaves B registered.
AppDelegate::~AppDelegate() {
  stopBonusTimer();
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (g_appDelegate == this) g_appDelegate = nullptr;
}

AppDelegate* AppDelegate::sharedAppDelegate() { return g_appDelegate; }

// window stays null when headless or when creation fails, and launch goes on either way, so later
// code has to allow for a null view.
void AppDelegate::createGLView() {
  if (options_.headless) return;
  engine::GLView::Options o;
  o.offscreen = options_.offscreen;
  window = engine::GLView::create(o);
  if (!window) platform::logError("no GL view could be made; the game runs without frames");
}

// Runs the start-up steps once, in the order of their numbers, and has no early exit: a missing
// window, for example, is logged and the result is still true.
bool AppDelegate::didFinishLaunchingWithOptions(const platform::LaunchOptions& launchOptions) {
  auto& director = engine::Director::sharedDirector();
  auto& app = platform::Application::shared();

  // 1: no orientation notifications: the desktop window never turns.

  constants_->setLaunchThresholds();  // 2
  // Asked for after the launch thresholds are set, so those values serve until an answer comes and
  // cannot overwrite it.
  getConstantsFromServer();

  services::Analytics::shared().startSession(ServerConstants::setting(platform::config::kAnalyticsApiKey));  // 3

  app.registerForRemoteNotificationTypes(kRemoteNotificationTypes);  // 4

  services::CrashReporter::shared().start(ServerConstants::setting(platform::config::kCrashReportApiKey),  // 5
                                          {{"myKey", "myObject"}}, false);

  session_->clearLaunchFlags();  // 6

  // Called in headless runs too, because the test for headless sits inside createGLView().
  if (options_.beforeWindow) options_.beforeWindow();
  createGLView();  // 7 and 10: the window and its GL view are one on the desktop
  // 8: the fixed-tick director stands for the display link.

  viewController = std::make_unique<RootViewController>();  // 9
  viewController->setWantsFullScreenLayout(true);

  platform::LocalNotifications::shared().setApplicationIconBadgeNumber(0);  // 11

  // Told before startBonusTimer() at step 32, so the timer part knows how the app was opened when
  // it starts.
  if (launchOptions.launchedFromLocalNotification()) bonus_->launchedFromNotification();  // 12

  const auto& device = platform::Device::current();  // 13
  // Only a pad with a scale of exactly 2 is left out. A phone at 2.0 takes the other branch, and
  // so does a pad at 1.0.
  if (device.screenScale() == 2.0f && device.isPad()) {
    platform::logInfo("On ipad and Scale is 2.0");
  } else {
    director.enableRetinaDisplay(true);
  }

  director.setDeviceOrientation(engine::DeviceOrientation::Portrait);  // 14
  // Seconds per frame: 1.0 / 60 is about 16.7 ms. The floating-point 1.0 matters, as the integer
  // division 1 / 60 would give 0.
  director.setAnimationInterval(1.0 / 60);
  director.setDisplayFPS(false);
  director.setDepthTest(false);

  // The bridge gets a plain pointer to the view, null without a window, and the application in
  // turn gets plain pointers to the bridge and its touch sink. Neither side owns the other, so
  // applicationWillTerminate() has to detach them in the reverse direction.
  bridge_ = std::make_unique<EngineBridge>(window.get());  // 15: the GL view is shown
  app.setFrameDriver(bridge_.get());
  app.setTouchSink(&bridge_->touchSink());
  app.setKeySink(bridge_.get());
  // The handler captures this and uses bridge_ when it is called, so it has to be removed before
  // the bridge is destroyed. A failed capture is reported to the application with its path.
  app.setScreenshotHandler([this, &app](const std::string& path) {
    if (!bridge_->screenshot(path)) app.outputFailed("the screenshot " + path + " could not be written");
  });
  engine::AlertOverlay::install();  // alerts are drawn over every scene

  // Applies to textures created from here on, so it has to come before the resource loading at
  // step 21.
  engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);  // 16
  removeStartupFlicker();                                                        // 17

  ads_->start();  // 18

  // The defaults must be defined before the sound step reads the two volumes from AppSettings.
  AppSettings::defineUserDefaults();  // 19

  // Captures nothing, so it can run after this method has returned. The volumes are read when it
  // runs, not here, so a deferred run picks up a value changed in between.
  auto sound = [] {  // 20
    SoundManager::sharedSoundManager().setBackgroundVolume(AppSettings::backgroundVolume());
    SoundManager::sharedSoundManager().setEffectVolume(AppSettings::effectVolume());
  };
  // Opening the device and decoding the effects would hold the first frame
  // back; the title's music is handed on after this, so it keeps the volume.
  if (options_.soundAfterFirstFrame) app.runAfterFirstFrame(sound);
  else sound();

  // Both loads are called before the first scene is built, since its nodes may need what they
  // bring in.
  ResourceManager::sharedResourceManager().loadLoadingData();  // 21
  ResourceManager::sharedResourceManager().loadData();

  // A factory in the options takes precedence. Without one, a navigator must already be installed,
  // as Navigator::shared() is used at once.
  engine::NodePtr first = options_.firstScene ? options_.firstScene() : Navigator::shared().firstScene();  // 22
  director.runWithScene(first);
  SaveWatch::start();  // over the first scene, so the alert has one to stand on

  gameCenter_->start();  // 23 and 24: the leaderboard, and the manager when Game Center is there

  loadDefaultLanguage();  // 25
  loadFacebookParam();

  platform::logInfo("Registering for push notifications...");  // 26
  app.registerForRemoteNotificationTypes(kRemoteNotificationTypes);

  Ratenudge::appLaunched(true);  // 27

  facebook_->start();  // 28 and 29: the client, with a whole stored session restored

  services::Rewards::shared().update();  // 30

  // Writes through to the session flag that BonusTimer was constructed with, and does so before
  // the timer starts.
  m_fSound = false;   // 31
  startBonusTimer();  // 32
  return true;        // 33
}

// Pairs with resume() in applicationDidBecomeActive(). Going to the background uses a separate
// pair, stopAnimation() and startAnimation().
void AppDelegate::applicationWillResignActive() { engine::Director::sharedDirector().pause(); }

// Runs on every activation, so the install report, the analytics event and the attribution call
// are not tied to launch alone.
void AppDelegate::applicationDidBecomeActive() {
  platform::logInfo("App became active");
  reportInstall();
  engine::Director::sharedDirector().resume();

  auto& defaults = platform::UserDefaults::standardUserDefaults();
  auto userId = defaults.stringForKey("qv2_fb_userid");
  auto userName = defaults.stringForKey("qv2_fb_username");
  // Both values have to be stored; with only an id or only a name no event is sent.
  if (userId && userName) {
    services::Analytics::shared().logEventWithParameters("sessionWithUserFBDetails",
                                                         {{"userId", *userId}, {"userName", *userName}});
  }

  // The service gets both settings as one string joined by a semicolon: "123" and "abc" become
  // "123;abc".
  services::InstallAttribution::shared().notifyAppID(ServerConstants::setting(platform::config::kStoreAppId) + ";" +
                                                     ServerConstants::setting(platform::config::kAttributionDevKey));
  // Activation can also follow a brief loss of focus that never reached the background, so this
  // may run without a preceding enteredBackground().
  bonus_->catchUp();
}

// The title flag counts as one session only the time between two trips to the background. The
// badge is cleared here as well as at launch.
void AppDelegate::applicationDidEnterBackground() {
  g_titleScreenOpenedThisSession = false;
  engine::Director::sharedDirector().stopAnimation();
  platform::LocalNotifications::shared().setApplicationIconBadgeNumber(0);
  bonus_->enteredBackground();  // the date and the seconds left
}

// The prize constants are asked for again on each return, so a long-running app does not keep its
// launch values for good.
void AppDelegate::applicationWillEnterForeground() {
  getConstantsFromServer();
  // While a video plays the director stays stopped, and this method does not come back to start it
  // later.
  if (!g_bVideoPlay) engine::Director::sharedDirector().startAnimation();
  Ratenudge::appEnteredForeground(true);
}

// The order matters. The application lets go of its pointers and the screenshot handler first,
// because they lead to the bridge. The director ends while the GL view still exists, so the scenes
// and textures it releases still have their context. The bridge goes before the window it points
// to.
void AppDelegate::applicationWillTerminate() {
  auto& app = platform::Application::shared();
  app.setFrameDriver(nullptr);
  app.setTouchSink(nullptr);
  app.setKeySink(nullptr);
  app.setScreenshotHandler(nullptr);
  SaveWatch::stop();
  viewController.reset();
  engine::Director::sharedDirector().end();
  bridge_.reset();
  window.reset();
  // Clears the plain pointer kept inside ads_ through the reference; it deletes nothing.
  interstitialAds = nullptr;
}

void AppDelegate::applicationDidReceiveMemoryWarning() {
  engine::TextureCache::sharedTextureCache().removeUnusedTextures();
  engine::SpriteFrameCache::sharedSpriteFrameCache().removeUnusedSpriteFrames();
  engine::Director::sharedDirector().purgeCachedData();
  // A second pass: dropping sprite frames and the director's cached data can release the last use
  // of a texture that the first pass had to keep.
  engine::TextureCache::sharedTextureCache().removeUnusedTextures();
}

// The next frame counts as taking no time, so a jump of the clock does not reach the scenes as one
// huge step.
void AppDelegate::applicationSignificantTimeChange() { engine::Director::sharedDirector().setNextDeltaTimeZero(true); }

// The notification's content is ignored while the app runs; only a launch from one is passed to
// the bonus timer.
void AppDelegate::didReceiveLocalNotification(const platform::LocalNotification&) {
  platform::LocalNotifications::shared().setApplicationIconBadgeNumber(0);
}

// The tournament service is asked first, and Facebook sees the address only if that service
// declines it. An empty one is refused before either is asked.
bool AppDelegate::openURL(const std::string& url, const std::string& /*sourceApplication*/) {
  if (url.empty()) return false;
  if (services::TournamentService::shared().handleOpenURL(url)) return true;
  return facebook_->handleOpenURL(url);
}

// Unlike openURL(), this entry goes straight to Facebook and never asks the tournament service.
bool AppDelegate::handleOpenURL(const std::string& url) {
  if (url.empty()) return false;
  return facebook_->handleOpenURL(url);
}

// Failure is only logged; nothing is retried here and the game goes on without remote
// notifications.
void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const std::string& error) {
  platform::logInfo("Error: " + error);
}

void AppDelegate::loadDefaultLanguage() { localisation_->loadDefaultLanguage(); }

// --- forwarders: each front does the work ---

void AppDelegate::showLeaderboard() { gameCenter_->showLeaderboard(); }
void AppDelegate::leaderboardViewControllerDidFinish(services::LeaderboardViewController& controller) {
  gameCenter_->leaderboardViewControllerDidFinish(controller);
}
void AppDelegate::showAchievements() { gameCenter_->showAchievements(); }
void AppDelegate::achievementViewControllerDidFinish(services::AchievementViewController& controller) {
  gameCenter_->achievementViewControllerDidFinish(controller);
}
void AppDelegate::submitScore(int score) { gameCenter_->submitScore(score); }
void AppDelegate::submitAchievement(const std::string& identifier, double percent) {
  gameCenter_->submitAchievement(identifier, percent);
}
bool AppDelegate::processGameCenterAuth(const services::GameCenterResult& error) {
  return gameCenter_->processGameCenterAuth(error);
}
void AppDelegate::resetAchievements() { gameCenter_->resetAchievements(); }
void AppDelegate::logGameOver(int score) { gameCenter_->logGameOver(score); }
std::string AppDelegate::gameOverEventName(int score) { return GameCenterFront::gameOverEventName(score); }
std::vector<std::string> AppDelegate::presentedViews() const { return gameCenter_->presentedViews(); }
// The caller gets a plain pointer and no ownership; it is null when no such view is on top.
services::LeaderboardViewController* AppDelegate::presentedLeaderboard() const {
  return gameCenter_->presentedLeaderboard();
}
services::AchievementViewController* AppDelegate::presentedAchievements() const {
  return gameCenter_->presentedAchievements();
}

void AppDelegate::initTournamentService() { tournament_->initTournamentService(); }
void AppDelegate::startMultiplayer() { tournament_->startMultiplayer(); }
void AppDelegate::tournamentDidStartWithDetails(const services::TournamentDetails& details) {
  tournament_->tournamentDidStartWithDetails(details);
}
void AppDelegate::tournamentDidEnd() { tournament_->tournamentDidEnd(); }
void AppDelegate::reportMultiplayerScoreChange(int score) { tournament_->reportMultiplayerScoreChange(score); }
void AppDelegate::leaveCurrentTournament() { tournament_->leaveCurrentTournament(); }

void AppDelegate::displayRewardsButton() { rewards_->displayRewardsButton(); }
void AppDelegate::hideRewardsButton() { rewards_->hideRewardsButton(); }
void AppDelegate::onRewards() { rewards_->onRewards(); }
void AppDelegate::showOfferReward() { rewards_->showOfferReward(); }

std::string AppDelegate::getLocalizeString(const std::string& fileName) const {
  return localisation_->getLocalizeString(fileName);
}
std::string AppDelegate::getLocalizeString1(const std::string& text) const {
  return localisation_->getLocalizeString1(text);
}
std::string AppDelegate::getLocalizeString2(const std::string& key) const {
  return localisation_->getLocalizeString2(key);
}

bool AppDelegate::shouldDisplayInterstitial(const std::string& location) {
  return ads_->shouldDisplayInterstitial(location);
}
void AppDelegate::didCloseInterstitial(const std::string& location) { ads_->didCloseInterstitial(location); }
void AppDelegate::didClickInterstitial(const std::string& location) { ads_->didClickInterstitial(location); }
void AppDelegate::didFailToLoadInterstitial(const std::string& location) { ads_->didFailToLoadInterstitial(location); }
std::string AppDelegate::adMediationApplicationKey() const { return InterstitialFront::adMediationApplicationKey(); }

// Called as the last launch step; the destructor makes the matching stopBonusTimer() call.
void AppDelegate::startBonusTimer() { bonus_->startBonusTimer(); }
void AppDelegate::stopBonusTimer() { bonus_->stopBonusTimer(); }
void AppDelegate::onBonusTimer() { bonus_->onBonusTimer(); }
void AppDelegate::setLocalNotification() { bonus_->setLocalNotification(); }
// The present time comes in as an argument, so a caller can ask for the date that belongs to any
// moment.
std::chrono::system_clock::time_point AppDelegate::bonusFireDate(std::chrono::system_clock::time_point now) {
  return BonusTimer::bonusFireDate(now);
}

void AppDelegate::getConstantsFromServer() { constants_->getConstantsFromServer(); }
// Takes the body directly, so an answer can be applied without sending a request. The prize fields
// refer to the values in constants_, so screens see a change at once.
void AppDelegate::applyConstantsAnswer(const std::string& body) { constants_->applyConstantsAnswer(body); }
void AppDelegate::reportInstall() { InstallReport::reportInstall(); }
std::string AppDelegate::getODIN1() const { return InstallReport::getODIN1(); }
std::string AppDelegate::getMacAddress() const { return InstallReport::getMacAddress(); }
std::string AppDelegate::SHA1Digest(const std::string& text) { return InstallReport::SHA1Digest(text); }

// The Facebook part was constructed with the session that also holds m_fImagePost and chaImg, so a
// picture or flag set through the delegate's fields lands in that same session.
void AppDelegate::login() { facebook_->login(); }
void AppDelegate::logout() { facebook_->logout(); }
void AppDelegate::PostImgToFacebook() { facebook_->PostImgToFacebook(); }
void AppDelegate::submitScoreToFacebook(int score) { facebook_->submitScoreToFacebook(score); }
void AppDelegate::postToWall(int score) { facebook_->postToWall(score); }
void AppDelegate::getFacebookName() { facebook_->getFacebookName(); }
std::string AppDelegate::scoreDescription(int score) { return FacebookFront::scoreDescription(score); }
void AppDelegate::fbDidLogin() { facebook_->fbDidLogin(); }
void AppDelegate::fbDidNotLogin(bool cancelled) { facebook_->fbDidNotLogin(cancelled); }
void AppDelegate::fbDidExtendToken(const std::string& accessToken, std::chrono::system_clock::time_point expiresAt) {
  facebook_->fbDidExtendToken(accessToken, expiresAt);
}
void AppDelegate::fbDidLogout() { facebook_->fbDidLogout(); }
void AppDelegate::fbSessionInvalidated() { facebook_->fbSessionInvalidated(); }
void AppDelegate::requestDidLoad(const services::FacebookRequest& request, const nlohmann::json& result) {
  facebook_->requestDidLoad(request, result);
}
void AppDelegate::requestDidFailWithError(const services::FacebookRequest& request, const std::string& error) {
  facebook_->requestDidFailWithError(request, error);
}
