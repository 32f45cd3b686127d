#pragma once
// Game Center's achievements view, kept in landscape like the game.
#include "services/AchievementViewController.h"

class CAchievementViewController : public services::AchievementViewController {
 public:
  // Landscape left (4) and right (3) only.
  bool shouldAutorotateToInterfaceOrientation(int orientation) const override;
};
