#pragma once
// Tournaments on this machine alone: the dashboard enters the player in a
// tournament of kDefaultLength seconds on the next turn of the main queue;
// the tournament ends when its time (on the monotonic clock) is up, which is
// noticed when the game asks whether it is running. Delegates are told on
// the main queue.
#include <chrono>
#include <vector>

#include "services/TournamentService.h"

namespace services {

class LocalTournamentService : public TournamentService, public std::enable_shared_from_this<LocalTournamentService> {
 public:
  static constexpr int64_t kDefaultLength = 120;
  static constexpr const char* kUrlScheme = "quimbletournament";

  std::shared_ptr<TournamentNotificationBanner> notificationBanner() override;
  void initialize(const std::string& gameKey, const TournamentSettings& settings,
                  const TournamentDelegates& delegates) override;
  bool isInitialized() const override { return initialized_; }
  void showDashboard() override;
  bool isDashboardDisplayed() const override { return dashboard_; }
  void closeDashboard() override;

  bool isTournamentRunning() override;
  void reportScore(uint64_t score) override;
  void reportForfeit() override;
  bool handleOpenURL(const std::string& url) override;

  void startLocalTournament(int64_t lengthInSeconds) override;
  void endLocalTournament() override;

  // Scores the running (or last) tournament accepted, in order.
  const std::vector<uint64_t>& acceptedScores() const { return scores_; }
  const TournamentSettings& settings() const { return settings_; }
  void setTournamentLength(int64_t seconds) { length_ = seconds; }

 private:
  void finish(const char* why);
  void notify(const std::string& text);

  std::shared_ptr<TournamentNotificationBanner> banner_;
  bool initialized_ = false;
  TournamentSettings settings_;
  TournamentDelegates delegates_;
  bool dashboard_ = false;
  bool running_ = false;
  int tournaments_ = 0;
  int64_t length_ = kDefaultLength;
  std::chrono::steady_clock::time_point endsAt_{};
  std::vector<uint64_t> scores_;
};

}  // namespace services
