#pragma once
// The rewards offer wall: refreshed at start-up, an inbox button the game
// shows on the title, the inbox it opens, and an offer shown after a very
// good level.
#include <memory>

#include "services/RewardsInboxButton.h"

namespace services {

class Rewards {
 public:
  virtual ~Rewards() = default;

  // Asks for the rewards waiting for the player; the answer comes later.
  virtual void update() = 0;
  // The inbox button, or nullptr when the service has none to give.
  virtual std::shared_ptr<RewardsInboxButton> createInboxButton() = 0;
  virtual void showInbox() = 0;
  virtual void showOffer() = 0;

  // What a placeholder needs, and the player's answers.
  virtual bool isInboxDisplayed() const = 0;
  virtual bool isOfferDisplayed() const = 0;
  virtual int pendingRewards() const = 0;
  virtual void closeInbox() = 0;
  // The offer closed; `accepted` earns a reward that waits in the inbox.
  virtual void closeOffer(bool accepted) = 0;

  static Rewards& shared();
  static void setShared(std::shared_ptr<Rewards> service);
};

}  // namespace services
