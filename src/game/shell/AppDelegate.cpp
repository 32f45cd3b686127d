#include "shell/AppDelegate.h"
#include "shell/SaveWatch.h"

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
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/LocalNotifications.h"
#include "platform/MainQueue.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/SecureStore.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"
#include "services/Analytics.h"
#include "services/CrashReporter.h"
#include "services/FacebookClient.h"
#include "services/GameCenter.h"
#include "services/InstallAttribution.h"
#include "services/Rewards.h"
#include "services/RewardsInboxButton.h"
#include "services/TournamentService.h"
#include "shell/CAchievementViewController.h"
#include "shell/CLeaderboardViewController.h"
#include "shell/EngineBridge.h"
#include "shell/Globals.h"
#include "shell/Navigator.h"
#include "shell/Ratenudge.h"
#include "shell/RootViewController.h"

namespace {
AppDelegate* g_appDelegate = nullptr;
constexpr int kRemoteNotificationTypes = 7;  // badge, sound, alert
}  // namespace

AppDelegate::AppDelegate() : AppDelegate(Options{}) {}

AppDelegate::AppDelegate(Options options) : options_(std::move(options)) { g_appDelegate = this; }

AppDelegate::~AppDelegate() {
  stopBonusTimer();
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (g_appDelegate == this) g_appDelegate = nullptr;
}

AppDelegate* AppDelegate::sharedAppDelegate() { return g_appDelegate; }

void AppDelegate::createGLView() {
  if (options_.headless) return;
  engine::GLView::Options o;
  o.offscreen = options_.offscreen;
  window = engine::GLView::create(o);
  if (!window) platform::logError("no GL view could be made; the game runs without frames");
}

bool AppDelegate::didFinishLaunchingWithOptions(const platform::LaunchOptions& launchOptions) {
  auto& config = platform::BuildConfig::shared();
  auto& director = engine::Director::sharedDirector();
  auto& app = platform::Application::shared();

  // 1: no orientation notifications: the desktop window never turns.

  scoreForPrize = 100000;  // 2
  timeForPrize = 100;
  coinsForPrize = 100;
  getConstantsFromServer();

  services::Analytics::shared().startSession(config.get(platform::config::kAnalyticsApiKey));  // 3

  app.registerForRemoteNotificationTypes(kRemoteNotificationTypes);  // 4

  services::CrashReporter::shared().start(config.get(platform::config::kCrashReportApiKey),  // 5
                                          {{"myKey", "myObject"}}, false);

  m_fImagePost = false;  // 6
  fFromTitleLayer = false;
  fFromTitleForHelp = false;

  createGLView();  // 7 and 10: the window and its GL view are one on the desktop
  // 8: the fixed-tick director stands for the display link.

  viewController = std::make_unique<RootViewController>();  // 9
  viewController->setWantsFullScreenLayout(true);

  platform::LocalNotifications::shared().setApplicationIconBadgeNumber(0);  // 11

  if (launchOptions.launchedFromLocalNotification()) {  // 12
    g_nBonusTimeSec = 0;
    launchedFromNotification_ = true;
  }

  const auto& device = platform::Device::current();  // 13
  if (device.screenScale() == 2.0f && device.isPad()) {
    platform::logInfo("On ipad and Scale is 2.0");
  } else {
    director.enableRetinaDisplay(true);
  }

  director.setDeviceOrientation(engine::DeviceOrientation::Portrait);  // 14
  director.setAnimationInterval(1.0 / 60);
  director.setDisplayFPS(false);
  director.setDepthTest(false);

  bridge_ = std::make_unique<EngineBridge>(window.get());  // 15: the GL view is shown
  app.setFrameDriver(bridge_.get());
  app.setTouchSink(bridge_.get());
  app.setKeySink(bridge_.get());
  app.setScreenshotHandler([this, &app](const std::string& path) {
    if (!bridge_->screenshot(path)) app.outputFailed("the screenshot " + path + " could not be written");
  });
  engine::AlertOverlay::install();  // alerts are drawn over every scene

  engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);  // 16
  removeStartupFlicker();  // 17

  interstitialAds = &services::InterstitialAds::shared();  // 18
  interstitialAds->setAppId(config.get(platform::config::kInterstitialAppId));
  interstitialAds->setAppSignature(config.get(platform::config::kInterstitialAppSignature));
  interstitialAds->cacheInterstitial("TitleOpenedOnce");
  interstitialAds->cacheMoreApps();
  interstitialAds->startSession();

  AppSettings::defineUserDefaults();  // 19

  SoundManager::sharedSoundManager().setBackgroundVolume(AppSettings::backgroundVolume());  // 20
  SoundManager::sharedSoundManager().setEffectVolume(AppSettings::effectVolume());

  ResourceManager::sharedResourceManager().loadLoadingData();  // 21
  ResourceManager::sharedResourceManager().loadData();

  engine::NodePtr first = options_.firstScene ? options_.firstScene() : Navigator::shared().firstScene();  // 22
  director.runWithScene(first);
  SaveWatch::start();  // over the first scene, so the alert has one to stand on

  currentLeaderBoard = "qv2leaderboard";  // 23

  if (GameCenterManager::isGameCenterAvailable()) {  // 24
    gameCenterManager = GameCenterManager::create();
    gameCenterManager->setDelegate(this);
    gameCenterManager->authenticateLocalUser();
  }

  loadDefaultLanguage();  // 25
  loadFacebookParam();

  platform::logInfo("Registering for push notifications...");  // 26
  app.registerForRemoteNotificationTypes(kRemoteNotificationTypes);

  Ratenudge::appLaunched(true);  // 27

  facebook = services::FacebookClient::create(config.get(platform::config::kFacebookAppId), this);  // 28

  auto& secure = platform::SecureStore::shared();  // 29
  auto token = secure.get("access_token");
  auto expires = secure.getDate("exp_date");
  if (token && expires && token->size() >= 3) {
    facebook->setAccessToken(*token);
    facebook->setExpirationDate(services::FacebookClient::distantFuture());
  }

  services::Rewards::shared().update();  // 30

  m_fSound = false;  // 31
  startBonusTimer();  // 32
  return true;  // 33
}

