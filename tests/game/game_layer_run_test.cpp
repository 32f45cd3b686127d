// Whole runs of world 1 level 1, headless from a fixed seed: a good rhythm
// takes off, lands and reaches the level end; a poor one is caught by the
// chaser. What each end leaves behind is checked on the way.
#include "game_layer_fixture.h"

#include "engine/ProgressTimer.h"
#include "services/ServiceRecorder.h"

namespace {

class GameLayerRunTest : public GameLayerFixture {};

struct RunCase {
  const char* name;
  platform::DeviceProfile device;
  bool good;
  GameLayer::RunState expected;
};

TEST_F(GameLayerRunTest, ScriptedRunsEndAsTheirInputDeserves) {
  const RunCase cases[] = {
      {"pad, good", platform::DeviceProfile::IPad, true, GameLayer::RunState::Complete},
      {"phone, good", platform::DeviceProfile::IPhone, true, GameLayer::RunState::Complete},
      {"phone, poor", platform::DeviceProfile::IPhone, false, GameLayer::RunState::GameOver},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The device is chosen first and the shared objects are dropped after it, so each run starts
    // afresh with its own device. Open level and wallet are then stored before play makes the
    // scene.
    platform::Device::current().setProfile(c.device);
    engine::Director::resetSharedDirector();
    CoinManager::releaseCoinManager();
    DataManager::releaseDataManager();
    AppSettings::setLevelForStage(1, 1);
    AppSettings::setMyQC(10);

    GameLayer& g = play(1, 1);
    tick(10);
    EXPECT_EQ(g.runState(), GameLayer::RunState::Waiting);
    EXPECT_EQ(g.getTotalFrames(), 0) << "the clock waits for the first touch";
    tap();
    EXPECT_EQ(g.runState(), GameLayer::RunState::Playing);

    bool tookOff = false, landedAfter = false;
    auto policy = c.good ? goodInput : poorInput;
    // playRun asks this callback for the finger, so it can watch the flight on the way without
    // changing the input. The limit of 60 x 300 ticks is 300 s of play and ends a run that would
    // never finish.
    playRun(
        [&](const b2Body& b) {
          // A landing counts only after a flight was seen; the hero standing on the ground at the
          // start does not set landedAfter.
          if (g.heroPtr()->flying()) tookOff = true;
          else if (tookOff) landedAfter = true;
          return policy(b);
        },
        60 * 300);

    EXPECT_EQ(g.runState(), c.expected);
    EXPECT_TRUE(g.isPaused());
    EXPECT_FALSE(g.heroPtr()->awake());
    EXPECT_TRUE(tookOff && landedAfter);
    EXPECT_FALSE(g.isPlayTimerRunning());
    EXPECT_GT(g.getPlayingTime(), 10);
    const float x = g.heroPtr()->getPosition().x;
    if (c.expected == GameLayer::RunState::Complete) {
      EXPECT_GT(x, g.terrain()->continentStartIslandEndPos().x);
      EXPECT_EQ(AppSettings::getLevelForStage(1), 2) << "winning the highest open level opens the next";
      EXPECT_FALSE(g.isObjectiveComplete()) << "set only 0.3 s later";
      // At 60 ticks a second 0.3 s is 18 ticks, so 20 pass the delay.
      tick(20);
      EXPECT_TRUE(g.isObjectiveComplete());
      EXPECT_TRUE(director().getTouchDispatcher().hasDelegate(&g)) << "the level end leaves touch on";
    } else {
      EXPECT_LT(x, g.terrain()->continentStartIslandEndPos().x);
      // The run is over when the chaser has closed the gap to the hero, which is also why the bar
      // reads 0.
      EXPECT_LE(x - g.getChaserPos(), 0.5f);
      EXPECT_FLOAT_EQ(g.progressBar()->getPercentage(), 0);
      EXPECT_EQ(AppSettings::getLevelForStage(1), 1);
      EXPECT_FALSE(director().getTouchDispatcher().hasDelegate(&g)) << "game over turns touch off";
    }
    // Without a single coin the wallet check below would pass on 10 == 10 and show nothing.
    EXPECT_GT(g.coinsTakenInLevel(), 0);
    EXPECT_EQ(AppSettings::getMyQC(), 10 + g.coinsTakenInLevel()) << "the wallet is saved at the end";
    // Once ended, the frame does nothing more.
    const int frames = g.getTotalFrames();
    tick(30);
    EXPECT_EQ(g.getTotalFrames(), frames);
    layer.reset();
  }
}

}  // namespace
