#pragma once
// Rewards kept on the machine: an accepted offer puts a reward in the inbox,
// opening the inbox collects them; the count survives in "rewards.json".
#include <memory>

#include "services/Rewards.h"

namespace services {

class LocalRewards : public Rewards, public std::enable_shared_from_this<LocalRewards> {
 public:
  static constexpr const char* kFile = "rewards.json";

  void update() override;
  std::shared_ptr<RewardsInboxButton> createInboxButton() override;
  void showInbox() override;
  void showOffer() override;

  bool isInboxDisplayed() const override { return inboxDisplayed_; }
  bool isOfferDisplayed() const override { return offerDisplayed_; }
  int pendingRewards() const override { return pending_; }
  void closeInbox() override;
  void closeOffer(bool accepted) override;

  // Tests: the service has no button to give (as when it has not started).
  void setInboxButtonAvailable(bool available) { buttonAvailable_ = available; }
  bool hasRefreshed() const { return refreshed_; }

 private:
  void setPending(int n);

  bool buttonAvailable_ = true;
  bool refreshed_ = false;
  bool inboxDisplayed_ = false, offerDisplayed_ = false;
  int pending_ = 0;
  std::weak_ptr<RewardsInboxButton> button_;
};

}  // namespace services
