#pragma once
// The session's plain values that screens read and write through the
// application delegate: navigation flags, the tournament flag, the store tab,
// the picture waiting to be posted, the bonus sound flag. Nothing here is
// stored: each launch starts from these values.
#include <cstdint>
#include <vector>

class AppSession {
 public:
  bool isInMultiplayer = false;    // runs are tournament runs
  bool fFromTitleLayer = false;    // the store was opened from the title
  bool fFromTitleForHelp = false;  // the help screen was opened from the title
  int nSelectIdx = 0;              // the store's tab on show: 0 avatars, 1 upgrades, 2 power-ups
  bool m_fSound = false;           // the bonus-ready sound has played
  bool m_fImagePost = false;       // chaImg waits for the next sign-in to be posted
  std::vector<uint8_t> chaImg;     // PNG of the designed quimble, empty when none

  // Start-up's own clearing of the flags that a launch must not inherit.
  void clearLaunchFlags();
};
