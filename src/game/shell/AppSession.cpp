/*
 * Lowers three flags and leaves the tournament flag, the store tab, the sound flag and chaImg as
 * they are.
 */
#include "shell/AppSession.h"

void AppSession::clearLaunchFlags() {
  m_fImagePost = false;
  fFromTitleLayer = false;
  fFromTitleForHelp = false;
}
