/*
 * Links the game to the shared tournament service in both directions. initTournamentService
 * registers this object as the service's delegate; the start and end callbacks are then logged and
 * posted as notifications. Score changes, the dashboard and forfeits go the other way, straight to
 * the service.
 */
#include "shell/TournamentFront.h"

#include <any>
#include <cstdint>

#include "engine/Director.h"
#include "platform/BuildConfig.h"
#include "platform/NotificationCenter.h"
#include "services/Analytics.h"
#include "services/TournamentService.h"
#include "shell/ServerConstants.h"

void TournamentFront::initTournamentService() {
  if (isTournamentServiceInitialized) return;
  // Set before the service is touched, so a call made during the set-up returns at once.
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
  // Null when the service has no banner. Both delegates are passed as plain pointers, so the
  // objects must live as long as the service uses them.
  delegates.notificationDelegate = banner.get();
  service.initialize(ServerConstants::setting(platform::config::kTournamentGameKey), settings, delegates);
}

void TournamentFront::startMultiplayer() {
  services::Analytics::shared().logEvent("multiplayerPressed");
  services::TournamentService::shared().showDashboard();
}

void TournamentFront::tournamentDidStartWithDetails(const services::TournamentDetails& details) {
  services::Analytics::shared().logEvent("tournamentStarted");
  // The length is posted as int64_t, and std::any_cast needs that exact type; asking for int would
  // fail.
  platform::NotificationCenter::defaultCenter().postNotification("START_TOURNAMENT",
                                                                 static_cast<int64_t>(details.lengthInSeconds));
}

void TournamentFront::tournamentDidEnd() {
  services::Analytics::shared().logEvent("tournamentEnded");
  platform::NotificationCenter::defaultCenter().postNotification("TOURNAMENT_ENDED", std::any{});
}

void TournamentFront::reportMultiplayerScoreChange(int score) {
  auto& service = services::TournamentService::shared();
  // Passing through uint32_t prevents sign extension: -1 is reported as 4294967295, not as the
  // largest 64-bit value.
  if (service.isTournamentRunning()) service.reportScore(static_cast<uint64_t>(static_cast<uint32_t>(score)));
}

void TournamentFront::leaveCurrentTournament() { services::TournamentService::shared().reportForfeit(); }
