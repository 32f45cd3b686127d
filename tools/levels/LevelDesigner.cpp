#include "LevelDesigner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <sstream>

namespace levels {
namespace {

// Our own small generator (splitmix64): its sequence is fixed forever, unlike
// the standard library's distributions, so the files never change by accident.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
  int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
  double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
  bool chance(double p) { return unit() < p; }

 private:
  uint64_t state_;
};

int clampHeight(double y) { return std::clamp(static_cast<int>(std::lround(y)), kMinHeight, kMaxHeight); }

int roundTo(double v, int step) { return static_cast<int>(std::lround(v / step)) * step; }
int ceilTo(double v, int step) { return static_cast<int>(std::ceil(v / step)) * step; }

// What one world's hills look like: appends hill heights until `out` holds
// `count` of them. `amp` is the typical rise from hollow to crest.
using Shaper = std::function<void(Dice&, double amp, size_t count, std::vector<int>& out)>;

void push(std::vector<int>& out, size_t count, double y) {
  if (out.size() < count) out.push_back(clampHeight(y));
}

// Snow: smooth, even rolling hills; every few crests a slightly bigger kicker.
void snowHills(Dice& dice, double amp, size_t count, std::vector<int>& out) {
  int crest = 0;
  while (out.size() < count) {
    double hollow = dice.range(50, 90);
    double rise = amp * dice.between(0.85, 1.1);
    if (++crest % 6 == 0) rise *= 1.2;
    push(out, count, hollow);
    push(out, count, hollow + rise);
  }
}

// Desert: long dunes, broad hollows and wide crests (two points at nearly one height).
void desertHills(Dice& dice, double amp, size_t count, std::vector<int>& out) {
  while (out.size() < count) {
    double hollow = dice.range(45, 85);
    push(out, count, hollow);
    if (dice.chance(0.5)) push(out, count, hollow + dice.range(-10, 10));
    double crest = hollow + amp * dice.between(0.8, 1.2);
    push(out, count, crest);
    if (dice.chance(0.6)) push(out, count, crest - dice.range(5, 25));
  }
}

// City: flat rooftops of two or three points, steps between them and deep gaps
// whose far side is the ramp to the next roof.
void cityHills(Dice& dice, double amp, size_t count, std::vector<int>& out) {
  double roof = 120 + amp * 0.5;
  push(out, count, dice.range(30, 60));  // open with a drop, for a first take-off
  while (out.size() < count) {
    int width = dice.range(2, 3);
    for (int i = 0; i < width; ++i) push(out, count, roof);
    if (dice.chance(0.6)) {
      push(out, count, dice.range(30, 60));  // a gap between two blocks
      roof = 110 + amp * dice.between(0.6, 1.15);
    } else {
      roof += dice.chance(0.5) ? dice.range(40, 80) : -dice.range(40, 80);
      roof = std::clamp(roof, 90.0, 110 + amp * 1.15);
    }
  }
}

// Mars: crater rims round deep, narrow pits, with low bumps between craters.
void marsHills(Dice& dice, double amp, size_t count, std::vector<int>& out) {
  push(out, count, dice.range(25, 50));  // open in a pit, for a first take-off
  while (out.size() < count) {
    double rim = 100 + amp * dice.between(0.8, 1.1);
    push(out, count, rim);
    push(out, count, dice.range(25, 50));
    if (dice.chance(0.35)) {  // a double crater: a middle ridge and a second pit
      push(out, count, rim * dice.between(0.55, 0.75));
      push(out, count, dice.range(25, 50));
    }
    push(out, count, rim * dice.between(0.9, 1.05));
    if (dice.chance(0.5)) push(out, count, dice.range(70, 110));
  }
}

// Magical park: bouncy, uneven bumps and now and then a tall launch tower.
void magicalHills(Dice& dice, double amp, size_t count, std::vector<int>& out) {
  while (out.size() < count) {
    double hollow = dice.range(40, 120);
    push(out, count, hollow);
    double rise = dice.chance(0.2) ? amp * 1.45 : amp * dice.between(0.5, 1.3);
    push(out, count, hollow + rise);
  }
}

// Under the sea: a swell, waves whose size rises and falls along the course.
void underHills(Dice& dice, double amp, size_t count, std::vector<int>& out) {
  double phase = dice.between(0, 2 * std::numbers::pi);
  double period = dice.range(12, 16);
  int wave = 0;
  while (out.size() < count) {
    double size = 0.65 + 0.45 * std::sin(phase + 2 * std::numbers::pi * wave++ / period);
    double hollow = dice.range(45, 80);
    push(out, count, hollow);
    push(out, count, hollow + amp * size * dice.between(0.9, 1.1));
  }
}

struct WorldStyle {
  const char* name;
  const char* tag;
  const char* style;
  Shaper shape;
};

const WorldStyle kWorlds[6] = {
    {"Snow Everywhere", "snow", "smooth, even rolling hills with a bigger kicker now and then", snowHills},
    {"Desert Wind", "desert", "long dunes with broad hollows and wide crests", desertHills},
    {"The Big City", "city", "flat rooftops, steps and deep gaps that ramp up to the next roof", cityHills},
    {"Martian Quimbles", "qv", "crater rims round deep, narrow pits", marsHills},
    {"Magical Park", "magical", "bouncy, uneven bumps and tall launch towers", magicalHills},
    {"Under the sea", "under", "a swell of waves that grow and shrink along the course", underHills},
};

// The quimble starts at x 95 above the third point: the course begins with a
// gentle slope down from there.
const int kStart[4] = {157, 150, 140, 120};
// From the end marker on: a calm run-out past the finish.
const int kFinish[kPointsAfterEnd + 1] = {110, 100, 90, 80, 80, 80};

constexpr int kHeroStartX = 95;

// Measured by tools/calibrate: the steady chaser pace (points per second at
// level 1, a tenth more by level 20) that the good player just outruns on
// every level of the world on both layouts. One file serves every device and
// the chaser runs in points, while the pad stretches the hills and the
// quimble covers more points a second there: the phone sets these paces.
// City roofs and crater pits slow the quimble, so the paces differ a lot
// from world to world.
const double kHeldPace[6] = {300, 260, 125, 225, 245, 275};

// Also measured by tools/calibrate on both layouts, for the star targets: the
// slowest pace (level-file points per second, falling a little as the hills
// grow) at which the good player finishes the levels of a world (the pad's
// stretched hills are the slower), and the fewest coins it takes on any of
// them on either layout.
struct TargetPace {
  double base, perLevel;
  int fewestCoins;
};
const TargetPace kTargetPace[6] = {
    {368, -8.1, 17}, {351, -5.2, 12}, {232, -2.8, 14}, {267, -2.5, 8}, {266, -2.6, 15}, {307, -2.3, 19},
};

// The share of that pace the time target asks for: under 1, so a good run
// has a few seconds in hand, and more in each world and level.
double targetShare(int world, int level) { return 0.86 + 0.012 * (world - 1) + 0.03 * (level - 1) / 19.0; }

// How much of that pace the chaser runs at: more in each world, and the
// first levels of the first world let a beginner get going.
const double kWarmUp[3] = {0.55, 0.7, 0.85};
double chaserShare(int world, int level) {
  double share = 0.86 + 0.02 * (world - 1);
  if (world == 1 && level <= 3) share *= kWarmUp[level - 1];
  return share;
}

LevelDesign designLevel(const WorldStyle& style, int world, int level) {
  Dice dice(0x5155494D424C45ull ^ (static_cast<uint64_t>(world) << 32) ^ static_cast<uint64_t>(level));
  // Difficulty 0..1: each world starts a little above the one before and
  // climbs through its twenty levels.
  double d = 0.55 * (world - 1) / 5.0 + 0.45 * (level - 1) / 19.0;

  LevelDesign out;
  out.number = level;
  int points = std::clamp(100 + static_cast<int>(std::lround(18 * d)) + dice.range(-2, 2), 100, 120);
  double amp = 80 + 200 * d;

  out.hills.assign(std::begin(kStart), std::end(kStart));
  size_t body = static_cast<size_t>(points) - std::size(kFinish);
  style.shape(dice, amp, body, out.hills);
  out.hills.insert(out.hills.end(), std::begin(kFinish), std::end(kFinish));

  const double climb = (level - 1) / 19.0;  // 0..1 through the world
  out.chaserSpeed = roundTo(kHeldPace[world - 1] * chaserShare(world, level) * (1 + 0.1 * climb), 5);
  out.chaserSpeedIncrease = static_cast<int>(std::lround(2 + 2 * d));
  out.spikes = static_cast<int>(std::lround(14 * d));
  out.amountOfCoins = 100 - out.spikes;
  double course = endMarkerX(points) - kHeroStartX;
  const TargetPace& pace = kTargetPace[world - 1];
  const double targetSpeed = (pace.base + pace.perLevel * level) * targetShare(world, level);
  out.rankingTime = ceilTo(course / targetSpeed, 5);
  out.rankingCoins = static_cast<int>(std::lround((pace.fewestCoins - 1) * (0.75 + 0.25 * climb)));
  return out;
}

}  // namespace

