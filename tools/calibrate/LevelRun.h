#pragma once
// One headless run of a level by a player, from a fixed seed, in a fresh data
// folder with a fresh settings store (default upgrades), played through the
// game's own scene, director and touch dispatcher one 1/60 s tick at a time.
#include <string>
#include <vector>

#include "platform/Device.h"

class Player;

struct RunResult {
  bool built = false;     // the level could be made at all
  bool finished = false;  // passed the level end
  bool caught = false;    // the chaser ended it
  bool spiked = false;    // a spike ended it
  float endX = 0;         // where the quimble was at the end
  float startX = 0;       // where the quimble woke
  float courseX = 0;      // the level end's x
  int playSeconds = 0;    // the play time the star grade counts
  int ticks = 0;
  int coins = 0;
  int grade = 0;            // stored grade after a finish: 1 three stars .. 3 one star; 0 none
  float closestChaser = 0;  // smallest gap between quimble and chaser over the run (points)
  float topSpeed = 0;       // fastest horizontal speed reached (points per second)
  int chaserSpeed = 0;      // the level's chaser start speed and rise
  int chaserRise = 0;
  int speedLevel = 0;  // the speed upgrade the run was played with
  int timeTarget = 0;  // the level's three-star targets
  int coinTarget = 0;
  std::vector<float> heroX;  // the quimble's x after each tick from the waking touch on
};

// The fastest chaser start speed (points per second, with the level's rise per
// stretch and the speed upgrade's cut of it) that would not have caught the
// run in `heroX`, by the game's own chaser; coins' and extra time's
// push-backs are left out, so the figure errs on the safe side.
int heldStartSpeed(const std::vector<float>& heroX, int rise, int speedLevel = 0);

class LevelRun {
 public:
  LevelRun(std::string resources, platform::DeviceProfile profile, unsigned long long seed);
  // Plays world/level until it ends or `maxTicks` pass.
  RunResult play(int world, int level, Player& player, int maxTicks = 60 * 600);

 private:
  std::string resources_;
  platform::DeviceProfile profile_;
  unsigned long long seed_;
};
