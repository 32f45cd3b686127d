#pragma once
// The play scene run headless as the director's scene: a fresh data folder
// and clock, a fixed seed, touches injected through the touch dispatcher,
// and one director tick (1/60 s on both clocks) at a time.
#include <box2d/box2d.h>

#include <functional>
#include <memory>

#include "engine/Director.h"
#include "engine/TouchDispatcher.h"
#include "game_fixture.h"
#include "kit/AppSettings.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Random.h"
#include "play/CoinManager.h"
#include "play/DataManager.h"
#include "play/GameLayer.h"

class GameLayerFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    platform::setLogQuiet(true);
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    platform::Random::shared().seed(11);
    platform::NotificationCenter::defaultCenter().removeAllObservers();
    CoinManager::releaseCoinManager();
    DataManager::releaseDataManager();
  }

  void TearDown() override {
    layer.reset();
    engine::Director::resetSharedDirector();
    CoinManager::releaseCoinManager();
    DataManager::releaseDataManager();
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    platform::setLogQuiet(false);
    GameFixture::TearDown();
  }

  engine::Director& director() { return engine::Director::sharedDirector(); }

  // Builds world/level and puts it on as the running scene.
  GameLayer& play(int world = 1, int level = 1) {
    GameLayer::setStageAndLevel(world, level);
    layer = GameLayer::node();
    EXPECT_TRUE(layer);
    director().runWithScene(layer);
    director().applyPendingSceneChanges();
    return *layer;
  }

  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock->advance(std::chrono::duration<double>(engine::kTickSeconds));
      director().tick();
    }
  }

  void press(engine::Vec2 p = {512, 300}) {
    ++touchId;
    director().getTouchDispatcher().handleTouches(engine::TouchPhase::Began, {{touchId, p.x, p.y, 1}});
    down = true;
  }
  void release(engine::Vec2 p = {512, 300}) {
    director().getTouchDispatcher().handleTouches(engine::TouchPhase::Ended, {{touchId, p.x, p.y, 1}});
    down = false;
  }
  void cancel(engine::Vec2 p = {512, 300}) {
    director().getTouchDispatcher().handleTouches(engine::TouchPhase::Cancelled, {{touchId, p.x, p.y, 1}});
    down = false;
  }
  void tap() {
    press();
    tick();
    release();
  }

  // Plays until the run ends or `maxTicks` pass; `hold` says, tick by tick,
  // whether a finger should be down. Answers the ticks played.
  int playRun(const std::function<bool(const b2Body&)>& hold, int maxTicks) {
    int t = 0;
    for (; t < maxTicks; ++t) {
      const auto state = layer->runState();
      if (state == GameLayer::RunState::Complete || state == GameLayer::RunState::GameOver) break;
      const b2Body* body = layer->heroPtr()->body();
      const bool want = body && hold(*body);
      if (want && !down) press();
      if (!want && down) release();
      tick();
    }
    if (down) release();
    return t;
  }

  // Holding on the way down and letting go on the way up builds speed.
  static bool goodInput(const b2Body& b) { return b.GetLinearVelocity().y < 0; }
  // The other way round: pushing into every climb.
  static bool poorInput(const b2Body& b) { return b.GetLinearVelocity().y > 0; }

  std::shared_ptr<GameLayer> layer;
  int touchId = 100;
  bool down = false;
};
