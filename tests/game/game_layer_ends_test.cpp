// How a run stops and starts again, and the faults that must not come back:
// a finger left down across an end, two ends in one tick, a rocket timed on
// a clock that can be set back, the world outliving what points into it.
#include "game_layer_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/LabelTTF.h"
#include "engine/ProgressTimer.h"
#include "platform/AlertCenter.h"
#include "platform/AlertView.h"
#include "play/GameCompleteLayer.h"
#include "play/GameOverLayer.h"
#include "play/PauseLayer.h"
#include "play/RunEndOverlay.h"
#include "services/ServiceRecorder.h"
#include "testsupport/LogCapture.h"

namespace {

// Brings a play layer to each way a run can stop, then checks its state, what was saved and the
// overlay left on it. The ends are staged: placeHero moves the body past the last hill, catchUp
// puts the chaser ahead of the quimble, and setForceSleep gives the spike end. Nothing is judged
// until the next tick. A run stays Waiting until a touch, so tests that need play under way call
// play(), tap() and tick() first. Loops that build several layers reset the director and data
// manager before each and drop the layer afterwards.
class GameLayerEndsTest : public GameLayerFixture {
 protected:
  // Takes layer points and divides by 32 for the body's own coordinates, so x 640 becomes 20. The
  // velocity is cleared so that speed from before the move does not carry the body on. Needs a
  // layer already built by play().
  void placeHero(float x, float y) {
    b2Body* b = layer->heroPtr()->body();
    b->SetTransform(b2Vec2(x / 32, y / 32), 0);
    b->SetLinearVelocity(b2Vec2(0, 0));
  }
  // Counts everything recorded since the recorder was last cleared. An event without a name reads
  // as an empty one and is passed over instead of throwing.
  int analyticsEvents(const std::string& name) {
    int n = 0;
    for (const auto& c : services::ServiceRecorder::shared().calls("analytics"))
      if (c.call == "logEvent" && c.args.value("name", "") == name) ++n;
    return n;
  }
  // Lets the chaser catch up at once.
  void catchUp() { layer->setChaserPos(layer->heroPtr()->getPosition().x + 50); }
};

TEST_F(GameLayerEndsTest, ACancelledTouchEndsTheDiveLikeALiftedOne) {
  GameLayer& g = play();
  tap();
  tick();
  press();
  ASSERT_TRUE(g.isTapDown());
  cancel();
  EXPECT_FALSE(g.isTapDown());
  // The layer and the quimble each hold a touch flag, and both must drop or the dive would go on.
  EXPECT_FALSE(g.heroPtr()->tapDown());
}

TEST_F(GameLayerEndsTest, AFingerStillDownWhenARunEndsDoesNotStartTheNext) {
  struct Case {
    const char* name;
    bool complete;  // level end, else caught by the chaser
  };
  for (const Case c : {Case{"game over, retry", false}, Case{"level end, next level", true}}) {
    SCOPED_TRACE(c.name);
    engine::Director::resetSharedDirector();
    DataManager::releaseDataManager();
    // Level 3, so that a retry (still 3) and the next level (4) can be told apart below.
    GameLayer& g = play(1, 3);
    tap();
    tick();
    press();  // held through the end: game over takes the layer off the dispatcher
    if (c.complete) placeHero(g.terrain()->continentStartIslandEndPos().x + 5, 3000);
    else catchUp();
    tick(30);
    ASSERT_EQ(g.runState(), c.complete ? GameLayer::RunState::Complete : GameLayer::RunState::GameOver);
    // release() has not been called yet: the end of the run itself must clear both flags.
    EXPECT_FALSE(g.isTapDown());
    EXPECT_FALSE(g.heroPtr()->tapDown());

    // The overlay's own button hands the choice back.
    bool answered = false;
    // Walks a copy of the list, which also keeps the children alive, because the button handlers
    // may take the overlay off the layer during the loop.
    for (const auto& child : std::vector<engine::NodePtr>(g.getChildren())) {
      if (auto* over = dynamic_cast<GameOverLayer*>(child.get())) {
        over->actionTryAgain(nullptr);
        answered = true;
      } else if (auto* done = dynamic_cast<GameCompleteLayer*>(child.get())) {
        done->actionNextLevel(nullptr);
        answered = true;
      }
    }
    ASSERT_TRUE(answered) << "the end overlay is on the layer";
    tick(60);
    EXPECT_EQ(g.runState(), GameLayer::RunState::Waiting) << "the next run waits for a new touch";
    EXPECT_FALSE(g.heroPtr()->awake());
    EXPECT_EQ(GameLayer::level(), c.complete ? 4 : 3);
    EXPECT_EQ(g.terrain()->level(), GameLayer::level());
    EXPECT_EQ(g.touchFont()->getVisible(), c.complete) << "only next level shows the prompt again";
    EXPECT_EQ(g.getMScore(), 0);
    EXPECT_FLOAT_EQ(g.getChaserPos(), GameLayer::kChaserStart);
    EXPECT_EQ(g.islandInfoArray().size(), 1u) << "the rebuild starts a statistics record";
    // The finger held since the first run lifts only now; the new tap after it is what starts
    // play.
    release();
    tap();
    tick();
    EXPECT_EQ(g.runState(), GameLayer::RunState::Playing);
    layer.reset();
  }
}

TEST_F(GameLayerEndsTest, TheFirstOfTwoEndsInOneTickWins) {
  struct Case {
    const char* name;
    bool levelEnd, chaser, spike;
    GameLayer::RunState expected;
  };
  // Together the pairs fix the order: the level end beats the chaser and the spike, and the chaser
  // beats the spike.
  const Case cases[] = {
      {"level end and chaser", true, true, false, GameLayer::RunState::Complete},
      {"level end and spike", true, false, true, GameLayer::RunState::Complete},
      {"chaser and spike", false, true, true, GameLayer::RunState::GameOver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Director::resetSharedDirector();
    DataManager::releaseDataManager();
    // The recorder is shared by all the cases, so events from an earlier one would be counted here
    // too.
    services::ServiceRecorder::shared().clear();
    GameLayer& g = play(1, 1);
    tap();
    tick();
    // The causes are all set up between two ticks, so the single tick that follows meets them
    // together.
    if (c.levelEnd) placeHero(g.terrain()->continentStartIslandEndPos().x + 5, 3000);
    if (c.chaser) catchUp();
    if (c.spike) g.heroPtr()->setForceSleep(true);
    tick();
    EXPECT_EQ(g.runState(), c.expected);
    // Half a second more, in which the losing cause must not overturn the result or log a second
    // GameOver.
    tick(30);
    EXPECT_EQ(g.runState(), c.expected);
    EXPECT_EQ(analyticsEvents("GameOver"), c.expected == GameLayer::RunState::GameOver ? 1 : 0);
    EXPECT_EQ(g.isObjectiveComplete(), c.expected == GameLayer::RunState::Complete);
    layer.reset();
  }
}

TEST_F(GameLayerEndsTest, TheScoreAtTheTopIsTheOverlaysWhateverTickTheRunEndsOn) {
  for (bool complete : {false, true})
    for (int extraTicks = 0; extraTicks < 3; ++extraTicks) {  // one of them ends between two refreshes
      SCOPED_TRACE(std::string(complete ? "level end" : "game over") + ", " + std::to_string(extraTicks));
      engine::Director::resetSharedDirector();
      DataManager::releaseDataManager();
      GameLayer& g = play(1, 1);
      tap();
      // 4, 5 or 6 ticks, so the end falls at three neighbouring places in the display's refresh
      // cycle.
      tick(4 + extraTicks);
      g.setMScore(77624);
      if (complete) placeHero(g.terrain()->continentStartIslandEndPos().x + 5, 3000);
      else catchUp();
      // Raised by 16 with no tick since the last change, so a label that waits for its next
      // refresh would be left showing an older score than the overlay.
      g.setMScore(77640);
      tick(30);
      const RunEndOverlay* overlay = nullptr;
      // Casting to the shared base finds the overlay of either end.
      for (const auto& child : g.getChildren())
        if (auto* o = dynamic_cast<RunEndOverlay*>(child.get())) overlay = o;
      ASSERT_NE(overlay, nullptr);
      EXPECT_EQ(overlay->score(), g.getMScore());
      EXPECT_EQ(g.scoreFont()->getString(), "SCORE:" + std::to_string(overlay->score()));
      EXPECT_EQ(g.getDisplayedScore(), overlay->score());
      layer.reset();
    }
}

TEST_F(GameLayerEndsTest, RocketRunsTwoMonotonicSecondsEvenWhenTheWallClockGoesBack) {
  AppSettings::setPowerups(1);
  GameLayer& g = play();
  // Refused while the run waits, and the one rocket owned is not spent.
  g.actionPower(nullptr);
  EXPECT_FALSE(g.isUsePowerup()) << "no rocket before the first touch";
  EXPECT_EQ(AppSettings::getPowerups(), 1);
  tap();
  tick();
  g.actionPower(nullptr);
  ASSERT_TRUE(g.isUsePowerup());
  EXPECT_EQ(AppSettings::getPowerups(), 0);
  EXPECT_EQ(g.qvTxt()->getString(), "0");
  // Only the wall clock goes back; a rocket timed on it would fly about an hour longer.
  clock->jumpWall(std::chrono::hours(-1));
  int ticks = 0;
  // The limit of 600 ticks ends the loop even if the rocket does not stop.
  while (g.isUsePowerup() && ticks < 600) {
    // Held 1500 behind on every tick, so that the chaser cannot end the run before the rocket
    // does.
    g.setChaserPos(g.heroPtr()->getPosition().x - 1500);
    tick();
    ++ticks;
  }
  EXPECT_FALSE(g.isUsePowerup());
  EXPECT_FALSE(g.heroPtr()->usePowerItemFly());
  EXPECT_GE(ticks, 60);
  // Two seconds are 120 ticks, with one to spare for the tick that notices the time is up. The
  // lower bound is loose and only rules out a flight shorter than a second.
  EXPECT_LE(ticks, 121);

  // With none left the press raises the store alert and starts no flight.
  g.actionPower(nullptr);
  auto alert = platform::AlertCenter::shared().visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "No more rockets");
  EXPECT_EQ(alert->message(), "Buy more rockets at the store");
  EXPECT_FALSE(g.isUsePowerup());
}

TEST_F(GameLayerEndsTest, PauseResumeAndRestart) {
  GameLayer& g = play();
  tap();
  tick(30);
  // A pause in the first second of play: the paused time is not play time.
  g.actionPause();
  tick(120);
  for (const auto& c : g.getChildren())
    if (auto* p = dynamic_cast<PauseLayer*>(c.get())) p->actionResume(nullptr);
  EXPECT_EQ(g.getPlayingTime(), 0);
  tick(100);
  // The 100 ticks since the resume are 1.67 s, so one timer has counted once; a second timer left
  // running would have made it 2.
  EXPECT_EQ(g.getPlayingTime(), 1) << "one timer, counting again";
  const int frames = g.getTotalFrames();
  g.actionPause();
  EXPECT_EQ(g.runState(), GameLayer::RunState::Paused);
  EXPECT_FALSE(g.isPlayTimerRunning());
  auto overlay = std::find_if(g.getChildren().begin(), g.getChildren().end(),
                              [](const engine::NodePtr& c) { return dynamic_cast<PauseLayer*>(c.get()); });
  ASSERT_NE(overlay, g.getChildren().end());
  auto* pause = dynamic_cast<PauseLayer*>(overlay->get());
  g.actionPause();  // a second pause does nothing
  tick(30);
  EXPECT_EQ(g.getTotalFrames(), frames);

  pause->actionResume(nullptr);
  EXPECT_EQ(g.runState(), GameLayer::RunState::Playing);
  EXPECT_TRUE(g.isPlayTimerRunning());
  tick();
  // Exactly one more frame: an update scheduled twice by the resume would add two.
  EXPECT_EQ(g.getTotalFrames(), frames + 1);

  g.actionPause();
  // Each pause puts up its own overlay, so the pointer from the earlier one is looked up again
  // before use.
  for (const auto& c : g.getChildren())
    if (auto* p = dynamic_cast<PauseLayer*>(c.get())) pause = p;
  pause->actionNewGame(nullptr);
  tick();
  EXPECT_EQ(g.runState(), GameLayer::RunState::Waiting);
  EXPECT_EQ(g.getMScore(), 0);
  EXPECT_FALSE(g.isPlayTimerRunning());
  EXPECT_FLOAT_EQ(g.progressBar()->getPercentage(), 100);
}

TEST_F(GameLayerEndsTest, TheWorldOutlivesTheBodiesAndNothingOutlivesTheWorld) {
  GameLayer& g = play();
  tap();
  tick(30);
  // Weak pointers watch the world and the quimble without keeping them alive.
  std::weak_ptr<b2World> world = g.world();
  std::weak_ptr<Hero> hero = g.heroPtr();
  director().replaceScene(engine::Node::create());
  // Applies the scene change at once, so the director lets go of the old scene before the fixture
  // drops its own hold. After that g must not be used.
  director().applyPendingSceneChanges();
  layer.reset();
  EXPECT_TRUE(world.expired());
  EXPECT_TRUE(hero.expired());
}

TEST_F(GameLayerEndsTest, TournamentEndSavesTheWalletAndLeavesForTheTitle) {
  AppSettings::setMyQC(5);
  GameLayer& g = play();
  tap();
  tick();
  g.tookRegularCoin();
  g.tookRegularCoin();
  platform::NotificationCenter::defaultCenter().postNotification(GameLayer::kTournamentEndedNotification);
  // Checked before any tick: the notification saves the wallet at once, 5 plus the two coins.
  EXPECT_EQ(AppSettings::getMyQC(), 7);
  tick(40);
  EXPECT_EQ(director().runningSceneClassName(), "TitleLayer");
}

}  // namespace

