/*
 * Shows the top scores of one leaderboard on a ServiceSheet. present() opens the sheet and
 * requests the scores for category_ and timeScope_; the answer handler stores them and builds the
 * rows, or shows a sign-in message on an error. done() hands over to the delegate, or dismisses
 * the view itself when there is none.
 */
#include "services/LeaderboardViewController.h"

#include "services/GameCenter.h"
#include "services/ServiceRecorder.h"

namespace services {
namespace {
// Asked for from rank 1, this gives ranks 1 to 25.
constexpr int kRowsShown = 25;
}

void LeaderboardViewController::present() {
  ServiceRecorder::shared().record("gameCenter", "presentLeaderboard", {{"category", category_}});
  presented_ = true;
  std::weak_ptr<bool> alive = alive_;
  sheet_ = ServiceSheet::show("Leaderboard", [this, alive] {
    if (!alive.expired()) done();
  });
  sheet_->setMessage("Loading…");
  GameCenter::shared().loadScores(
      category_, timeScope_, 1, kRowsShown,
      [this, alive](const std::vector<GameCenterScore>& s, const GameCenterResult& err) {
        // Alive comes first: once the view is destroyed, presented_ can't be read.
        if (alive.expired() || !presented_) return;
        scores_ = err ? std::vector<GameCenterScore>{} : s;
        if (!sheet_) return;
        if (err) {
          sheet_->setMessage("Sign in to Game Center to see the scores");
          return;
        }
        const GameCenterPlayer me = GameCenter::shared().localPlayer();
        std::vector<ServiceSheet::Row> rows;
        for (const auto& score : scores_) {
          // The player's own row shows the alias; other rows have only the player ID to show.
          const bool own = score.playerID == me.playerID;
          rows.push_back(
              {{std::to_string(score.rank), own ? me.alias : score.playerID, std::to_string(score.value)}, own});
        }
        sheet_->setMessage(rows.empty() ? "No scores yet" : "");
        sheet_->setRows(std::move(rows));
      });
}

void LeaderboardViewController::dismiss() {
  ServiceRecorder::shared().record("gameCenter", "dismissLeaderboard");
  presented_ = false;
  if (sheet_) sheet_->close();
  sheet_.reset();
}

void LeaderboardViewController::done() {
  if (!presented_) return;
  if (delegate_) delegate_->leaderboardViewControllerDidFinish(*this);
  else dismiss();
}

}  // namespace services
