#pragma once
// Game Center: the local player's sign-in, scores on leaderboards and
// achievements with their percent complete. Every answer comes back later,
// through the completion handler, on the main queue.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/GameCenterTypes.h"

namespace services {

class GameCenter {
 public:
  using Completion = std::function<void(const GameCenterResult&)>;
  using ScoresCompletion = std::function<void(const std::vector<GameCenterScore>&, const GameCenterResult&)>;
  using AchievementsCompletion =
      std::function<void(const std::vector<GameCenterAchievement>&, const GameCenterResult&)>;
  using PlayersCompletion = std::function<void(const std::vector<GameCenterPlayer>&, const GameCenterResult&)>;
  virtual ~GameCenter() = default;

  // Whether the platform offers a local player at all, and its system
  // version (the game decides from both whether Game Center is available).
  virtual bool hasLocalPlayerClass() const = 0;
  virtual std::string systemVersion() const = 0;

  virtual GameCenterPlayer localPlayer() const = 0;
  virtual void authenticateLocalPlayer(Completion completion) = 0;

  virtual void reportScore(const std::string& category, int64_t value, Completion completion) = 0;
  // Scores of a leaderboard, ranks rangeStart .. rangeStart + rangeLength - 1.
  virtual void loadScores(const std::string& category, LeaderboardTimeScope scope, int rangeStart, int rangeLength,
                          ScoresCompletion completion) = 0;

  // The local player's achievements as Game Center holds them.
  virtual void loadAchievements(AchievementsCompletion completion) = 0;
  // Game Center keeps the highest percent ever reported.
  virtual void reportAchievement(const GameCenterAchievement& achievement, Completion completion) = 0;
  virtual void resetAchievements(Completion completion) = 0;

  virtual void loadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion) = 0;

  static GameCenter& shared();
  static void setShared(std::shared_ptr<GameCenter> service);
};

}  // namespace services
