/*
 * Builds alerts and carries them from the queue to their delegate. show() hands the alert to
 * AlertCenter, which also maintains shown_; a dismissal takes it out of the queue before answer()
 * calls the delegate. cancel() takes it out with no answer.
 */
#include "platform/AlertView.h"

namespace platform {

void AlertTextField::deleteBackward() {
  if (text_.empty()) return;
  size_t i = text_.size() - 1;
  // Step back over UTF-8 continuation bytes to the start of the character.
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  // Cuts from i to the end: for the bytes 61 C3 A9, i steps from 2 to 1 and only 61 stays.
  text_.erase(i);
}

std::shared_ptr<AlertView> AlertView::create(const std::string& title, const std::string& message,
                                             const std::string& cancelButtonTitle,
                                             const std::vector<std::string>& otherButtonTitles, Delegate delegate) {
  std::shared_ptr<AlertView> a(new AlertView());
  a->title_ = title;
  a->message_ = message;
  if (!cancelButtonTitle.empty()) {
    a->buttons_.push_back(cancelButtonTitle);
    a->cancelIndex_ = 0;
  }
  // Skipped titles take no index: cancel "OK" with others "" and "Rate" puts "Rate" at 1, or at 0
  // without a cancel button.
  for (const auto& t : otherButtonTitles)
    if (!t.empty()) a->buttons_.push_back(t);
  a->delegate_ = std::move(delegate);
  return a;
}

int AlertView::addButtonWithTitle(const std::string& title) {
  buttons_.push_back(title);
  return static_cast<int>(buttons_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
  if (index < 0 || index >= numberOfButtons()) return "";
  return buttons_[index];
}

AlertTextField* AlertView::textFieldAtIndex(int index) {
  if (style_ != AlertViewStyle::PlainTextInput || index != 0) return nullptr;
  return &field_;
}

void AlertView::show() {
  if (shown_) return;
  AlertCenter::shared().enqueue(shared_from_this());
}

bool AlertView::isVisible() const { return AlertCenter::shared().visibleAlert().get() == this; }

void AlertView::cancel() {
  delegate_ = nullptr;
  hasOwner_ = false;
  owner_.reset();
  AlertCenter::shared().remove(this);
}

void AlertView::dismissWithClickedButtonIndex(int index) {
  auto self = shared_from_this();  // the delegate may drop the last other reference
  // Fails for an alert no longer queued, so a second dismissal gives no second answer. As removal
  // comes first, the delegate may show this alert again.
  if (!AlertCenter::shared().remove(this)) return;
  answer(index);
}

void AlertView::answer(int index) {
  Delegate d = delegate_;  // a copy: the delegate may replace itself
  // A weak_ptr that was never set also counts as expired, so hasOwner_ tells "no owner given" from
  // "owner gone".
  bool ownerGone = hasOwner_ && owner_.expired();
  if (d && !ownerGone) d(*this, index);
}

}  // namespace platform
