/*
 * Refuses orientations 1 and 2; any other value, 0 included, is accepted.
 */
#include "shell/GCViewController.h"

bool GCViewController::shouldAutorotateToInterfaceOrientation(int orientation) const {
  return orientation != 1 && orientation != 2;
}
