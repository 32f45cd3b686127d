#pragma once
// Process-wide values that stand outside any object.

// Seconds until the timed bonus can be collected; 0 or less means ready.
extern int g_nBonusTimeSec;
// Whether the title was shown since the application last came to the foreground.
extern bool g_titleScreenOpenedThisSession;
// The intro movie is playing (the foreground handler leaves the animation stopped).
extern bool g_bVideoPlay;
extern bool g_bIsComplate;

inline constexpr int kBonusIntervalSec = 10800;
