/*
 * Shows and hides one rewards inbox button, which is made on demand and reused, and passes its
 * presses and offer requests to the shared rewards service.
 */
#include "shell/RewardsFront.h"

#include "platform/Device.h"
#include "services/Rewards.h"
#include "services/RewardsInboxButton.h"

void RewardsFront::displayRewardsButton() {
  if (rewardsButton) {
    rewardsButton->addToSuperview();
    return;
  }
  rewardsButton = services::Rewards::shared().createInboxButton();
  // Without a button the pointer stays empty, so the next display asks the service again.
  if (!rewardsButton) return;
  rewardsButton->setAction([this](services::RewardsInboxButton&) { onRewards(); });
  rewardsButton->addToSuperview();
  auto frame = rewardsButton->frame();
  frame.origin = platform::Device::current().isPad() ? engine::Vec2{870, 630} : engine::Vec2{400, 230};
  rewardsButton->setFrame(frame);
}

void RewardsFront::hideRewardsButton() {
  if (rewardsButton) rewardsButton->removeFromSuperview();
}

void RewardsFront::onRewards() { services::Rewards::shared().showInbox(); }

void RewardsFront::showOfferReward() { services::Rewards::shared().showOffer(); }
