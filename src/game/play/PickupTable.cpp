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
    hero.countEaten(Coin::kGold);
    game.tookRegularCoin();
  }
  game.tookRegularCoin();
}

void takeSpeed(Hero& hero, HeroListener& game) {
  hero.setEatingSpeedCoin(true);
  game.showTookSpeed();
}

void takeTime(Hero&, HeroListener& game) {
  game.tookExtraTime();
  game.showTookExtraTime();
}

void takeSpike(Hero& hero, HeroListener&) { hero.setForceSleep(true); }

void takeDouble(Hero& hero, HeroListener& game) {
  hero.setEatedScore2x(true);
  game.showTookDoublePoints();
}

void takeMagnet(Hero& hero, HeroListener& game) {
  hero.setHaveMagnet(true);
  game.showTookMagnet();
}

void takeBooster(Hero&, HeroListener& game) { game.showTookBooster(); }

const std::array<PickupKind, 7> kRows{{
    {Coin::kGold, "gold", "coin_gold", Coin::kGoldFrames, "Coin.mp3", true, goldLift, takeGold, nullptr},
    {Coin::kSpeed, "speed", "coin_speed", 0, "Pickup_Extra_Speed.mp3", false, nullptr, takeSpeed,
     &HeroListener::setEattedSpeedCoinCount},
    {Coin::kTime, "time", "coin_time", 0, "Pickup_Extra_Time.mp3", false, nullptr, takeTime,
     &HeroListener::setEattedTimeCoinCount},
    {Coin::kDead, "spike", "coin_dead", 0, "Do_Not_Touch.mp3", false, spikeLift, takeSpike, nullptr},
    {Coin::kDouble, "double", "coin_gold2x", 0, "Pickup_Coin_Booster.mp3", false, nullptr, takeDouble,
     &HeroListener::setEattedScore2xCoinCount},
    {Coin::kMagnet, "magnet", "coin_magnet", 0, "Pickup_Magnet.mp3", false, nullptr, takeMagnet,
     &HeroListener::setEattedMagnetCoinCount},
    {Coin::kBooster, "booster", "coin_booster", 0, "Pickup_Coin_Booster.mp3", false, nullptr, takeBooster, nullptr},
}};

}  // namespace

std::string PickupKind::pictureName(int frame) const {
  return frames > 0 ? picture + std::to_string(frame + 1) : picture;
}

std::span<const PickupKind> PickupTable::rows() { return kRows; }

const PickupKind* PickupTable::find(int type) {
  for (const PickupKind& row : kRows)
    if (row.type == type) return &row;
  return nullptr;
}
