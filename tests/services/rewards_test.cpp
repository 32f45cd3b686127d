/*
 * Drives the shared rewards service through its inbox button, its offers and its stored count of
 * pending rewards. Tests that stage an offer or withhold the button cast the shared object to
 * LocalRewards; the others stay with the Rewards interface. A new launch is imitated by dropping
 * the shared object while the data folder stays.
 */
#include "services/LocalRewards.h"

#include "service_test_support.h"

namespace {
using namespace services;

class RewardsTest : public servicetest::ServiceTest {};

TEST_F(RewardsTest, InboxButtonActsOnlyWhileInView) {
  auto& rewards = Rewards::shared();
  auto button = rewards.createInboxButton();
  ASSERT_TRUE(button);
  int pressed = 0;
  button->setAction([&](RewardsInboxButton&) {
    ++pressed;
    rewards.showInbox();
  });
  // The button is not in a view yet, so this press must not reach the action.
  button->press();
  EXPECT_EQ(pressed, 0);
  button->addToSuperview();
  button->setFrame({870, 630, button->frame().size.width, button->frame().size.height});
  button->press();
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(rewards.isInboxDisplayed());
  rewards.closeInbox();
  EXPECT_FALSE(rewards.isInboxDisplayed());
}

TEST_F(RewardsTest, AcceptedOfferWaitsInTheInboxAcrossLaunches) {
  auto* local = dynamic_cast<LocalRewards*>(&Rewards::shared());
  ASSERT_NE(local, nullptr);
  auto button = local->createInboxButton();
  // Two offers, one accepted and one declined: only closeOffer(true) adds a reward, so the count
  // is 1, not 2.
  local->showOffer();
  EXPECT_TRUE(local->isOfferDisplayed());
  local->closeOffer(true);
  local->showOffer();
  local->closeOffer(false);
  EXPECT_EQ(local->pendingRewards(), 1);
  EXPECT_EQ(button->badgeCount(), 1);

  Rewards::setShared(nullptr);  // a new launch
  // Drops the first launch's calls, so the list checked at the end holds just update and
  // showInbox.
  ServiceRecorder::shared().clear();
  auto& again = Rewards::shared();
  again.update();
  EXPECT_EQ(again.pendingRewards(), 0);  // the answer is not in yet
  drainAll();
  EXPECT_EQ(again.pendingRewards(), 1);
  again.showInbox();
  EXPECT_EQ(again.pendingRewards(), 0);
  EXPECT_EQ(calls("rewards"), (std::vector<std::string>{"update", "showInbox"}));
}

TEST_F(RewardsTest, NoButtonToGive) {
  auto* local = dynamic_cast<LocalRewards*>(&Rewards::shared());
  local->setInboxButtonAvailable(false);
  EXPECT_EQ(local->createInboxButton(), nullptr);
  local->setInboxButtonAvailable(true);
  EXPECT_NE(local->createInboxButton(), nullptr);
}

TEST_F(RewardsTest, BrokenStoredCountReadsAsNone) {
  { std::ofstream(file("rewards.json")) << "{\"pending\": \"many\"}"; }
  // The file is valid JSON here, but the count is a string: it must read as 0 and not throw.
  Rewards::shared().update();
  drainAll();
  EXPECT_EQ(Rewards::shared().pendingRewards(), 0);
  { std::ofstream(file("rewards.json")) << "not json"; }
  Rewards::shared().update();
  drainAll();
  EXPECT_EQ(Rewards::shared().pendingRewards(), 0);
  EXPECT_TRUE(logged("rewards.json"));
}

}  // namespace