void AppDelegate::applicationWillResignActive() { engine::Director::sharedDirector().pause(); }

void AppDelegate::applicationDidBecomeActive() {
  platform::logInfo("App became active");
  reportInstall();
  engine::Director::sharedDirector().resume();

  auto& defaults = platform::UserDefaults::standardUserDefaults();
  auto userId = defaults.stringForKey("qv2_fb_userid");
  auto userName = defaults.stringForKey("qv2_fb_username");
  if (userId && userName) {
    services::Analytics::shared().logEventWithParameters("sessionWithUserFBDetails",
                                                         {{"userId", *userId}, {"userName", *userName}});
  }

  auto& config = platform::BuildConfig::shared();
  services::InstallAttribution::shared().notifyAppID(config.get(platform::config::kStoreAppId) + ";" +
                                                      config.get(platform::config::kAttributionDevKey));
  catchUpBonus();
}

void AppDelegate::applicationDidEnterBackground() {
  g_titleScreenOpenedThisSession = false;
  engine::Director::sharedDirector().stopAnimation();
  platform::LocalNotifications::shared().setApplicationIconBadgeNumber(0);
  AppSettings::setCurrentDate(platform::Clock::shared().now());
  AppSettings::setBonusTime(g_nBonusTimeSec);
  catchUpPending_ = true;
}

void AppDelegate::applicationWillEnterForeground() {
  getConstantsFromServer();
  if (!g_bVideoPlay) engine::Director::sharedDirector().startAnimation();
  Ratenudge::appEnteredForeground(true);
}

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
  interstitialAds = nullptr;
}

void AppDelegate::applicationDidReceiveMemoryWarning() {
  engine::TextureCache::sharedTextureCache().removeUnusedTextures();
  engine::SpriteFrameCache::sharedSpriteFrameCache().removeUnusedSpriteFrames();
  engine::Director::sharedDirector().purgeCachedData();
  engine::TextureCache::sharedTextureCache().removeUnusedTextures();
}

void AppDelegate::applicationSignificantTimeChange() { engine::Director::sharedDirector().setNextDeltaTimeZero(true); }

void AppDelegate::didReceiveLocalNotification(const platform::LocalNotification&) {
  platform::LocalNotifications::shared().setApplicationIconBadgeNumber(0);
}

