/*
 * Drives alert views through the shared alert center: button numbering, the queue that puts one
 * alert on screen at a time, delivery of answers to delegates, and the plain text field. Presses
 * go to the center, which applies them to the visible alert and then brings up the next one.
 * Delegates made by the fixture append to one vector, so a single comparison checks both who
 * answered and in what order.
 */
#include "app_test_support.h"

using platform::AlertCenter;
using platform::AlertView;
using platform::AlertViewStyle;
using testsupport::AppFixture;

namespace {

class AlertTest : public AppFixture {
 protected:
  AlertCenter& center() { return AlertCenter::shared(); }
  std::vector<std::string> answers;
  // Copies the name but holds only a pointer to the fixture, so the delegate must not run after
  // the test object is gone. Button 1 on "first" is recorded as "first 1".
  AlertView::Delegate recorder(const std::string& who) {
    return [this, who](AlertView&, int i) { answers.push_back(who + " " + std::to_string(i)); };
  }
};

TEST_F(AlertTest, ButtonsIndexFromTheCancelButton) {
  auto a = AlertView::create("", "Buy more rockets at the store", "OK", {"Store", "Later"});
  EXPECT_EQ(a->numberOfButtons(), 3);
  EXPECT_EQ(a->cancelButtonIndex(), 0);
  EXPECT_EQ(a->buttonTitleAtIndex(2), "Later");
  EXPECT_EQ(a->buttonTitleAtIndex(3), "");
  // An empty cancel title adds no button: "Only" takes index 0, the cancel index is -1 and the
  // added button lands at 1.
  auto b = AlertView::create("T", "M", "", {"Only"});
  EXPECT_EQ(b->cancelButtonIndex(), -1);
  EXPECT_EQ(b->addButtonWithTitle("Two"), 1);
}

TEST_F(AlertTest, APressIsReportedOnceAndTheNextAlertComesUp) {
  std::vector<std::string> seen;
  center().addListener([&](const std::shared_ptr<AlertView>& v) { seen.push_back(v ? v->title() : "none"); });
  auto first = AlertView::create("first", "", "OK", {"Again"}, recorder("first"));
  auto second = AlertView::create("second", "", "OK", {}, recorder("second"));
  first->show();
  first->show();  // showing twice queues it once
  second->show();
  EXPECT_EQ(center().alertCount(), 2u);
  EXPECT_TRUE(first->isVisible());

  EXPECT_FALSE(center().pressButton(5));  // no such button: nothing happens
  EXPECT_TRUE(center().pressButton(1));
  first->dismissWithClickedButtonIndex(0);  // already answered
  EXPECT_TRUE(second->isVisible());
  EXPECT_TRUE(center().pressButton(0));
  EXPECT_FALSE(center().pressButton(0));
  EXPECT_EQ(answers, (std::vector<std::string>{"first 1", "second 0"}));
  // The listener gets a null view once the queue runs empty, recorded here as "none".
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "none"}));
}

TEST_F(AlertTest, ADelegateCanShowTheNextAlertFromItsAnswer) {
  auto follow = AlertView::create("follow", "", "OK", {}, recorder("follow"));
  auto a = AlertView::create("a", "", "OK", {}, [&](AlertView&, int) { follow->show(); });
  a->show();
  center().pressButton(0);
  EXPECT_EQ(center().visibleAlert(), follow);
}

TEST_F(AlertTest, AnAnswerForAnOwnerThatIsGoneIsDropped) {
  auto cancelled = AlertView::create("c", "", "OK", {}, recorder("cancelled"));
  cancelled->show();
  auto owned = AlertView::create("o", "", "OK");
  // Only the lifetime of this object matters, not its value.
  auto owner = std::make_shared<int>(1);
  owned->setDelegate(recorder("owned"), owner);
  owned->show();
  auto waiting = AlertView::create("w", "", "OK", {}, recorder("waiting"));
  waiting->show();

  cancelled->cancel();  // its layer went away while it was on screen
  EXPECT_EQ(center().visibleAlert(), owned);
  // The alert stays on screen after its owner dies. The press still moves the queue on to
  // "waiting", but the "owned" answer is not recorded.
  owner.reset();
  center().pressButton(0);
  EXPECT_EQ(center().visibleAlert(), waiting);
  center().pressButton(0);
  EXPECT_EQ(answers, (std::vector<std::string>{"waiting 0"}));
}

TEST_F(AlertTest, PlainTextFieldTakesTypingAndBackspace) {
  auto a = AlertView::create("Name", "", "Cancel", {"OK"});
  EXPECT_EQ(a->textFieldAtIndex(0), nullptr);
  a->setAlertViewStyle(AlertViewStyle::PlainTextInput);
  ASSERT_NE(a->textFieldAtIndex(0), nullptr);
  EXPECT_EQ(a->textFieldAtIndex(1), nullptr);
  auto* f = a->textFieldAtIndex(0);
  f->setText("Qu");
  f->insertText("\xC3\xA9");  // é, two bytes
  f->insertText("b");
  f->deleteBackward();
  EXPECT_EQ(f->text(), "Qu\xC3\xA9");
  f->deleteBackward();  // the whole é, not half of it
  EXPECT_EQ(f->text(), "Qu");
  // Two characters remain for three deletes, so the last one runs on empty text and must do
  // nothing.
  f->deleteBackward();
  f->deleteBackward();
  f->deleteBackward();
  EXPECT_EQ(f->text(), "");
}

}  // namespace
