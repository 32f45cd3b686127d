/*
 * Drives a leaderboard view from presentation to the player's exit, filling scores_ when Game
 * Center answers.
 */
#include "services/LeaderboardViewController.h"

#include "services/GameCenter.h"
#include "services/ServiceRecorder.h"

namespace services {
namespace {
constexpr int kRowsShown = 25;
}

void LeaderboardViewController::present() {
  ServiceRecorder::shared().record("gameCenter", "presentLeaderboard", {{"category", category_}});
  presented_ = true;
  // The callback holds only a weak reference to the view's flag, so an answer arriving after the
  // view is destroyed does not touch it.
  std::weak_ptr<bool> alive = alive_;
  GameCenter::shared().loadScores(category_, timeScope_, 1, kRowsShown,
                                  [this, alive](const std::vector<GameCenterScore>& s, const GameCenterResult& err) {
                                    if (alive.expired() || !presented_) return;
                                    // An error clears scores from an earlier presentation.
                                    scores_ = err ? std::vector<GameCenterScore>{} : s;
                                  });
}

void LeaderboardViewController::dismiss() {
  ServiceRecorder::shared().record("gameCenter", "dismissLeaderboard");
  presented_ = false;
}

void LeaderboardViewController::done() {
  if (!presented_) return;
  // With a delegate, presented_ stays true until the delegate calls dismiss.
  if (delegate_) delegate_->leaderboardViewControllerDidFinish(*this);
  else dismiss();
}

}  // namespace services
