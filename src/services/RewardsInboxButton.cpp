#include "services/RewardsInboxButton.h"

#include "services/ServiceRecorder.h"

namespace services {

void RewardsInboxButton::press() {
  ServiceRecorder::shared().record("rewards", "pressInboxButton", {{"inView", inSuperview_}});
  if (!inSuperview_ || !action_) return;  // a button off the screen cannot be tapped
  Action a = action_;  // the action may replace itself
  a(*this);
}

}  // namespace services
