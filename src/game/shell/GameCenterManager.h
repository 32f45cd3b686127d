#pragma once
// The game's front to Game Center: availability, the local player's
// sign-in, scores, achievements without resubmitting what is already
// earned, and reset. Every result reaches the delegate on the main queue.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/GameCenterTypes.h"

// All operations optional: a delegate that does not answer one gets
// "Missed Method" logged instead.
class GameCenterManagerDelegate {
 public:
  virtual ~GameCenterManagerDelegate() = default;
  // Each returns false when the delegate does not answer the operation.
  virtual bool processGameCenterAuth(const services::GameCenterResult& error) { return false; }
  virtual bool scoreReported(const services::GameCenterResult& error) { return false; }
  virtual bool reloadScoresComplete(const std::vector<services::GameCenterScore>& scores,
                                    const services::GameCenterResult& error) {
    return false;
  }
  virtual bool achievementSubmitted(const std::optional<services::GameCenterAchievement>& achievement,
                                    const services::GameCenterResult& error) {
    return false;
  }
  virtual bool achievementResetResult(const services::GameCenterResult& error) { return false; }
  virtual bool mappedPlayerIDToPlayer(const std::optional<services::GameCenterPlayer>& player,
                                      const services::GameCenterResult& error) {
    return false;
  }
};

class GameCenterManager : public std::enable_shared_from_this<GameCenterManager> {
 public:
  // Local player class present and system version at least 4.1 (numerically: 4.10 > 4.9).
  static bool isGameCenterAvailable();
  static bool versionAtLeast(const std::string& version, const std::string& minimum);

  // Always made shared: answers that arrive after the manager is gone are dropped.
  static std::shared_ptr<GameCenterManager> create() { return std::make_shared<GameCenterManager>(); }
  GameCenterManager() = default;
  void setDelegate(GameCenterManagerDelegate* d) { delegate_ = d; }  // not owned
  GameCenterManagerDelegate* delegate() const { return delegate_; }

  void authenticateLocalUser();
  // reportScore:forCategory:
  void reportScore(int64_t score, const std::string& category);
  // submitAchievement:percentComplete:
  void submitAchievement(const std::string& identifier, double percentComplete);
  void resetAchievements();
  void reloadHighScoresForCategory(const std::string& category);
  void mapPlayerIDtoPlayer(const std::string& playerID);

  bool hasAchievementCache() const { return earnedAchievementCache_.has_value(); }

 private:
  // Results go to the delegate through the main queue, never at once.
  using DelegateCall = std::function<bool(GameCenterManagerDelegate&)>;
  static void callDelegateOnMainThread(std::weak_ptr<GameCenterManager> self, DelegateCall call);

  std::optional<std::map<std::string, services::GameCenterAchievement>> earnedAchievementCache_;
  GameCenterManagerDelegate* delegate_ = nullptr;
};
