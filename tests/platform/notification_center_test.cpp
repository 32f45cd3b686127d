/*
 * Registers observers, posts notifications and compares what was heard, in order. Handlers run
 * before postNotification() returns, so the record can be checked straight after a post. The
 * center is shared by the process, so each test ends by removing all observers.
 */
#include <gtest/gtest.h>

#include "platform/NotificationCenter.h"

using platform::Notification;
using platform::NotificationCenter;

namespace {

class NotificationCenterTest : public ::testing::Test {
 protected:
  void TearDown() override { center().removeAllObservers(); }
  NotificationCenter& center() { return NotificationCenter::defaultCenter(); }
  // Only their addresses matter, as keys for adding and removing; the values are not read.
  int a = 0, b = 0, c = 0;  // owners
  std::vector<std::string> heard;
};

TEST_F(NotificationCenterTest, DeliversByNameWithTheObject) {
  center().addObserver(&a, "START_TOURNAMENT", [&](const Notification& n) {
    // The cast needs exactly the posted type, here the int 180; any other type would throw.
    heard.push_back(n.name + " " + std::to_string(std::any_cast<int>(n.object)));
  });
  // Leaves the object alone, because the second post carries none.
  center().addObserver(&b, "", [&](const Notification& n) { heard.push_back("all " + n.name); });
  center().postNotification("START_TOURNAMENT", 180);
  center().postNotification("TOURNAMENT_ENDED");
  EXPECT_EQ(heard, (std::vector<std::string>{"START_TOURNAMENT 180", "all START_TOURNAMENT", "all TOURNAMENT_ENDED"}));
}

TEST_F(NotificationCenterTest, RemovalTakesEffectAtOnceEvenDuringAPost) {
  center().addObserver(&a, "X", [&](const Notification&) {
    heard.push_back("a");
    center().removeObserver(&a);  // itself
    center().removeObserver(&b);  // one still to be called in this post
    center().addObserver(&c, "X", [&](const Notification&) { heard.push_back("c"); });
  });
  center().addObserver(&b, "X", [&](const Notification&) { heard.push_back("b"); });
  center().postNotification("X");
  EXPECT_EQ(heard, (std::vector<std::string>{"a"}));  // b removed, c added for later posts
  center().postNotification("X");
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
  // Only c is left. The handler that adds c removed itself in the first post, so the second post
  // could not add another.
  EXPECT_EQ(center().observerCount(), 1u);
}

TEST_F(NotificationCenterTest, RemovingOneNameKeepsTheOwnersOtherNames) {
  center().addObserver(&a, "X", [&](const Notification&) { heard.push_back("aX"); });
  center().addObserver(&a, "Y", [&](const Notification&) { heard.push_back("aY"); });
  center().addObserver(&b, "X", [&](const Notification&) { heard.push_back("bX"); });
  center().removeObserver(&a, "X");
  center().postNotification("X");
  center().postNotification("Y");
  // Removing by owner and name leaves b's X and a's Y in place.
  EXPECT_EQ(heard, (std::vector<std::string>{"bX", "aY"}));
}

}  // namespace
