/*
 * Shows the player's achievements on a ServiceSheet and fills it once Game Center answers.
 * present() opens the sheet with a waiting message and asks for the list; the answer is kept in
 * achievements_ and showHeld() turns it into rows. A tap runs done(), which leaves the dismissal
 * to the delegate if one is set.
 */
#include "services/AchievementViewController.h"

#include <algorithm>
#include <cmath>

#include "services/GameCenter.h"
#include "services/ServiceRecorder.h"

namespace services {

void AchievementViewController::present() {
  ServiceRecorder::shared().record("gameCenter", "presentAchievements");
  presented_ = true;
  std::weak_ptr<bool> alive = alive_;
  sheet_ = ServiceSheet::show("Achievements", [this, alive] {
    if (!alive.expired()) done();
  });
  sheet_->setMessage("Loading…");
  GameCenter::shared().loadAchievements(
      [this, alive](const std::vector<GameCenterAchievement>& a, const GameCenterResult& err) {
        // The answer may come after the view is destroyed, so alive is tested before presented_,
        // which is a member of it.
        if (alive.expired() || !presented_) return;
        achievements_ = err ? std::vector<GameCenterAchievement>{} : a;
        if (!sheet_) return;
        if (err) sheet_->setMessage("Sign in to Game Center to see the achievements");
        else showHeld();
      });
}

// Needs sheet_ to be set; present()'s answer handler checks that first.
void AchievementViewController::showHeld() {
  auto percentText = [](double p) {
    // Rounds down so that 99.9 shows as 99%, not as complete; 130 shows as 100% and -5 as 0%.
    return std::to_string(static_cast<int>(std::floor(std::clamp(p, 0.0, 100.0)))) + "%";
  };
  auto held = [this](const std::string& id) {
    auto it = std::find_if(achievements_.begin(), achievements_.end(),
                           [&id](const GameCenterAchievement& a) { return a.identifier == id; });
    return it == achievements_.end() ? 0.0 : it->percentComplete;
  };
  std::vector<ServiceSheet::Row> rows;
  for (const auto& d : descriptions_) rows.push_back({{d.title, percentText(held(d.identifier))}, false});
  for (const auto& a : achievements_) {
    bool described = std::any_of(descriptions_.begin(), descriptions_.end(),
                                 [&a](const AchievementDescription& d) { return d.identifier == a.identifier; });
    // Without a description there is no title, so the identifier stands in for it.
    if (!described) rows.push_back({{a.identifier, percentText(a.percentComplete)}, false});
  }
  sheet_->setMessage(rows.empty() ? "No achievements yet" : "");
  sheet_->setRows(std::move(rows));
}

void AchievementViewController::dismiss() {
  ServiceRecorder::shared().record("gameCenter", "dismissAchievements");
  presented_ = false;
  if (sheet_) sheet_->close();
  sheet_.reset();
}

void AchievementViewController::done() {
  if (!presented_) return;
  if (delegate_) delegate_->achievementViewControllerDidFinish(*this);
  else dismiss();
}

}  // namespace services
