/*
 * Drives the pause overlay the way a player would: a test builds a PauseLayer, hangs it in the
 * fixture's tree, presses a button, then checks what the target callback received. Resume and
 * restart both go through that callback, which reads the choice off the overlay, while the level
 * menu button bypasses it and changes the scene itself. Leaving also has to take down the ad view
 * that came up with the overlay.
 */
#include <string>
#include <vector>

#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "kit/SoundManager.h"
#include "overlays_fixture.h"
#include "play/PauseLayer.h"
#include "services/ServiceRecorder.h"

namespace {

class PauseOverlayTest : public OverlaysFixture {};

TEST_F(PauseOverlayTest, ResumeAndRestartHandBackTheirChoiceAndLeave) {
  struct Case {
    const char* name;
    GrowButton* PauseLayer::*button;
    bool resetGame;
  };
  const Case cases[] = {{"resume", &PauseLayer::btnResume, false}, {"restart", &PauseLayer::btnRestart, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto overlay = PauseLayer::initWithObjective("");
    int calls = 0;
    // Starts as the opposite of the expected value, so the check below passes only if the callback
    // really ran and copied resetGame().
    bool handed = !c.resetGame;
    PauseLayer* seen = nullptr;
    overlay->setTarget([&](PauseLayer* o) {
      ++calls;
      seen = o;
      handed = o->resetGame();
    });
    addOverlay(overlay);
    EXPECT_NE(root().pauseScreenAdView(), nullptr);

    // The local shared pointer keeps the overlay alive after it leaves its parent, so its parent
    // and running state can still be read.
    press((*overlay).*c.button);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, overlay.get());
    EXPECT_EQ(handed, c.resetGame);
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_FALSE(overlay->isRunning());
    EXPECT_EQ(root().pauseScreenAdView(), nullptr);
  }
}

TEST_F(PauseOverlayTest, ButtonThatFreesItsOverlayIsSafe) {
  // Nothing but the play layer holds the overlay, and the play layer drops
  // it itself from the callback, as a restart may.
  int calls = 0;
  // A raw pointer, so the test itself holds no share of the button or its overlay.
  GrowButton* restart = nullptr;
  {
    auto overlay = PauseLayer::initWithObjective("");
    overlay->setTarget([&](PauseLayer* o) {
      ++calls;
      host->removeChild(o, true);
    });
    // The local handle ends at the closing brace, so removeChild in the callback drops the overlay
    // while the press is still running through its button.
    restart = addOverlay(overlay)->btnRestart;
  }
  press(restart);
  // Further ticks give anything the press left scheduled a chance to run, and the count of 1 shows
  // the target was not called again.
  tick(5);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(host->getChildren().empty());
}

// Every text drawn under a node, at any depth.
std::vector<std::string> textsUnder(const engine::Node& node) {
  // Collects depth first: the node's own text, then each child's texts in child order.
  std::vector<std::string> texts;
  if (auto* ttf = dynamic_cast<const engine::LabelTTF*>(&node)) texts.push_back(ttf->getString());
  if (auto* bm = dynamic_cast<const engine::LabelBMFont*>(&node)) texts.push_back(bm->getString());
  for (const auto& child : node.getChildren())
    for (auto& t : textsUnder(*child)) texts.push_back(std::move(t));
  return texts;
}

TEST_F(PauseOverlayTest, ObjectiveTextIsNeverShown) {
  // What a shown objective would look like: a label somewhere below the overlay.
  auto shown = std::make_shared<engine::Node>();
  auto menu = std::make_shared<engine::Node>();
  menu->addChild(engine::LabelTTF::create("Collect 50 coins", "Sphericals", 20));
  shown->addChild(menu);
  // Proves that the helper finds a label two levels down; otherwise the loop below would also pass
  // with a helper that finds nothing.
  ASSERT_EQ(textsUnder(*shown), std::vector<std::string>{"Collect 50 coins"});

  auto overlay = PauseLayer::initWithObjective("Collect 50 coins");
  addOverlay(overlay);
  tick();
  for (const auto& text : textsUnder(*overlay)) EXPECT_EQ(text.find("Collect"), std::string::npos) << text;
}

TEST_F(PauseOverlayTest, LevelMenuLeavesForLevelSelectionWithAForfeit) {
  // Outside a tournament too.
  auto overlay = PauseLayer::initWithObjective("");
  bool called = false;
  overlay->setTarget([&](PauseLayer*) { called = true; });
  addOverlay(overlay);
  // Started first so that track 3 after the press is a real change from track 1.
  SoundManager::sharedSoundManager().playBackgroundMusic(1);  // the run's music

  press(overlay->btnLevelMenu);
  EXPECT_FALSE(called);
  // The run's music stops and level selection's own plays.
  EXPECT_EQ(SoundManager::sharedSoundManager().currentTrack(), 3);
  EXPECT_EQ(callsOf("tournament", "reportForfeit"), 1);
  EXPECT_EQ(overlay->getParent(), nullptr);
  EXPECT_EQ(root().pauseScreenAdView(), nullptr);
  tick();
  // The transition is checked after one tick and before settle(), because it is gone once the new
  // scene stands alone.
  ASSERT_NE(transition(), nullptr);
  EXPECT_NE(shownAs<LevelLayer>(), nullptr);
  settle();
  EXPECT_EQ(shownName(), "LevelLayer");
}

}  // namespace