namespace {

// A level file that cannot give the level is refused with a logged error:
// no layer, no crash, and the menus' road shows its stand-in instead.
TEST_F(GameLayerEndsTest, ABrokenOrMissingLevelFileIsRefused) {
  struct Case {
    const char* name;
    const char* worldFile;  // nullptr: no file at all
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"not XML", "<world number=\"1\"><Level number=\"1\"><chaser speed="},
      {"a level with no hills",
       "<world number=\"1\"><Level number=\"1\"><chaser speed=\"140\" speedincrease=\"3\"/>"
       "</Level></world>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, numbered by its place in the table, so one case's file cannot
    // serve the next.
    const std::string resources = dataDir + "/res-" + std::to_string(&c - cases);
    std::filesystem::create_directories(resources);
    // The stream is a temporary and closes at the end of the statement, so the file is fully
    // written before the level is read.
    if (c.worldFile) std::ofstream(resources + "/world1.xml") << c.worldFile;
    platform::setResourceDirectoryOverride(resources);
    // A level already read from another folder would hide the broken file, so the data manager is
    // dropped after the override is set.
    DataManager::releaseDataManager();
    platform::clearLog();
    GameLayer::setStageAndLevel(1, 1);
    EXPECT_EQ(GameLayer::node(), nullptr);
    EXPECT_TRUE(testsupport::logged("world 1 level 1 cannot be played"));
  }
  // The override outlives the loop and points into this test's data folder, so the built resources
  // are put back.
  platform::setResourceDirectoryOverride(QUIMBLE_RESOURCES);
}

}  // namespace