bool AppDelegate::openURL(const std::string& url, const std::string& /*sourceApplication*/) {
  if (url.empty()) return false;
  if (services::TournamentService::shared().handleOpenURL(url)) return true;
  return facebook && facebook->handleOpenURL(url);
}

bool AppDelegate::handleOpenURL(const std::string& url) {
  if (url.empty()) return false;
  return facebook && facebook->handleOpenURL(url);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const std::string& error) {
  platform::logInfo("Error: " + error);
}

// --- Game Center front ---

void AppDelegate::showLeaderboard() {
  services::Analytics::shared().logEvent("ViewLeaderboard");
  auto controller = std::make_shared<CLeaderboardViewController>();
  controller->setCategory(currentLeaderBoard);
  controller->setTimeScope(services::LeaderboardTimeScope::AllTime);
  controller->setLeaderboardDelegate(this);
  presented_.push_back({controller, nullptr});
  controller->present();
}

void AppDelegate::leaderboardViewControllerDidFinish(services::LeaderboardViewController& controller) {
  controller.dismiss();
  dismissModal(&controller);
}

void AppDelegate::showAchievements() {
  services::Analytics::shared().logEvent("Show achievements");
  auto controller = std::make_shared<CAchievementViewController>();
  controller->setAchievementDelegate(this);
  presented_.push_back({nullptr, controller});
  controller->present();
}

void AppDelegate::achievementViewControllerDidFinish(services::AchievementViewController& controller) {
  controller.dismiss();
  dismissModal(&controller);
}

void AppDelegate::dismissModal(const void* controller) {
  auto it = std::find_if(presented_.begin(), presented_.end(), [controller](const ModalView& v) {
    return v.leaderboard.get() == controller || v.achievements.get() == controller;
  });
  if (it == presented_.end()) return;
  // The view is still inside its own "Done": it goes once that has returned.
  platform::MainQueue::post([gone = std::move(*it)]() {});
  presented_.erase(it);
}

std::vector<std::string> AppDelegate::presentedViews() const {
  std::vector<std::string> names;
  for (const auto& v : presented_)
    names.push_back(v.leaderboard ? "leaderboard:" + v.leaderboard->category() : "achievements");
  return names;
}

services::LeaderboardViewController* AppDelegate::presentedLeaderboard() const {
  return presented_.empty() ? nullptr : presented_.back().leaderboard.get();
}

services::AchievementViewController* AppDelegate::presentedAchievements() const {
  return presented_.empty() ? nullptr : presented_.back().achievements.get();
}

void AppDelegate::submitScore(int score) {
  if (score <= 0 || !gameCenterManager) return;
  gameCenterManager->reportScore(static_cast<int64_t>(score), currentLeaderBoard);
}

void AppDelegate::submitAchievement(const std::string& identifier, double percent) {
  if (gameCenterManager) gameCenterManager->submitAchievement(identifier, percent);
}

void AppDelegate::resetAchievements() {
  if (gameCenterManager) gameCenterManager->resetAchievements();
}

bool AppDelegate::processGameCenterAuth(const services::GameCenterResult& error) {
  if (error) return true;
  auto player = services::GameCenter::shared().localPlayer();
  if (player.authenticated) {
    services::Analytics::shared().logEventWithParameters("loggedToGameCenterWithDetails", {{"userAlias", player.alias}});
  }
  return true;
}

std::string AppDelegate::gameOverEventName(int score) {
  static const std::pair<int, const char*> bands[] = {
      {1000000, "GOT_1,000,000"}, {500000, "GOT_500,000"}, {400000, "GOT_400,000"}, {300000, "GOT_300,000"},
      {200000, "GOT_200,000"},    {100000, "GOT_100,000"}, {50000, "GOT_50,000"},   {30000, "GOT_30,000"},
      {15000, "GOT_15,000"},      {10000, "GOT_10,000"},   {5000, "GOT_5,000"}};
  for (const auto& [limit, name] : bands) {
    if (score > limit) return name;
  }
  return "GOT-LESS-5,000";
}

void AppDelegate::logGameOver(int score) { services::Analytics::shared().logEvent(gameOverEventName(score)); }

