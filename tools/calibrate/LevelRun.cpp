/*
 * Plays one level from a fresh state with a scripted player and a clock stepped by hand, and
 * gathers what happened into a RunResult. Each tick of the run asks the player whether to hold,
 * passes the answer to the game as an ordinary touch, then steps clock and director together, so
 * no real time is involved. The hero's x after each tick is kept, and heldStartSpeed can replay
 * such a trace against a chaser alone, without playing the level again.
 */
#include "LevelRun.h"

#include <box2d/box2d.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "Player.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/TouchDispatcher.h"
#include "kit/AppSettings.h"
#include "kit/SoundManager.h"
#include "platform/AlertCenter.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/LocalNotifications.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/RunLoop.h"
#include "platform/SecureStore.h"
#include "platform/UserDefaults.h"
#include "play/Chaser.h"
#include "play/CoinManager.h"
#include "play/DataManager.h"
#include "play/GameLayer.h"
#include "play/Hero.h"
#include "play/Terrain.h"
#include "services/ServiceRegistry.h"
#include "testsupport/FreshWorld.h"

namespace {

// Everything a run leaves behind goes with it: the next run starts as a
// first launch would, with its own data folder and settings.
// On top of the tests' fresh world: the run's device, seed and settings.
struct FreshWorld {
  FreshWorld(const std::string& resources, platform::DeviceProfile profile, unsigned long long seed)
      : world(resources), clock(world.clock()) {
    platform::Device::current().setProfile(profile);
    platform::Random::shared().seed(seed);
    platform::NotificationCenter::defaultCenter().removeAllObservers();
    AppSettings::defineUserDefaults();
  }

  // Must stay declared before clock: members are initialised in declaration order, and clock is
  // taken from world.
  testsupport::FreshWorld world;
  std::shared_ptr<platform::ManualClock> clock;
};

// The director's tick with both clocks moved by the same 1/60 s.
void tick(platform::ManualClock& clock) {
  clock.advance(std::chrono::duration<double>(engine::kTickSeconds));
  engine::Director::sharedDirector().tick();
}

class Finger {
 public:
  void set(bool down) {
    // Only changes are sent, so a player answering true for 20 ticks running makes one Began and,
    // at its next false, one Ended.
    if (down == down_) return;
    auto& touches = engine::Director::sharedDirector().getTouchDispatcher();
    if (down) {
      // Each press gets a new id, and the Ended that follows reuses it, so the two pair up as one
      // touch.
      ++id_;
      touches.handleTouches(engine::TouchPhase::Began, {{id_, 512, 300, 1}});
    } else {
      touches.handleTouches(engine::TouchPhase::Ended, {{id_, 512, 300, 1}});
    }
    down_ = down;
  }

 private:
  bool down_ = false;
  int id_ = 1;
};

}  // namespace

// Bisects for the fastest whole start speed at which the chaser never catches the recorded hero,
// taking it that a faster start never helps the hero. With a limit of 1500, the tries 2000
// (caught), 1000 and 1500 (both hold) leave 1500 to 2000, which narrows until lo is 1500 and hi
// 1501. Speed 0 is assumed to hold and is not tried.
int heldStartSpeed(const std::vector<float>& heroX, int rise, int speedLevel) {
  // The play clock's chaser itself, one tick per recorded x.
  auto caught = [&](int speed) {
    // A new chaser for each speed, so nothing carries over from the previous try.
    Chaser chaser;
    chaser.setPace(static_cast<float>(speed), static_cast<float>(rise), speedLevel);
    chaser.restart();
    for (const float x : heroX)
      if (chaser.advance(x, engine::kTickSeconds) < 0) return true;
    return false;
  };
  int lo = 0, hi = 4000;  // lo holds, hi is caught
  // A result of 4000 therefore means 4000 or more.
  if (!caught(hi)) return hi;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (caught(mid) ? hi : lo) = mid;
  }
  return lo;
}

LevelRun::LevelRun(std::string resources, platform::DeviceProfile profile, unsigned long long seed)
    : resources_(std::move(resources)), profile_(profile), seed_(seed) {}

RunResult LevelRun::play(int world, int level, Player& player, int maxTicks) {
  RunResult r;
  // Declared outside the block below so that the game and director are gone before the world and
  // clock they ran on.
  FreshWorld fresh(resources_, profile_, seed_);
  {
    // node() takes no arguments, so the level has to be chosen first.
    GameLayer::setStageAndLevel(world, level);
    std::shared_ptr<GameLayer> game = GameLayer::node();
    if (!game) {
      platform::logError("calibrate: world " + std::to_string(world) + " level " + std::to_string(level) +
                         " could not be built");
      return r;
    }
    auto& director = engine::Director::sharedDirector();
    director.runWithScene(game);
    director.applyPendingSceneChanges();
    r.built = true;
    r.chaserSpeed = static_cast<int>(game->getInitChaserSpeed());
    // The level's own rise: the speed upgrade's cut is the chaser's to make.
    if (auto objective = DataManager::sharedManager().GetObjectAtIndexOfObjectiveArray(level - 1))
      r.chaserRise = objective->chaserSpeedIncrease();
    r.speedLevel = AppSettings::speedLevel();
    r.timeTarget = game->timeForRanking();
    r.coinTarget = game->coinForRanking();
    r.courseX = game->terrain()->continentStartIslandEndPos().x;

    for (int i = 0; i < 10; ++i) tick(*fresh.clock);
    Finger finger;
    // Held for exactly one tick, and before the counted loop, so it appears in neither ticks nor
    // heroX.
    finger.set(true);  // the waking touch
    tick(*fresh.clock);
    finger.set(false);

    r.startX = game->heroPtr()->getPosition().x;
    r.closestChaser = game->heroPtr()->getPosition().x - game->getChaserPos();
    // The state is checked before each step, so the tick that ends the run is still recorded.
    for (; r.ticks < maxTicks; ++r.ticks) {
      const auto state = game->runState();
      if (state == GameLayer::RunState::Complete || state == GameLayer::RunState::GameOver) break;
      // Set before the tick, so the answer acts on the same step it was asked for.
      finger.set(player.hold(*game, r.ticks));
      tick(*fresh.clock);
      const float x = game->heroPtr()->getPosition().x;
      r.heroX.push_back(x);
      r.closestChaser = std::min(r.closestChaser, x - game->getChaserPos());
      if (const b2Body* body = game->heroPtr()->body())
        r.topSpeed = std::max(r.topSpeed, body->GetLinearVelocity().x * Terrain::kPointsPerMeter);
    }
    finger.set(false);
    // A run that uses up maxTicks is in neither end state, which leaves finished, spiked and
    // caught all false.
    r.finished = game->runState() == GameLayer::RunState::Complete;
    // Both deaths end in GameOver; the hero's forceSleep tells a spike from the chaser.
    r.spiked = game->runState() == GameLayer::RunState::GameOver && game->heroPtr()->forceSleep();
    r.caught = game->runState() == GameLayer::RunState::GameOver && !r.spiked;
    r.endX = game->heroPtr()->getPosition().x;
    r.playSeconds = game->getPlayingTime();
    r.coins = game->coinsTakenInLevel();
    if (r.finished) {
      // The level-complete overlay grades and stores the run a moment later.
      for (int i = 0; i < 30; ++i) tick(*fresh.clock);
      // Level comes before world here, the reverse of setStageAndLevel.
      r.grade = AppSettings::getRankingForLevel(level, world);
    }
    game.reset();
    engine::Director::resetSharedDirector();
  }
  return r;
}
