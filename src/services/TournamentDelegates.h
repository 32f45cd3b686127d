#pragma once
// What the tournament service tells the game, and how it is set up.
#include <cstdint>
#include <string>

namespace services {

struct TournamentDetails {
  std::string tournamentId;
  int64_t lengthInSeconds = 0;
};

class TournamentServiceDelegate {
 public:
  virtual ~TournamentServiceDelegate() = default;
  virtual void tournamentDidStartWithDetails(const TournamentDetails& details) = 0;
  virtual void tournamentDidEnd() = 0;
};

class TournamentNotificationDelegate {
 public:
  virtual ~TournamentNotificationDelegate() = default;
  virtual void showNotification(const std::string& text) = 0;
};

// The service's settings, in its own terms.
struct TournamentSettings {
  int notificationPosition = 0;
  int notificationOrientation = 0;
  bool gameSupportsRetina = false;
};

// Neither delegate is owned; both outlive the service in the game.
struct TournamentDelegates {
  TournamentServiceDelegate* serviceDelegate = nullptr;
  TournamentNotificationDelegate* notificationDelegate = nullptr;
};

}  // namespace services
