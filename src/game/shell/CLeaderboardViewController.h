#pragma once
// Game Center's leaderboard view, kept in landscape like the game.
#include "services/LeaderboardViewController.h"

class CLeaderboardViewController : public services::LeaderboardViewController {
 public:
  // Landscape left (4) and right (3) only.
  bool shouldAutorotateToInterfaceOrientation(int orientation) const override;
};
