#pragma once
// Game Center's achievements view: while presented it shows the player's
// achievements with their percent complete; "Done" tells the delegate.
#include <memory>
#include <vector>

#include "services/GameCenterTypes.h"

namespace services {

class AchievementViewController;

class AchievementViewControllerDelegate {
 public:
  virtual ~AchievementViewControllerDelegate() = default;
  virtual void achievementViewControllerDidFinish(AchievementViewController& controller) = 0;
};

class AchievementViewController {
 public:
  AchievementViewController() = default;
  virtual ~AchievementViewController() = default;
  AchievementViewController(const AchievementViewController&) = delete;  // answers find the view by address
  AchievementViewController& operator=(const AchievementViewController&) = delete;

  void setAchievementDelegate(AchievementViewControllerDelegate* delegate) { delegate_ = delegate; }
  virtual bool shouldAutorotateToInterfaceOrientation(int orientation) const { return true; }

  void present();
  void dismiss();
  bool isPresented() const { return presented_; }
  const std::vector<GameCenterAchievement>& achievements() const { return achievements_; }
  void done();

 private:
  AchievementViewControllerDelegate* delegate_ = nullptr;
  bool presented_ = false;
  std::vector<GameCenterAchievement> achievements_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
