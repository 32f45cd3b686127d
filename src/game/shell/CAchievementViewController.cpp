/*
 * Accepts orientations 3 and 4 and refuses every other value.
 */
#include "shell/CAchievementViewController.h"

bool CAchievementViewController::shouldAutorotateToInterfaceOrientation(int orientation) const {
  return orientation == 3 || orientation == 4;
}
