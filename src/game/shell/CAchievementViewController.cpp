/*
 * Gives the achievements view its identifier and description pairs once, at construction, and
 * answers its rotation queries from the orientation number alone.
 */
#include "shell/CAchievementViewController.h"

CAchievementViewController::CAchievementViewController() {
  setDescriptions({{"qv2.achievement.30000points", "Score 30000 points in a run"},
                   {"qv2.achievement.60000points", "Score 60000 points in a run"},
                   {"qv2.achievement.100000points", "Score 100000 points in a run"},
                   {"qv2.achievement.200000points", "Score 200000 points in a run"},
                   {"qv2.achievement.25rocketpack", "Buy the pack of 25 rockets"}});
}

bool CAchievementViewController::shouldAutorotateToInterfaceOrientation(int orientation) const {
  // Any other value is refused, so portrait (1) and upside down (2) give false; AppDelegate makes
  // the same test.
  return orientation == 3 || orientation == 4;
}
