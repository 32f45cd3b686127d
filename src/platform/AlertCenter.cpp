/*
 * Queues shown alerts in order of arrival and tells listeners when the front one changes.
 * AlertView::show enters through enqueue; pressButton has the front alert remove itself and then
 * answer its delegate. Both enqueue and remove note the old front first, so changes behind it stay
 * silent.
 */
#include "platform/AlertCenter.h"

#include "platform/AlertView.h"

namespace platform {

AlertCenter& AlertCenter::shared() {
  static AlertCenter c;
  return c;
}

std::shared_ptr<AlertView> AlertCenter::visibleAlert() const { return queue_.empty() ? nullptr : queue_.front(); }

bool AlertCenter::pressButton(int index) {
  auto front = visibleAlert();
  if (!front || index < 0 || index >= front->numberOfButtons()) return false;
  front->dismissWithClickedButtonIndex(index);
  return true;
}

int AlertCenter::addListener(Listener listener) {
  int token = nextToken_++;
  listeners_[token] = std::move(listener);
  return token;
}

void AlertCenter::removeListener(int token) { listeners_.erase(token); }

void AlertCenter::enqueue(const std::shared_ptr<AlertView>& alert) {
  const AlertView* before = queue_.empty() ? nullptr : queue_.front().get();
  alert->shown_ = true;
  queue_.push_back(alert);
  notifyIfFrontChanged(before);
}

bool AlertCenter::remove(const AlertView* alert) {
  const AlertView* before = queue_.empty() ? nullptr : queue_.front().get();
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->get() == alert) {
      // The queue may hold the last reference; this one keeps the alert valid while the listeners
      // run.
      auto keep = *it;
      keep->shown_ = false;
      queue_.erase(it);
      notifyIfFrontChanged(before);
      return true;
    }
  }
  return false;
}

// A listener removed by an earlier one in the same round is skipped, and one added during the
// round waits for the next change.
void AlertCenter::notifyIfFrontChanged(const AlertView* before) {
  auto now = visibleAlert();
  if (now.get() == before) return;
  auto listeners = listeners_;  // a listener may add or remove listeners
  for (auto& [token, l] : listeners)
    if (l && listeners_.count(token)) l(now);
}

void AlertCenter::reset() {
  for (auto& a : queue_) {
    a->shown_ = false;
    a->delegate_ = nullptr;
  }
  queue_.clear();
  listeners_.clear();
  // Token numbers start over, so a token from before the reset may name a new listener.
  nextToken_ = 1;
}

}  // namespace platform
