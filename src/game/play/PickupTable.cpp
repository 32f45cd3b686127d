/*
 * Holds the constant table of pickup kinds together with the functions its rows point to. Whoever
 * deals, places or eats a pickup looks up its row and calls through the row's pointers, so no
 * switch over types is needed here. Height rules draw from the generator the caller passes in,
 * while the gold effect draws from the shared one. Effects change the hero's flags directly and
 * leave scores, time and messages to the listener.
 */
#include "play/PickupTable.h"

#include <array>

#include "kit/AppSettings.h"
#include "platform/Random.h"
#include "play/Coin.h"
#include "play/Hero.h"

namespace {

// --- height rules ---

// Spikes float 50..189 points above the hills.
float spikeLift(platform::Random& random) { return static_cast<float>(50 + random.next() % 140); }
// One gold coin in eight hangs high, for the jumps.
float goldLift(platform::Random& random) { return random.uniform(8) == 0 ? 250.0f : 0.0f; }

// --- effects ---

void takeGold(Hero& hero, HeroListener& game) {
  // The coins upgrade doubles a coin with chance level / 10.
  if (static_cast<int>(platform::Random::shared().uniform(10)) < AppSettings::coinsLevel()) {
    // Runs for the bonus coin only; the ordinary one is reported below in either case. At level 3
    // the draws 0, 1 and 2 out of 0..9 pass, so three coins in ten are reported twice, and at
    // level 0 none are.
    hero.countEaten(Coin::kGold);
    game.tookRegularCoin();
  }
  game.tookRegularCoin();
}

// Like the double and magnet effects, this only raises a flag on the hero and has the listener
// announce it.
void takeSpeed(Hero& hero, HeroListener& game) {
  hero.setEatingSpeedCoin(true);
  game.showTookSpeed();
}

// Time belongs to the game, not the hero, so the hero is left untouched: the listener first grants
// the extra time, then shows it.
void takeTime(Hero&, HeroListener& game) {
  game.tookExtraTime();
  game.showTookExtraTime();
}

// The one effect that tells the listener nothing; the hero's flag is the whole result.
void takeSpike(Hero& hero, HeroListener&) { hero.setForceSleep(true); }

void takeDouble(Hero& hero, HeroListener& game) {
  hero.setEatedScore2x(true);
  game.showTookDoublePoints();
}

void takeMagnet(Hero& hero, HeroListener& game) {
  hero.setHaveMagnet(true);
  game.showTookMagnet();
}

// No hero state changes here; whatever the booster gives is up to the listener.
void takeBooster(Hero&, HeroListener& game) { game.showTookBooster(); }

using Deal = PickupDeal;

// In dealing order: the fill, the spikes, then one of each special kind.
// Kept as written: a row per kind reads as a table.
// clang-format off
const std::array<PickupKind, 7> kRows{{
    {.type = Coin::kGold, .name = "gold", .deal = Deal::Fill, .chanceHits = 1, .chanceOutOf = 1,
     .picture = "coin_gold", .frames = Coin::kGoldFrames, .sound = "Coin.mp3", .soundRises = true,
     .heightRule = goldLift, .magnetPulls = true, .effect = takeGold, .counter = nullptr},
    {.type = Coin::kDead, .name = "spike", .deal = Deal::LevelCount, .chanceHits = 1, .chanceOutOf = 1,
     .picture = "coin_dead", .frames = 0, .sound = "Do_Not_Touch.mp3", .soundRises = false,
     .heightRule = spikeLift, .magnetPulls = false, .effect = takeSpike, .counter = nullptr},
    {.type = Coin::kSpeed, .name = "speed", .deal = Deal::OnePerLevel, .chanceHits = 1, .chanceOutOf = 1,
     .picture = "coin_speed", .frames = 0, .sound = "Pickup_Extra_Speed.mp3", .soundRises = false,
     .heightRule = nullptr, .magnetPulls = true, .effect = takeSpeed,
     .counter = &HeroListener::setEattedSpeedCoinCount},
    {.type = Coin::kTime, .name = "time", .deal = Deal::OnePerLevel, .chanceHits = 3, .chanceOutOf = 4,
     .picture = "coin_time", .frames = 0, .sound = "Pickup_Extra_Time.mp3", .soundRises = false,
     .heightRule = nullptr, .magnetPulls = true, .effect = takeTime, .counter = &HeroListener::setEattedTimeCoinCount},
    {.type = Coin::kBooster, .name = "booster", .deal = Deal::OnePerLevel, .chanceHits = 1, .chanceOutOf = 2,
     .picture = "coin_booster", .frames = 0, .sound = "Pickup_Coin_Booster.mp3", .soundRises = false,
     .heightRule = nullptr, .magnetPulls = true, .effect = takeBooster, .counter = nullptr},
    {.type = Coin::kDouble, .name = "double", .deal = Deal::OnePerLevel, .chanceHits = 3, .chanceOutOf = 4,
     .picture = "coin_gold2x", .frames = 0, .sound = "Pickup_Coin_Booster.mp3", .soundRises = false,
     .heightRule = nullptr, .magnetPulls = true, .effect = takeDouble,
     .counter = &HeroListener::setEattedScore2xCoinCount},
    {.type = Coin::kMagnet, .name = "magnet", .deal = Deal::OnePerLevel, .chanceHits = 1, .chanceOutOf = 1,
     .picture = "coin_magnet", .frames = 0, .sound = "Pickup_Magnet.mp3", .soundRises = false,
     .heightRule = nullptr, .magnetPulls = true, .effect = takeMagnet,
     .counter = &HeroListener::setEattedMagnetCoinCount},
}};
// clang-format on

}  // namespace

// Frames count from 0 but texture names from 1: frame 0 of "coin_gold" gives "coin_gold1". The
// frame is not checked against the row's count, so callers must keep it in range; a still kind
// ignores it.
std::string PickupKind::pictureName(int frame) const {
  return frames > 0 ? picture + std::to_string(frame + 1) : picture;
}

// The span views the static table, so it can be kept without copying the rows.
std::span<const PickupKind> PickupTable::rows() { return kRows; }

// Compares the type field rather than using it as an index, because rows stand in dealing order.
// The pointer leads into the static table and must not be deleted.
const PickupKind* PickupTable::find(int type) {
  for (const PickupKind& row : kRows)
    if (row.type == type) return &row;
  return nullptr;
}
