#pragma once
// Where the pickups live: one row per kind with its picture, its sound, the
// lift its placing adds, what eating it does and the island statistic it
// feeds. A new kind is a row in PickupTable.cpp and its effect function.
#include <span>
#include <string>

class Hero;
class HeroListener;

namespace platform {
class Random;
}

struct PickupKind {
  int type;             // the `coinType` (Coin::Type)
  const char* name;     // for logs and tests
  const char* picture;  // texture name; with frames > 0 the base of picture1..pictureN
  int frames;           // 0: one still picture
  const char* sound;    // played on eating
  // The layer plays the sound itself, its pitch rising over quick successions.
  bool soundRises;
  // The lift that placing adds to the given height; nullptr: none, and no
  // random number is drawn.
  float (*heightRule)(platform::Random& random);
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

  static std::span<const PickupKind> rows();
  // The row of `type`; nullptr for an empty slot (0) and for unknown types.
  static const PickupKind* find(int type);
};