// --- tournament service ---

void AppDelegate::initTournamentService() {
  if (isTournamentServiceInitialized) return;
  isTournamentServiceInitialized = true;
  auto& service = services::TournamentService::shared();
  auto banner = service.notificationBanner();
  if (banner) {
    banner->setNotificationPosition(1);
    engine::Director::sharedDirector().setNotificationNode(banner);
  }
  services::TournamentSettings settings;
  settings.notificationPosition = 0;
  settings.notificationOrientation = 1;
  settings.gameSupportsRetina = true;
  services::TournamentDelegates delegates;
  delegates.serviceDelegate = this;
  delegates.notificationDelegate = banner.get();
  service.initialize(platform::BuildConfig::shared().get(platform::config::kTournamentGameKey), settings, delegates);
}

void AppDelegate::startMultiplayer() {
  services::Analytics::shared().logEvent("multiplayerPressed");
  services::TournamentService::shared().showDashboard();
}

void AppDelegate::tournamentDidStartWithDetails(const services::TournamentDetails& details) {
  services::Analytics::shared().logEvent("tournamentStarted");
  platform::NotificationCenter::defaultCenter().postNotification("START_TOURNAMENT",
                                                                  static_cast<int64_t>(details.lengthInSeconds));
}

void AppDelegate::tournamentDidEnd() {
  services::Analytics::shared().logEvent("tournamentEnded");
  platform::NotificationCenter::defaultCenter().postNotification("TOURNAMENT_ENDED", std::any{});
}

void AppDelegate::reportMultiplayerScoreChange(int score) {
  auto& service = services::TournamentService::shared();
  if (service.isTournamentRunning()) service.reportScore(static_cast<uint64_t>(static_cast<uint32_t>(score)));
}

void AppDelegate::leaveCurrentTournament() { services::TournamentService::shared().reportForfeit(); }

// --- rewards ---

void AppDelegate::displayRewardsButton() {
  if (rewardsButton) {
    rewardsButton->addToSuperview();
    return;
  }
  rewardsButton = services::Rewards::shared().createInboxButton();
  if (!rewardsButton) return;
  rewardsButton->setAction([this](services::RewardsInboxButton&) { onRewards(); });
  rewardsButton->addToSuperview();
  auto frame = rewardsButton->frame();
  frame.origin = platform::Device::current().isPad() ? engine::Vec2{870, 630} : engine::Vec2{400, 230};
  rewardsButton->setFrame(frame);
}

void AppDelegate::hideRewardsButton() {
  if (rewardsButton) rewardsButton->removeFromSuperview();
}

void AppDelegate::onRewards() { services::Rewards::shared().showInbox(); }

void AppDelegate::showOfferReward() { services::Rewards::shared().showOffer(); }

// --- localisation ---

std::string AppDelegate::getLocalizeString(const std::string& fileName) const {
  if (m_nLanguage != 1) return fileName;
  auto dot = fileName.find('.');
  std::string first = fileName.substr(0, dot);
  if (first.empty()) return {};
  return first + "_ch.png";
}

std::string AppDelegate::getLocalizeString1(const std::string& text) const {
  return m_nLanguage == 1 ? text + "_ch" : text;
}

std::string AppDelegate::getLocalizeString2(const std::string& key) const {
  return platform::StringTable::shared().localizedString(key, m_nLanguage == 1 ? "Chinese" : "English", "");
}

// --- interstitial-ads callbacks ---

bool AppDelegate::shouldDisplayInterstitial(const std::string&) {
  const auto& scene = engine::Director::sharedDirector().getRunningScene();
  return !(scene && scene->className() == "GameLayer");
}

void AppDelegate::didCloseInterstitial(const std::string&) {
  services::Analytics::shared().logEvent("InterstitialAds_closed");
}

void AppDelegate::didClickInterstitial(const std::string&) {
  services::Analytics::shared().logEvent("InterstitialAds_clicked");
}

void AppDelegate::didFailToLoadInterstitial(const std::string&) {
  services::Analytics::shared().logEvent("InterstitialAds_failedToLoad");
}

std::string AppDelegate::adMediationApplicationKey() const {
  return platform::BuildConfig::shared().get(platform::config::kAdMediationAppKey);
}
