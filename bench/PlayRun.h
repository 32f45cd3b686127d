// One run of world 1 level 1 as the director's scene, driven tick by tick
// with a player who holds on the way down and lets go on the way up. The
// benchmarks share it so that they measure the same play.
#pragma once

#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/TouchDispatcher.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/UserDefaults.h"
#include "play/CoinManager.h"
#include "play/DataManager.h"
#include "play/GameLayer.h"
#include "play/Hero.h"

namespace bench {

// A headless game of its own for a benchmark: no sound card, no shader
// cache, offscreen frames, a fresh data folder named `name` and the built
// resources. Answers the data folder.
inline std::filesystem::path prepareGame(const std::string& name) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::setLogQuiet(true);
  std::filesystem::path data = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  platform::setDataDirectory(data.string());
  platform::setResourceDirectoryOverride(QUIMBLE_RESOURCES);
  platform::UserDefaults::resetStandard((data / "userdefaults.sqlite").string());
  return data;
}

class PlayRun {
 public:
  PlayRun(std::shared_ptr<platform::ManualClock> clock, uint64_t seed) : clock_(std::move(clock)) {
    engine::Director::resetSharedDirector();
    CoinManager::releaseCoinManager();
    DataManager::releaseDataManager();
    platform::Random::shared().seed(seed);
    GameLayer::setStageAndLevel(1, 1);
    layer_ = GameLayer::node();
    if (!layer_) return;
    director().runWithScene(layer_);
    director().applyPendingSceneChanges();
    for (int i = 0; i < 10; ++i) tick();
    setFinger(true);  // the waking touch
    tick();
    setFinger(false);
  }
  ~PlayRun() {
    layer_.reset();
    engine::Director::resetSharedDirector();
  }
  PlayRun(const PlayRun&) = delete;
  PlayRun& operator=(const PlayRun&) = delete;

  bool ok() const { return static_cast<bool>(layer_); }
  GameLayer& layer() { return *layer_; }
  engine::Director& director() { return engine::Director::sharedDirector(); }

  // Holding on the way down and letting go on the way up.
  void input() {
    const b2Body* body = layer_->heroPtr()->body();
    setFinger(body && body->GetLinearVelocity().y < 0);
  }
  void tick() {
    clock_->advance(std::chrono::duration<double>(engine::kTickSeconds));
    director().tick();
  }
  void step() {
    input();
    tick();
  }

 private:
  void setFinger(bool want) {
    if (want == down_) return;
    // Anywhere on the screen holds the quimble down.
    const float x = director().getWinSize().width / 2, y = director().getWinSize().height / 3;
    auto& touches = director().getTouchDispatcher();
    if (want) {
      ++id_;
      touches.handleTouchesBegan({{id_, x, y, 1}});
    } else {
      touches.handleTouchesEnded({{id_, x, y, 1}});
    }
    down_ = want;
  }

  std::shared_ptr<platform::ManualClock> clock_;
  std::shared_ptr<GameLayer> layer_;
  bool down_ = false;
  int id_ = 1;
};

}  // namespace bench
