#pragma once
// Game Center's leaderboard view: a leaderboard (category) and a time scope;
// while presented it draws the scores that Game Center answered (rank, name,
// score; the local player's row marked), and a tap on it is the player's
// "Done", which tells the delegate, which dismisses it.
#include <memory>
#include <string>
#include <vector>

#include "services/GameCenterTypes.h"
#include "services/ServiceSheet.h"

namespace services {

class LeaderboardViewController;

class LeaderboardViewControllerDelegate {
 public:
  virtual ~LeaderboardViewControllerDelegate() = default;
  virtual void leaderboardViewControllerDidFinish(LeaderboardViewController& controller) = 0;
};

class LeaderboardViewController {
 public:
  LeaderboardViewController() = default;
  virtual ~LeaderboardViewController() = default;
  LeaderboardViewController(const LeaderboardViewController&) = delete;  // answers find the view by address
  LeaderboardViewController& operator=(const LeaderboardViewController&) = delete;

  void setCategory(const std::string& category) { category_ = category; }
  const std::string& category() const { return category_; }
  void setTimeScope(LeaderboardTimeScope scope) { timeScope_ = scope; }
  LeaderboardTimeScope timeScope() const { return timeScope_; }
  void setLeaderboardDelegate(LeaderboardViewControllerDelegate* delegate) { delegate_ = delegate; }

  // Orientation as the platform's interface-orientation value.
  virtual bool shouldAutorotateToInterfaceOrientation(int orientation) const { return true; }

  // On screen: loads the top scores of the leaderboard (answer on the main queue).
  void present();
  void dismiss();
  bool isPresented() const { return presented_; }
  const std::vector<GameCenterScore>& scores() const { return scores_; }
  // The player's "Done".
  void done();
  // What is drawn while presented (nullptr otherwise).
  const std::shared_ptr<ServiceSheet>& sheet() const { return sheet_; }

 private:
  std::string category_;
  LeaderboardTimeScope timeScope_ = LeaderboardTimeScope::AllTime;
  LeaderboardViewControllerDelegate* delegate_ = nullptr;
  bool presented_ = false;
  std::vector<GameCenterScore> scores_;
  std::shared_ptr<ServiceSheet> sheet_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
