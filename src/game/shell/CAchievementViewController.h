#pragma once
// Game Center's achievements view, kept in landscape like the game and told
// the game's achievements, so that those not yet earned show too.
#include "services/AchievementViewController.h"

class CAchievementViewController : public services::AchievementViewController {
 public:
  CAchievementViewController();
  // Landscape left (4) and right (3) only.
  bool shouldAutorotateToInterfaceOrientation(int orientation) const override;
};
