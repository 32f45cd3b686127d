#pragma once
// Dives where the ground falls away under or just ahead of the quimble and
// lets go where it climbs, so every slope down adds speed and every crest
// throws the quimble forward; and steers the dive round the spikes ahead.
#include <vector>

#include "Player.h"

class GameLayer;
class Terrain;

class GoodPlayer : public Player {
 public:
  const char* name() const override { return "good"; }
  bool hold(const GameLayer& game, int tick) override;

  // A stretch of ticks where the finger is held down (or kept off) whatever
  // the hills ask for: what a retry changes just before the spike that ended
  // the last try.
  struct Nudge {
    int from = 0, to = 0;  // ticks from the waking touch, [from, to)
    bool down = false;
  };
  std::vector<Nudge> nudges;

  // A live spike lies on the quimble's path over the next moment when it
  // dives (or not) until `switchTick` and does the other after.
  static bool spikeOnPath(const GameLayer& game, bool diving, int switchTick);
  static constexpr float kLookSeconds = 1.0f;
  static constexpr float kLookSecondsFlying = 1.5f;
  // Room around the game's pickup reach for what the forecast gets wrong.
  static constexpr float kGroundRoom = 25;
  static constexpr float kFlyingRoom = 30;
  static constexpr float kFastestFall = -40;  // metres per second: the game's floor on the fall
  // The ground's height at `x` (points), from the hills' border.
  static float groundAt(const Terrain& terrain, float x);
};
