// The game's navigator: each move lands on the screen it names, through its
// fade, with the leaving screen's clean-up before the purge of unused
// pictures; a play screen that cannot be built gives way to the title.
#include <algorithm>
#include <string>

#include "engine/TextureCache.h"
#include "kit/AppSettings.h"
#include "menus/StageLayer.h"
#include "menus/TitleLayer.h"
#include "menus_fixture.h"
#include "platform/Log.h"
#include "play/GameLayer.h"
#include "road/ScreenNavigator.h"

namespace {

// Every test starts with the title on show and no fade running, because launch() is followed by
// settle(). Several tests count on that title as the screen being left.
class RoadNavigatorTest : public MenusFixture {
 protected:
  void SetUp() override {
    MenusFixture::SetUp();
    // This comes before launch(), so that the moves below do not run through the navigator the
    // base fixture holds.
    navigator.reset();  // the game's own navigator, as the program installs it
    launch();
    settle();
  }
  void TearDown() override {
    // Undone here and not at the end of each test, so that the log speaks again even when an
    // ASSERT leaves a test early.
    platform::setLogQuiet(false);
    MenusFixture::TearDown();
  }
  Navigator& nav() { return Navigator::shared(); }

  // Whether a picture that nothing shows is still in the cache.
  static bool cached(const std::string& file) {
    // A lookup by key alone: it loads nothing, so asking does not change the answer.
    return engine::TextureCache::sharedTextureCache().textureForKey(file) != nullptr;
  }
  // The returned texture is dropped at once, which leaves the cache as its one holder and makes it
  // a candidate for the purge.
  static void loadUnused(const std::string& file) { engine::TextureCache::sharedTextureCache().addImage(file); }
};

TEST_F(RoadNavigatorTest, EachMoveLandsOnTheScreenItNamesThroughItsFade) {
  using S = Navigator::Screen;
  struct Case {
    S to;
    float fade;
    const char* shownClass;
  };
  // Title has a fade of its own, 0.1 against 0.3, so a fixed duration could not pass. Play stays
  // last because the checks after the loop read the running scene.
  const Case cases[] = {{S::WorldSelection, 0.3f, "StageLayer"},
                        {S::LevelSelection, 0.3f, "LevelLayer"},
                        {S::Help, 0.3f, "HelpLayer"},
                        {S::Options, 0.3f, "OptionLayer"},
                        {S::Store, 0.3f, "StoreLayer"},
                        {S::Title, 0.1f, "TitleLayer"},
                        {S::Play, 0.3f, "GameLayer"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Navigator::nameOf(c.to));
    ASSERT_TRUE(nav().go({.to = c.to, .run = {2, 3, 2, false}, .fadeSeconds = c.fade}));
    // One tick starts the fade. During it shown() already gives the incoming screen, and settle()
    // then runs the fade to its end.
    tick();
    ASSERT_TRUE(transition());
    EXPECT_FLOAT_EQ(transition()->getDuration(), c.fade);
    EXPECT_EQ(shown()->className(), c.shownClass);
    settle();
    EXPECT_EQ(shownName(), c.shownClass);
  }
  auto* game = dynamic_cast<GameLayer*>(director().getRunningScene().get());
  ASSERT_TRUE(game);
  EXPECT_EQ(GameLayer::stage(), 2);
  EXPECT_EQ(GameLayer::level(), 3);
  EXPECT_EQ(game->getMGameType(), 2);
  EXPECT_FALSE(game->getIsMultiplayer());
}

TEST_F(RoadNavigatorTest, AMoveWithoutFadeComesInAtOnce) {
  ASSERT_TRUE(nav().go({.to = Navigator::Screen::Store, .fadeSeconds = 0}));
  tick();
  EXPECT_FALSE(transition());
  EXPECT_EQ(shownName(), "StoreLayer");
}

// The clean-up runs inside go(), so its findings can be read without a tick. With the purge on,
// the picture is still cached during the clean-up and gone when go() returns; with it off, it
// stays.
TEST_F(RoadNavigatorTest, TheLeavingScreensCleanUpComesAfterTheBuildAndBeforeThePurge) {
  struct Case {
    bool purge;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.purge ? "purge" : "no purge");
    // Loaded anew on each pass, since the first pass purges it.
    loadUnused("BgBox4.png");
    std::string seenInCleanUp;
    bool cachedInCleanUp = false;
    ASSERT_TRUE(nav().go({.to = Navigator::Screen::WorldSelection, .purge = c.purge, .onBuilt = [&] {
                            seenInCleanUp = director().runningSceneClassName();
                            cachedInCleanUp = cached("BgBox4.png");
                          }}));
    EXPECT_EQ(seenInCleanUp, "TitleLayer");  // the next screen is built, not yet on
    EXPECT_TRUE(cachedInCleanUp);
    EXPECT_EQ(cached("BgBox4.png"), !c.purge);
    settle();
    ASSERT_EQ(shownName(), "StageLayer");
    // Back to the title, so that the second pass leaves the same screen as the first.
    show(TitleLayer::node());
  }
}

