/*
 * Gives the shared globals their starting values; the bonus countdown begins at the full 10800
 * seconds, three hours.
 */
#include "shell/Globals.h"

int g_nBonusTimeSec = kBonusIntervalSec;
bool g_titleScreenOpenedThisSession = false;
bool g_bVideoPlay = false;
bool g_bIsComplate = false;
