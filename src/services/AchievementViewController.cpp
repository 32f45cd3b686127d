/*
 * Tracks whether the achievements view is up and fills its list from an asynchronous Game Center
 * load, an error leaving the list empty.
 */
#include "services/AchievementViewController.h"

#include "services/GameCenter.h"
#include "services/ServiceRecorder.h"

namespace services {

void AchievementViewController::present() {
  ServiceRecorder::shared().record("gameCenter", "presentAchievements");
  presented_ = true;
  std::weak_ptr<bool> alive = alive_;
  GameCenter::shared().loadAchievements(
      [this, alive](const std::vector<GameCenterAchievement>& a, const GameCenterResult& err) {
        // The token is tested first because a destroyed view leaves `this` dangling, so presented_
        // may not be read.
        if (alive.expired() || !presented_) return;
        achievements_ = err ? std::vector<GameCenterAchievement>{} : a;
      });
}

void AchievementViewController::dismiss() {
  ServiceRecorder::shared().record("gameCenter", "dismissAchievements");
  presented_ = false;
}

void AchievementViewController::done() {
  if (!presented_) return;
  // With a delegate the view stays presented until something calls dismiss().
  if (delegate_) delegate_->achievementViewControllerDidFinish(*this);
  else dismiss();
}

}  // namespace services