TEST_F(RoadNavigatorTest, WorldSelectionShowsTheStoredWorldOnlyWhenAsked) {
  struct Case {
    bool storedWorld;
    int shownWorld;
  };
  for (const Case c : {Case{false, 2}, Case{true, 5}}) {
    SCOPED_TRACE(c.storedWorld ? "stored" : "last shown");
    AppSettings::setStage(2);
    // Called for its effect, not its result: StageLayer takes up world 2 here, before 5 is stored.
    // The two then differ, and the world shown tells which one was used.
    StageLayer::getCurStage();
    AppSettings::setStage(5);
    ASSERT_TRUE(nav().go({.to = Navigator::Screen::WorldSelection, .storedWorld = c.storedWorld}));
    EXPECT_EQ(StageLayer::stage(), c.shownWorld);
    settle();
  }
}

TEST_F(RoadNavigatorTest, APlaySceneThatCannotBeBuiltGivesWayToTheTitle) {
  platform::setLogQuiet(true);
  platform::clearLog();
  // Leaving the title first proves that the title found at the end was put there by the failed
  // move.
  ASSERT_TRUE(nav().go({.to = Navigator::Screen::Store}));
  settle();
  // Level 99 cannot be built, yet go() still returns true, since the move ends on a screen.
  ASSERT_TRUE(nav().go({.to = Navigator::Screen::Play, .run = {1, 99, 1, false}}));
  settle();
  EXPECT_EQ(shownName(), "TitleLayer");
  const auto lines = platform::logLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("world 1 level 99 could not be built; going to the title") != std::string::npos;
  }));
}

TEST_F(RoadNavigatorTest, TheRunChosenBeforeTheMoveIsThePlaySceneOfTheRun) {
  nav().chooseRun(4, 7);
  EXPECT_EQ(GameLayer::stage(), 4);
  EXPECT_EQ(GameLayer::level(), 7);
}

TEST_F(RoadNavigatorTest, WithoutANavigatorAMoveIsLoggedAndNothingChanges) {
  platform::setLogQuiet(true);
  platform::clearLog();
  // install() hands back the navigator it replaces. The checks up to its return are EXPECTs, so a
  // failure among them cannot skip putting it back.
  Navigator* game = Navigator::install(nullptr);
  EXPECT_FALSE(Navigator::shared().go({.to = Navigator::Screen::Store}));
  EXPECT_EQ(Navigator::shared().make({.to = Navigator::Screen::Title}), nullptr);
  Navigator::install(game);
  tick();
  EXPECT_EQ(shownName(), "TitleLayer");
  const auto lines = platform::logLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("no navigator installed; the move to store is dropped") != std::string::npos;
  }));
}

}  // namespace
