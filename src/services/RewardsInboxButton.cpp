/*
 * Keeps the button's state and reports each frame change, add, removal and tap to the shared
 * ServiceRecorder under "rewards". A tap goes on to the action only while the button is in its
 * superview.
 */
#include "services/RewardsInboxButton.h"

#include "services/ServiceRecorder.h"

namespace services {

void RewardsInboxButton::setFrame(engine::Rect frame) {
  frame_ = frame;
  ServiceRecorder::shared().record("rewards", "setInboxButtonFrame",
                                   {{"frame", {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height}}});
}

void RewardsInboxButton::addToSuperview() {
  inSuperview_ = true;
  ServiceRecorder::shared().record("rewards", "addInboxButtonToView");
}

void RewardsInboxButton::removeFromSuperview() {
  inSuperview_ = false;
  ServiceRecorder::shared().record("rewards", "removeInboxButtonFromView");
}

void RewardsInboxButton::press() {
  // Recorded before the check below, so a tap that does nothing is in the log too, with inView
  // false.
  ServiceRecorder::shared().record("rewards", "pressInboxButton", {{"inView", inSuperview_}});
  if (!inSuperview_ || !action_) return;  // a button off the screen cannot be tapped
  Action a = action_;                     // the action may replace itself
  a(*this);
}

}  // namespace services
