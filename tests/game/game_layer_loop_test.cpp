// The play scene's set-up and frame loop: HUD by device, the first touch,
// the clock's score and chaser, the camera, the level end's open level.
#include "game_layer_fixture.h"

#include <filesystem>
#include <set>

#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "kit/GrowButton.h"
#include "play/Objective.h"
#include "play/Sky.h"
#include "shell/Navigator.h"

namespace {

// Drives the play scene tick by tick through the fixture's play, tap, press, release and tick
// helpers. The tests place the hero's body by hand, so one tick is enough to show each rule of the
// loop.
class GameLayerLoopTest : public GameLayerFixture {
 protected:
  // Puts the awake quimble at (x, y) points, still but for the velocity floor.
  void placeHero(float x, float y) {
    // Points become metres at 32 to one, so x = 5000 puts the body at 156.25 m. Only the body is
    // moved here; the hero's node catches up during the next tick, so read its position after
    // ticking.
    b2Body* b = layer->heroPtr()->body();
    b->SetTransform(b2Vec2(x / 32, y / 32), 0);
    b->SetLinearVelocity(b2Vec2(0, 0));
  }
  static std::string picture(const engine::Sprite* s) {
    // A missing sprite or texture gives an empty name, which hudPictures erases at its end, so
    // callers need no null checks of their own.
    if (!s || !s->getTexture()) return "";
    return std::filesystem::path(s->getTexture()->getSource()).filename().string();
  }
  // The picture files of the layer's own HUD: its direct sprites, the
  // buttons' images and the life bar (the sky and hills draw their own).
  static std::set<std::string> hudPictures(const GameLayer& g) {
    std::set<std::string> files;
    // The walk is held in a std::function because it calls itself for the children.
    std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
      // Labels return before the sprite test, so neither they nor their children add a name to the
      // set of picture files.
      if (dynamic_cast<const engine::LabelTTF*>(&n)) return;
      if (auto* s = dynamic_cast<const engine::Sprite*>(&n)) files.insert(picture(s));
      // A menu item holds its two images outside what the sprite test sees, so both are read here;
      // the set drops repeated names.
      if (auto* item = dynamic_cast<const engine::MenuItemSprite*>(&n)) {
        files.insert(picture(dynamic_cast<const engine::Sprite*>(item->getNormalImage().get())));
        files.insert(picture(dynamic_cast<const engine::Sprite*>(item->getSelectedImage().get())));
      }
      if (auto* bar = dynamic_cast<const engine::ProgressTimer*>(&n)) files.insert(picture(bar->getSprite().get()));
      for (const auto& c : n.getChildren()) walk(*c);
    };
    for (const auto& c : g.getChildren())
      if (c.get() != g.sky().get() && c.get() != g.terrain().get()) walk(*c);
    files.erase("");
    return files;
  }
};

