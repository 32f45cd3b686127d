#pragma once
// Designs the twenty levels of a world: hill heights and the level settings
// (chaser, spikes, star targets). Deterministic: the same world always gives
// the same levels, so the committed world files can be regenerated exactly.
#include <cstdint>
#include <string>
#include <vector>

namespace levels {

struct LevelDesign {
  int number = 0;
  int chaserSpeed = 0;          // points per second at the start of a run
  int chaserSpeedIncrease = 0;  // added at each new 1500-point stretch
  int spikes = 0;
  int amountOfCoins = 0;
  int rankingTime = 0;  // seconds
  int rankingCoins = 0;
  std::vector<int> hills;  // y of each hill point; x runs -500, -200, 100, ...
};

struct WorldDesign {
  int number = 0;
  std::string name;
  std::string tag;
  std::string style;  // one line on the character of the world's hills
  std::vector<LevelDesign> levels;
};

// Hill points are 300 points apart and start at this x.
constexpr int kFirstHillX = -500;
constexpr int kHillSpacing = 300;
// The level ends at the sixth point from the end of its hills.
constexpr int kPointsAfterEnd = 5;

// Limits that play puts on a level.
constexpr int kMinHillPoints = 6;
constexpr int kMaxHillPoints = 128;
constexpr int kMinHeight = 20;
constexpr int kMaxHeight = 400;
constexpr int kMaxStartHeight = 157;  // first four points: the quimble drops in from above them

// Designs world 1..6.
WorldDesign designWorld(int world);

// The x of the level-end marker of a level with that many hill points.
int endMarkerX(int pointCount);

// Writes the world file text.
std::string worldXml(const WorldDesign& world);

}  // namespace levels
