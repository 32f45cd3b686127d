#pragma once
// Where the pickups live: one row per kind with how the pool deals it, its
// picture, its sound, the lift its placing adds, whether the magnet pulls it,
// what eating it does and the island statistic it feeds. A new kind is a row
// in PickupTable.cpp and its effect function.
#include <span>
#include <string>

class Hero;
class HeroListener;

namespace platform {
class Random;
}

// How the pool deals a kind over a level's pickups.
enum class PickupDeal {
  Fill,        // every pickup, before the others are dealt over it
  LevelCount,  // as many draws as the level's spikes count
  OnePerLevel  // at most one, with the row's chance
};

struct PickupKind {
  int type;          // the `coinType` (Coin::Type)
  const char* name;  // for logs and tests
  PickupDeal deal;
  // OnePerLevel: dealt when a draw of 0..chanceOutOf-1 is below chanceHits;
  // with chanceOutOf 1 always, and no number is drawn.
  int chanceHits;
  int chanceOutOf;
  const char* picture;  // texture name; with frames > 0 the base of picture1..pictureN
  int frames;           // 0: one still picture
  const char* sound;    // played on eating
  // The layer plays the sound itself, its pitch rising over quick successions.
  bool soundRises;
  // The lift that placing adds to the given height; nullptr: none, and no
  // random number is drawn.
  float (*heightRule)(platform::Random& random);
  bool magnetPulls;
  // What eating it does, beyond the sound and the count.
  void (*effect)(Hero& hero, HeroListener& game);
  // The island statistic the hero's count of this kind goes to; nullptr: none.
  void (HeroListener::*counter)(int count);

  // The texture name of `frame` (0-based); the still picture for a still kind.
  std::string pictureName(int frame = 0) const;
};

class PickupTable {
 public:
  PickupTable() = delete;

  // One past the highest type: the size of per-kind counters.
  static constexpr int kTypeCount = 8;

  // In dealing order: a later row's deal wins on a shared index.
  static std::span<const PickupKind> rows();
  // The row of `type`; nullptr for an empty slot (0) and for unknown types.
  static const PickupKind* find(int type);
};