int endMarkerX(int pointCount) { return kFirstHillX + kHillSpacing * (pointCount - 1 - kPointsAfterEnd); }

WorldDesign designWorld(int world) {
  const WorldStyle& style = kWorlds[std::clamp(world, 1, 6) - 1];
  WorldDesign w;
  w.number = world;
  w.name = style.name;
  w.tag = style.tag;
  w.style = style.style;
  for (int level = 1; level <= 20; ++level) w.levels.push_back(designLevel(style, world, level));
  return w;
}

std::string worldXml(const WorldDesign& world) {
  std::ostringstream s;
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<!-- World " << world.number << ", " << world.name << ": " << world.style << ".\n"
    << "     Written by tools/levels (quimble_levels): change the tool and regenerate.\n"
    << "     Hill points stand " << kHillSpacing << " points apart from x " << kFirstHillX
    << "; a level ends at its sixth point from the end.\n"
    << "     chaser: start speed and rise per 1500-point stretch (points per second);\n"
    << "     ranking: time (seconds) and coins for three stars. -->\n"
    << "<world number=\"" << world.number << "\" name=\"" << world.name << "\">\n"
    << "  <background image=\"backTxt_" << world.tag << ".jpg\"/>\n";
  for (const LevelDesign& level : world.levels) {
    int n = static_cast<int>(level.hills.size());
    s << "\n  <Level number=\"" << level.number << "\">\n"
      << "    <!-- " << n << " hill points, the end at x " << endMarkerX(n) << " -->\n"
      << "    <chaser speed=\"" << level.chaserSpeed << "\" speedincrease=\"" << level.chaserSpeedIncrease << "\"/>\n"
      << "    <spikes count=\"" << level.spikes << "\"/>\n"
      << "    <amountOfCoins count=\"" << level.amountOfCoins << "\"/>\n"
      << "    <ranking time=\"" << level.rankingTime << "\" coins=\"" << level.rankingCoins << "\"/>\n"
      << "    <Hills>\n";
    for (int i = 0; i < n; i += 10) {
      char x[32];
      std::snprintf(x, sizeof x, "%6d", kFirstHillX + kHillSpacing * i);
      s << "      <!-- x " << x << " -->";
      for (int k = i; k < std::min(n, i + 10); ++k) {
        char hill[32];
        std::snprintf(hill, sizeof hill, " <Hill y=\"%d\"/>", level.hills[k]);
        s << hill;
      }
      s << "\n";
    }
    s << "    </Hills>\n"
      << "  </Level>\n";
  }
  s << "</world>\n";
  return s.str();
}

}  // namespace levels
