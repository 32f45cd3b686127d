#pragma once
// The delegate's front to the rewards service: the inbox button that the
// title shows and hides, the inbox and the prize offer.
#include <memory>

namespace services {
class RewardsInboxButton;
}

class RewardsFront {
 public:
  // Made on the first display and kept: later displays show the same button again.
  void displayRewardsButton();
  void hideRewardsButton();
  void onRewards();
  void showOfferReward();

  std::shared_ptr<services::RewardsInboxButton> rewardsButton;  // empty until the service gives one
};