TEST_F(GameLayerLoopTest, HudTakesTheDevicesPicturesPlacesAndFontSize) {
  struct Case {
    platform::DeviceProfile device;
    std::set<std::string> pictures;
    engine::Vec2 score, prompt, wallet, bar;
    float font;
  };
  const Case cases[] = {
      {platform::DeviceProfile::IPhone,
       {"help_touchme.png", "btnPause_on.png", "btnPause_off.png", "btnMissile.png", "life_bar.png", "life_bar1.png",
        "Evil.png", "smallCoin.png"},
       {280, 280},
       {240, 160},
       {60, 301},
       {131, 21},
       17.5f},
      {platform::DeviceProfile::IPad,
       {"help_touchme-hd.png", "btnPause_on-iPad.png", "btnPause_off-iPad.png", "btnMissile-hd.png", "life_bar-hd.png",
        "life_bar1-hd.png", "Evil-hd.png", "smallCoin-iPad.png"},
       {600, 680},
       {512, 384},
       {127, 723},
       {279, 50},
       40},
  };
  for (const Case& c : cases) {
    // The profile is switched first, and the shared director and data are dropped after it, so
    // that the scene made next is built for this device and not for the one of the previous case.
    platform::Device::current().setProfile(c.device);
    engine::Director::resetSharedDirector();
    DataManager::releaseDataManager();
    GameLayer& g = play(1, 1);
    EXPECT_EQ(hudPictures(g), c.pictures);
    EXPECT_FALSE(g.sprTouchMe()->getVisible());
    EXPECT_EQ(g.progressBar()->getType(), engine::ProgressTimerType::HorizontalBarLR);
    EXPECT_EQ(g.scoreFont()->getString(), "SCORE:0");
    EXPECT_EQ(g.scoreFont()->getPosition(), c.score);
    EXPECT_EQ(g.scoreFont()->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(g.touchFont()->getString(), "TAP SCREEN TO START!");
    EXPECT_EQ(g.touchFont()->getPosition(), c.prompt);
    EXPECT_EQ(g.qcFont()->getPosition(), c.wallet);
    EXPECT_EQ(g.qcFont()->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(g.progressBar()->getPosition(), c.bar);
    EXPECT_EQ(g.objectiveFont()->getParent(), nullptr) << "made but never shown";
    // Label sizes are kept in pixels, so dividing by the content scale brings them back to points:
    // at a scale of 2, 35 pixels would be 17.5 points.
    for (const auto* label : {g.scoreFont(), g.touchFont(), g.qcFont(), g.qvTxt()})
      EXPECT_FLOAT_EQ(label->getFontSizeInPixels() / director().getContentScaleFactor(), c.font);
    // At 60 ticks a second, 61 ticks lie just past the one-second fill, so the bar has reached its
    // end value.
    tick(61);
    EXPECT_FLOAT_EQ(g.progressBar()->getPercentage(), 100) << "the bar fills over the first second";
    layer.reset();
  }
}

TEST_F(GameLayerLoopTest, SpeedUpgradeLowersTheChasersRiseBelowZero) {
  // Each speed level takes 0.6 off the level's rise per stretch; at the top
  // level world 1 level 1's small rise turns negative.
  for (int speed : {0, 6}) {
    // The level is stored before the data is dropped and the scene made, so that the new scene
    // works out its rise from it.
    AppSettings::setSpeedLevel(speed);
    DataManager::releaseDataManager();
    engine::Director::resetSharedDirector();
    GameLayer& g = play(1, 1);
    const auto objective = DataManager::sharedManager().GetObjectAtIndexOfObjectiveArray(0);
    ASSERT_TRUE(objective);
    const float start = static_cast<float>(objective->chaserSpeed());
    const float rise = static_cast<float>(objective->chaserSpeedIncrease() - 0.6 * speed);
    // Level 6 takes 3.6 off the rise. This guards the test's own premise: with a level whose
    // stored increase were 3.6 or more, the negative case would not be tried at all.
    if (speed == 6) {
      EXPECT_LT(rise, 0);
    }
    EXPECT_NEAR(g.getChaserSpeedIncrease(), rise, 1e-5);
    EXPECT_FLOAT_EQ(g.getChaserSpeed(), start);
    tap();
    tick();
    EXPECT_EQ(g.getCurrentStretch(), 1);
    // With a negative rise the chaser becomes slower than its start speed on entering the stretch,
    // so the sum must not be cut off at the start value.
    EXPECT_NEAR(g.getChaserSpeed(), start + rise, 1e-4) << "the first tick enters stretch 1";
    layer.reset();
  }
}

TEST_F(GameLayerLoopTest, TheWakingTouchNeverDivesANewOneDoes) {
  GameLayer& g = play();
  // The finger goes down and stays down through the next 91 ticks, so the touch that wakes the
  // hero is told apart from a later one.
  press();
  tick();
  EXPECT_TRUE(g.heroPtr()->awake());
  EXPECT_FALSE(g.touchFont()->getVisible());
  EXPECT_TRUE(g.isPlayTimerRunning());
  tick(90);
  EXPECT_FALSE(g.isTapDown()) << "held on, the waking touch stays spent";
  // Lifting the finger ends the spent touch; only the press after it counts as a tap and reaches
  // the hero.
  release();
  press();
  EXPECT_TRUE(g.isTapDown());
  EXPECT_TRUE(g.heroPtr()->tapDown());
  const float vyBefore = g.heroPtr()->body()->GetLinearVelocity().y;
  // High up, no ground contact can change the vertical speed. placeHero also zeroes the velocity,
  // so the earlier vertical speed has to be put back afterwards.
  placeHero(g.heroPtr()->getPosition().x, 3000);
  g.heroPtr()->body()->SetLinearVelocity(b2Vec2(6, vyBefore));
  tick();
  // Gravity alone gives -9.8/60; the dive's force adds to it.
  EXPECT_LT(g.heroPtr()->body()->GetLinearVelocity().y, vyBefore - 9.8f / 60 - 0.1f);
  release();
  EXPECT_FALSE(g.heroPtr()->tapDown());
  // About 92 ticks have run, a little over 1.5 s, and the play timer counts whole seconds.
  EXPECT_EQ(g.getPlayingTime(), 1);
}

TEST_F(GameLayerLoopTest, ScoreFollowsDistanceDoublePointsAndGoesDownBackwards) {
  GameLayer& g = play();
  tap();
  tick();
  for (bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "double points" : "plain");
    g.heroPtr()->setEatedScore2x(doubled);
    placeHero(5000, 4000);  // high above the pickups
    // About 20 points a tick: fast enough that the factor shows (trunc(3 x 1.2) would be 3).
    g.heroPtr()->body()->SetLinearVelocity(b2Vec2(37.5f, 0));
    // This tick takes in the jump to x = 5000, which itself counts as distance. The score is read
    // only after it, so the next tick measures plain movement.
    tick();
    const int before = g.getMScore();
    const float x0 = g.heroPtr()->getPosition().x;
    tick();
    // The distance runs from the truncated old position to the new one and is then truncated
    // itself, so the part of a point left over in one tick is carried to the next.
    const int d = static_cast<int>(g.heroPtr()->getPosition().x - static_cast<float>(static_cast<int>(x0)));
    ASSERT_GE(d, 16);
    // Keeps the check sharp: at d = 20 the factor 1.2 gives 24 and 1.25 gives 25, while at d = 15
    // both give 18. That is also why d has to be at least 16.
    ASSERT_NE(static_cast<int>(d * 1.2), static_cast<int>(d * 1.25)) << d;
    EXPECT_EQ(g.getMScore() - before, doubled ? static_cast<int>(d * 1.2) : d);
  }
  g.heroPtr()->setEatedScore2x(false);
  const int before = g.getMScore();
  // The hero stands a little beyond 5000 by now, so going to 4000 takes off about 1000 points; the
  // limit of 900 leaves room for the movement within the tick.
  placeHero(4000, 4000);
  tick();
  EXPECT_LT(g.getMScore(), before - 900) << "moving back lowers the score";
}

// Within one tick: the velocity floor, then the physics step, then the
// quimble's node follows its body.
TEST_F(GameLayerLoopTest, TheFloorActsBeforeTheStepAndTheNodeFollowsAfterIt) {
  GameLayer& g = play();
  tap();
  tick();
  placeHero(5000, 4000);  // standing still: only the floor moves it forward
  // If the floor acted after the step, a body at rest would not move in this tick; with the floor
  // first it covers 6 x 32 / 60 = 3.2 points.
  tick();
  const b2Vec2 body = g.heroPtr()->body()->GetPosition();
  // The iPad's floor of 6 m/s over one 1/60 s step, in points.
  EXPECT_NEAR(body.x * 32 - 5000, 6.0 * 32 / 60, 0.3);
  // Were the node updated before the step, it would lag the body by those 3.2 points, far more
  // than the 0.01 allowed.
  EXPECT_NEAR(g.heroPtr()->getPosition().x, body.x * 32, 0.01);
  EXPECT_NEAR(g.heroPtr()->getPosition().y, body.y * 32, 0.01);
}

TEST_F(GameLayerLoopTest, EveryChangeOfStretchSpeedsTheChaserAndItIsHeldWithin2000) {
  GameLayer& g = play();
  tap();
  tick();
  const float rise = g.getChaserSpeedIncrease();
  float speed = g.getChaserSpeed();
  // The first stop stays in stretch 1 and changes nothing, the second enters stretch 2 and the
  // third returns to 1. That makes two changes, hence two rises.
  for (float x : {1490.0f, 1520.0f, 1490.0f}) {
    placeHero(x, 3000);
    tick();
    if (g.getCurrentStretch() != (x < 1500 ? 1 : 2)) ADD_FAILURE() << "stretch at " << x;
  }
  EXPECT_NEAR(g.getChaserSpeed(), speed + 2 * rise, 1e-4) << "forward and back across 1500 both count";

  // Puts the chaser far beyond the permitted gap; the tick pulls it up to 2000 points behind the
  // hero's new position.
  g.setChaserPos(g.heroPtr()->getPosition().x - 5000);
  tick();
  const float x = g.heroPtr()->getPosition().x;
  EXPECT_FLOAT_EQ(g.getChaserPos(), x - 2000);
  EXPECT_FLOAT_EQ(g.progressBar()->getPercentage(), 100) << "the bar used the larger gap";
  g.setChaserPos(x - 500);
  tick();
  // A gap of 500 points reads about half, which fits a full bar at 1000 points. The tolerance of 2
  // covers what hero and chaser move within the tick.
  EXPECT_NEAR(g.progressBar()->getPercentage(), 50, 2);
}

TEST_F(GameLayerLoopTest, ScoreLabelIsRewrittenEveryThirdTick) {
  GameLayer& g = play();
  tap();
  tick();
  // The label is drawn before the clock runs, with the score as it stood.
  for (int i = 0; i < 30; ++i) {
    // All three values are read before the tick, because the label shows the score from before
    // this tick's clock.
    const int frames = g.getTotalFrames(), score = g.getMScore(), shown = g.getDisplayedScore();
    tick();
    // The score has to move in each tick, or a label left alone could not be told from one
    // rewritten with the same number.
    ASSERT_NE(g.getMScore(), score);
    // At frame count 3 the label takes the score, and at 4 and 5 it keeps the one shown before.
    EXPECT_EQ(g.getDisplayedScore(), frames % 3 == 0 ? score : shown) << "tick " << frames;
    EXPECT_EQ(g.scoreFont()->getString(), "SCORE:" + std::to_string(g.getDisplayedScore()));
  }
}

TEST_F(GameLayerLoopTest, AnUnchangedScoreLaysNothingOut) {
  GameLayer& g = play();
  // Waiting for the first touch the score stays 0, asked for every tick.
  const uint64_t waiting = g.scoreFont()->layoutCount();
  for (int i = 0; i < 20; ++i) tick();
  EXPECT_EQ(g.scoreFont()->layoutCount(), waiting);

  // In play, the label changes only with the shown score.
  tap();
  for (int i = 0; i < 12; ++i) {
    const int shown = g.getDisplayedScore();
    const uint64_t layouts = g.scoreFont()->layoutCount();
    tick();
    // Exactly one layout is allowed when the shown score changed and none otherwise, so a second
    // layout in one tick fails as well.
    EXPECT_EQ(g.scoreFont()->layoutCount(), layouts + (g.getDisplayedScore() != shown ? 1 : 0)) << "tick " << i;
  }
}

TEST_F(GameLayerLoopTest, CameraZoomsOutAboveTheBaseHeight) {
  platform::Device::current().setProfile(platform::DeviceProfile::IPhone);
  engine::Director::resetSharedDirector();
  GameLayer& g = play();
  tap();
  tick();
  EXPECT_FLOAT_EQ(g.terrain()->getScale(), 1);
  placeHero(3000, 512);
  tick();
  // The scale of 0.5 at 512 points fits a base height of 256 divided by the hero's height. The sky
  // shrinks less, losing 0.375 where the hills lose 0.5.
  EXPECT_NEAR(g.terrain()->getScale(), 0.5f, 1e-3);
  EXPECT_NEAR(g.sky()->scale(), 0.625f, 1e-3);
  EXPECT_NEAR(g.terrain()->offsetX(), g.heroPtr()->getPosition().x, 1e-3);
  // The sky scrolls at a fifth of the hills' offset: with the hero at 3000 that is about 600
  // points, which makes it look further away.
  EXPECT_NEAR(g.sky()->offsetX(), g.terrain()->offsetX() * 0.2f, 1e-3);
}

TEST_F(GameLayerLoopTest, LevelEndOpensTheNextLevelOnlyFromTheHighestOpen) {
  struct Case {
    int level, storedOpen, expectedOpen;
  };
  // Winning level 3 with 3 open opens 4; winning it again with 5 open must leave 5, neither
  // lowering nor raising the stored value.
  for (const Case c : {Case{3, 3, 4}, Case{3, 5, 5}}) {
    AppSettings::setLevelForStage(1, c.storedOpen);
    DataManager::releaseDataManager();
    engine::Director::resetSharedDirector();
    GameLayer& g = play(1, c.level);
    tap();
    tick();
    // Five points past the end of the islands is enough. The end is decided by x alone here, as
    // the hero is still 3000 points up.
    placeHero(g.terrain()->continentStartIslandEndPos().x + 5, 3000);
    tick();
    EXPECT_EQ(g.runState(), GameLayer::RunState::Complete);
    EXPECT_EQ(AppSettings::getLevelForStage(1), c.expectedOpen);
    layer.reset();
  }
}

TEST_F(GameLayerLoopTest, TouchHintFollowsTheListenerUntilTheFirstGameIsPlayed) {
  GameLayer& g = play();
  g.setHelpTouch(true);
  EXPECT_TRUE(g.sprTouchMe()->getVisible());
  g.setHelpTouch(false);
  EXPECT_FALSE(g.sprTouchMe()->getVisible());

  AppSettings::setEnterGame();
  g.setHelpTouch(true);
  EXPECT_FALSE(g.sprTouchMe()->getVisible()) << "once a first game is played the hint never shows";
  g.setHelpTouch(true);
  EXPECT_FALSE(g.sprTouchMe()->getVisible());
}

TEST_F(GameLayerLoopTest, PassingX7000MarksTheFirstGame) {
  play();
  tap();
  // One tick moves a hero at the floor speed only about 3 points, so 6900 stays below the mark and
  // 7100 stays above it.
  placeHero(6900, 3000);
  tick();
  EXPECT_FALSE(AppSettings::isEnterGame());
  placeHero(7100, 3000);
  tick();
  EXPECT_TRUE(AppSettings::isEnterGame());
}

TEST_F(GameLayerLoopTest, TheNavigatorMakesThePlaySceneOfTheRunAskedFor) {
  auto scene = Navigator::shared().make({.to = Navigator::Screen::Play, .run = {2, 4, 0, true}});
  // The cast pointer only borrows: scene keeps the layer alive and has to outlive g.
  auto* g = dynamic_cast<GameLayer*>(scene.get());
  ASSERT_NE(g, nullptr);
  // Stage and level are static on GameLayer, while the game type and the multiplayer flag belong
  // to the scene. The terrain's level shows that the new scene was really built from them.
  EXPECT_EQ(GameLayer::stage(), 2);
  EXPECT_EQ(GameLayer::level(), 4);
  EXPECT_EQ(g->getMGameType(), 0);
  EXPECT_TRUE(g->getIsMultiplayer());
  EXPECT_EQ(g->terrain()->level(), 4);
}

}  // namespace
