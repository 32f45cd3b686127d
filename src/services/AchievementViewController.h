#pragma once
// Game Center's achievements view: while presented it draws the game's
// achievements with the percent complete the player holds (those the game
// describes first, then any other that Game Center holds); a tap on it is
// "Done", which tells the delegate.
#include <memory>
#include <string>
#include <vector>

#include "services/GameCenterTypes.h"
#include "services/ServiceSheet.h"

namespace services {

class AchievementViewController;

class AchievementViewControllerDelegate {
 public:
  virtual ~AchievementViewControllerDelegate() = default;
  virtual void achievementViewControllerDidFinish(AchievementViewController& controller) = 0;
};

// What Game Center tells the player about an achievement.
struct AchievementDescription {
  std::string identifier;
  std::string title;
};

class AchievementViewController {
 public:
  AchievementViewController() = default;
  virtual ~AchievementViewController() = default;
  AchievementViewController(const AchievementViewController&) = delete;  // answers find the view by address
  AchievementViewController& operator=(const AchievementViewController&) = delete;

  void setAchievementDelegate(AchievementViewControllerDelegate* delegate) { delegate_ = delegate; }
  // The game's achievements, in the order shown (a player holds none at first).
  void setDescriptions(std::vector<AchievementDescription> d) { descriptions_ = std::move(d); }
  virtual bool shouldAutorotateToInterfaceOrientation(int orientation) const { return true; }

  void present();
  void dismiss();
  bool isPresented() const { return presented_; }
  const std::vector<GameCenterAchievement>& achievements() const { return achievements_; }
  void done();
  const std::shared_ptr<ServiceSheet>& sheet() const { return sheet_; }

 private:
  void showHeld();

  AchievementViewControllerDelegate* delegate_ = nullptr;
  bool presented_ = false;
  std::vector<GameCenterAchievement> achievements_;
  std::vector<AchievementDescription> descriptions_;
  std::shared_ptr<ServiceSheet> sheet_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
