// A whole run through its screens: rockets, retry after a game over, the
// next level after a completed one, and a scripted pause on the way.
#include <algorithm>

#include "engine/Director.h"
#include "game_layer_fixture.h"
#include "menus/StageLayer.h"
#include "platform/AlertCenter.h"
#include "platform/AlertView.h"
#include "play/GameCompleteLayer.h"
#include "play/GameOverLayer.h"
#include "play/Hero.h"
#include "play/PauseLayer.h"

namespace {

class GameLayerFlowTest : public GameLayerFixture {
 protected:
  template <typename Overlay>
  Overlay* overlay() {
    for (const auto& c : layer->getChildren())
      if (auto* o = dynamic_cast<Overlay*>(c.get())) return o;
    return nullptr;
  }
  // Plays the level with the good input until its overlay is up.
  void finishLevel() {
    tap();
    playRun(goodInput, 60 * 300);
    tick(40);  // the 0.3 s end delay
  }
};

TEST_F(GameLayerFlowTest, RocketFiresOnceOwnedAndAsksForMoreWhenNone) {
  GameLayer& g = play();
  AppSettings::setPowerups(1);
  tap();
  tick(30);
  g.actionPower(nullptr);
  EXPECT_TRUE(g.isUsePowerup());
  EXPECT_EQ(AppSettings::getPowerups(), 0);
  EXPECT_EQ(g.useRocketCount(), 1);
  // The push ends two whole monotonic seconds after the second it was fired in.
  tick(60 * 3 + 5);
  EXPECT_FALSE(g.isUsePowerup());

  g.actionPower(nullptr);
  auto alert = platform::AlertCenter::shared().visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "No more rockets");
  EXPECT_EQ(alert->message(), "Buy more rockets at the store");
  EXPECT_FALSE(g.isUsePowerup());
  EXPECT_EQ(AppSettings::getPowerups(), 0);
}

TEST_F(GameLayerFlowTest, RetryAfterGameOverIsAFreshRunWithNoDiveHeld) {
  platform::Device::current().setProfile(platform::DeviceProfile::IPhone);
  GameLayer& g = play(1, 1);
  tap();
  // Pushing into every climb gets caught; the finger is still down at the end.
  int t = 0;
  for (; t < 60 * 300 && g.runState() != GameLayer::RunState::GameOver; ++t) {
    bool want = poorInput(*g.heroPtr()->body());
    if (want && !down) press();
    if (!want && down) release();
    tick();
  }
  ASSERT_EQ(g.runState(), GameLayer::RunState::GameOver);
  if (!down) press();
  tick(40);
  auto* over = overlay<GameOverLayer>();
  ASSERT_NE(over, nullptr);
  over->actionTryAgain(nullptr);
  tick(2);
  EXPECT_EQ(g.runState(), GameLayer::RunState::Waiting);
  EXPECT_EQ(g.getMScore(), 0);
  EXPECT_FALSE(g.isTapDown());
  EXPECT_FALSE(g.heroPtr()->awake());
  EXPECT_FALSE(g.isPlayTimerRunning());
  // The held finger does not start the run: only a new touch does.
  tick(60);
  EXPECT_EQ(g.runState(), GameLayer::RunState::Waiting);
  release();
  tap();
  EXPECT_EQ(g.runState(), GameLayer::RunState::Playing);
}

TEST_F(GameLayerFlowTest, CompletedLevelStoresItsGradeAndOpensTheNext) {
  AppSettings::setLevelForStage(1, 1);
  GameLayer& g = play(1, 1);
  finishLevel();
  ASSERT_EQ(g.runState(), GameLayer::RunState::Complete);
  EXPECT_EQ(AppSettings::getLevelForStage(1), 2);
  auto* done = overlay<GameCompleteLayer>();
  ASSERT_NE(done, nullptr);
  tick(60 * 4);  // the count-up
  const int grade = AppSettings::getRankingForLevel(1, 1);
  EXPECT_TRUE(grade >= 1 && grade <= 3) << grade;
  done->actionNextLevel(nullptr);
  tick(2);
  EXPECT_EQ(GameLayer::level(), 2);
  EXPECT_EQ(g.runState(), GameLayer::RunState::Waiting);
}

TEST_F(GameLayerFlowTest, NextLevelAfterTheTwentiethLeadsToWorldSelection) {
  AppSettings::setLevelForStage(1, 20);
  GameLayer& g = play(1, 20);
  g.actionResumeForOverDialog(true);
  EXPECT_EQ(GameLayer::level(), 20);  // never past the world's last level
  tick(60);
  EXPECT_EQ(director().runningSceneClassName(), "StageLayer");
}

TEST_F(GameLayerFlowTest, ScriptedRunThroughPauseResumeAndTheEndOverlay) {
  GameLayer& g = play(1, 1);
  tap();
  tick(120);
  const float x = g.heroPtr()->getPosition().x;
  // The pause button sits at the top right on the pad.
  press({980, 720});
  release({980, 720});
  tick(5);
  ASSERT_EQ(g.runState(), GameLayer::RunState::Paused);
  tick(120);
  EXPECT_FLOAT_EQ(g.heroPtr()->getPosition().x, x);  // nothing moves while paused
  auto* pause = overlay<PauseLayer>();
  ASSERT_NE(pause, nullptr);
  pause->actionResume(nullptr);
  tick();
  EXPECT_EQ(g.runState(), GameLayer::RunState::Playing);
  playRun(goodInput, 60 * 300);
  tick(40);
  EXPECT_EQ(g.runState(), GameLayer::RunState::Complete);
  EXPECT_NE(overlay<GameCompleteLayer>(), nullptr);
}

}  // namespace
