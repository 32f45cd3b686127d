#pragma once
// The rewards service's inbox button: a small button that the game places in
// its root view (points, x right, y down) and that opens the inbox.
#include <functional>

#include "engine/Types.h"

namespace services {

class RewardsInboxButton {
 public:
  using Action = std::function<void(RewardsInboxButton&)>;
  explicit RewardsInboxButton(engine::Rect frame) : frame_(frame) {}

  engine::Rect frame() const { return frame_; }
  void setFrame(engine::Rect frame);
  // The touch-up-inside action.
  void setAction(Action action) { action_ = std::move(action); }
  // A tap on the button (from the game's placeholder or a test).
  void press();

  void addToSuperview();
  void removeFromSuperview();
  bool isInSuperview() const { return inSuperview_; }

  // Rewards waiting in the inbox (the number on the button).
  int badgeCount() const { return badge_; }
  void setBadgeCount(int n) { badge_ = n < 0 ? 0 : n; }

 private:
  engine::Rect frame_;
  Action action_;
  bool inSuperview_ = false;
  int badge_ = 0;
};

}  // namespace services
