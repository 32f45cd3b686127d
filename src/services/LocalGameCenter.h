#pragma once
// Game Center on this machine: one local player, authenticated on request
// (the answer on the main queue), whose scores and achievements are kept in
// "gamecenter.json" in the data folder and survive restarts.
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "services/GameCenter.h"

namespace services {

class LocalGameCenter : public GameCenter, public std::enable_shared_from_this<LocalGameCenter> {
 public:
  static constexpr const char* kFile = "gamecenter.json";
  static constexpr const char* kSystemVersion = "6.1";

  LocalGameCenter();

  bool hasLocalPlayerClass() const override { return hasPlayerClass_; }
  std::string systemVersion() const override { return systemVersion_; }
  GameCenterPlayer localPlayer() const override { return player_; }
  void authenticateLocalPlayer(Completion completion) override;

  void reportScore(const std::string& category, int64_t value, Completion completion) override;
  void loadScores(const std::string& category, LeaderboardTimeScope scope, int rangeStart, int rangeLength,
                  ScoresCompletion completion) override;
  void loadAchievements(AchievementsCompletion completion) override;
  void reportAchievement(const GameCenterAchievement& achievement, Completion completion) override;
  void resetAchievements(Completion completion) override;
  void loadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion) override;

  // Tests: another platform, or a sign-in that fails.
  void setPlatform(bool hasPlayerClass, std::string systemVersion) {
    hasPlayerClass_ = hasPlayerClass;
    systemVersion_ = std::move(systemVersion);
  }
  void setAuthenticationError(GameCenterResult error) { authError_ = std::move(error); }
  // How many achievement reports reached the service.
  int achievementReports() const { return achievementReports_; }

 private:
  void save();
  static GameCenterResult notSignedIn();

  bool hasPlayerClass_ = true;
  std::string systemVersion_ = kSystemVersion;
  GameCenterPlayer player_;
  GameCenterResult authError_;
  nlohmann::json state_;  // leaderboards and achievements as stored
  int achievementReports_ = 0;
};

}  // namespace services
