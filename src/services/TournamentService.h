#pragma once
// The social tournament service: set up once with the game's key, its
// settings and delegates; a dashboard where the player joins a tournament;
// score reports for the tournament running; and its notification banner.
#include <memory>
#include <string>

#include "services/TournamentDelegates.h"
#include "services/TournamentNotificationBanner.h"

namespace services {

class TournamentService {
 public:
  virtual ~TournamentService() = default;

  // The banner node the service draws its messages in (one per service).
  virtual std::shared_ptr<TournamentNotificationBanner> notificationBanner() = 0;
  virtual void initialize(const std::string& gameKey, const TournamentSettings& settings,
                          const TournamentDelegates& delegates) = 0;
  virtual bool isInitialized() const = 0;
  // Opens the dashboard; throws std::logic_error when the service was not
  // initialised with a key.
  virtual void showDashboard() = 0;
  virtual bool isDashboardDisplayed() const = 0;
  virtual void closeDashboard() = 0;

  virtual bool isTournamentRunning() = 0;
  // For the tournament running; dropped when none is.
  virtual void reportScore(uint64_t score) = 0;
  virtual void reportForfeit() = 0;
  // True when the URL is the service's own (it then handles it).
  virtual bool handleOpenURL(const std::string& url) = 0;

  // A local tournament (a debug hook and tests): the delegate hears its start
  // with the length in seconds, and its end when the time is up or when
  // endLocalTournament() is called.
  virtual void startLocalTournament(int64_t lengthInSeconds) = 0;
  virtual void endLocalTournament() = 0;

  static TournamentService& shared();
  static void setShared(std::shared_ptr<TournamentService> service);
};

}  // namespace services
