/*
 * Allows rotation to orientations 3 and 4, and to no other.
 */
#include "shell/CLeaderboardViewController.h"

bool CLeaderboardViewController::shouldAutorotateToInterfaceOrientation(int orientation) const {
  return orientation == 3 || orientation == 4;
}
