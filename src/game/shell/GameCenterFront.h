#pragma once
// The delegate's front to Game Center: the leaderboard and achievement views
// it presents, score and achievement submission, and the sign-in result.
#include <memory>
#include <string>
#include <vector>

#include "services/AchievementViewController.h"
#include "services/LeaderboardViewController.h"
#include "shell/GameCenterManager.h"

class GameCenterFront : public GameCenterManagerDelegate,
                        public services::LeaderboardViewControllerDelegate,
                        public services::AchievementViewControllerDelegate {
 public:
  GameCenterFront() = default;
  GameCenterFront(const GameCenterFront&) = delete;
  GameCenterFront& operator=(const GameCenterFront&) = delete;

  // Start-up: the manager is made and signs in only when Game Center is there.
  void start();

  void showLeaderboard();
  void leaderboardViewControllerDidFinish(services::LeaderboardViewController& controller) override;
  void showAchievements();
  void achievementViewControllerDidFinish(services::AchievementViewController& controller) override;
  void submitScore(int score);
  void submitAchievement(const std::string& identifier, double percent);
  bool processGameCenterAuth(const services::GameCenterResult& error) override;
  void resetAchievements();
  void logGameOver(int score);
  static std::string gameOverEventName(int score);

  // Views presented modally over the game, newest last:
  // "leaderboard:<category>" or "achievements".
  std::vector<std::string> presentedViews() const;
  services::LeaderboardViewController* presentedLeaderboard() const;
  services::AchievementViewController* presentedAchievements() const;

  std::shared_ptr<GameCenterManager> gameCenterManager;  // empty when Game Center is unavailable
  std::string currentLeaderBoard;

 private:
  // The root view's modal stack: the view controller holds what it presents.
  struct ModalView {
    std::shared_ptr<services::LeaderboardViewController> leaderboard;
    std::shared_ptr<services::AchievementViewController> achievements;
  };
  void dismissModal(const void* controller);
  std::vector<ModalView> presented_;
};
