// Level selection: the grid from the stored open count and grades, the tap
// on a tile, and the help screen before the very first game.
#include <nlohmann/json.hpp>

#include "engine/LabelTTF.h"
#include "kit/AppSettings.h"
#include "menus_fixture.h"
#include "play/GameLayer.h"

namespace {

// Looping tests here call TearDown and SetUp by hand for each case, since the framework does so
// only between tests and stored settings would otherwise carry over.
class MenusLevelTest : public MenusFixture {
 public:
  // The world is set before the layer is built because node() takes no argument and reads the
  // static stage. Callers check the result where a wrong screen would give them null.
  LevelLayer* levelsOf(int world) {
    LevelLayer::setStage(world);
    show(LevelLayer::node());
    return shownAs<LevelLayer>();
  }
};

// One open count and one set of grades are stored for four worlds, then each tile is checked
// against positions worked out from its index.
TEST_F(MenusLevelTest, GridShowsOpenLevelsAndTheirStars) {
  struct World {
    int world;
    const char* tag;
    float x0;
    // Snow has a lit star picture of its own, while the other three worlds here share one.
    const char* litStar;
  };
  const World worlds[] = {{1, "snow", 166, "LevelStarOn2-iPad.png"},
                          {2, "desert", 162, "LevelStarOn1-iPad.png"},
                          {3, "city", 162, "LevelStarOn1-iPad.png"},
                          {6, "under", 166, "LevelStarOn1-iPad.png"}};
  // Grades of levels 1..5 (level 5 closed); 1 = three stars, 3 = one, others none.
  const int grades[] = {1, 2, 3, 0, 1};
  // Stars expected on tiles 0 to 3: grade 1 gives 3, grade 2 gives 2, grade 3 gives 1 and grade 0
  // none. There is no fifth entry, so closed tiles must leave the loop before this array is read.
  const int litCount[] = {3, 2, 1, 0};
  launch();
  for (const auto& w : worlds) {
    SCOPED_TRACE(w.world);
    AppSettings::setLevelForStage(w.world, 4);
    // Level 5 gets a three-star grade although it is closed, which shows that a closed tile
    // ignores its stored grade.
    for (int i = 0; i < 5; ++i) AppSettings::setRankingForLevel(grades[i], i + 1, w.world);
    LevelLayer* l = levelsOf(w.world);
    ASSERT_TRUE(l);
    EXPECT_EQ(pictureOf(l->_levelSelSprite), std::string("BgLevelSelect_") + w.tag + "-iPad.jpg");
    for (int i = 0; i < LevelLayer::kLevels; ++i) {
      SCOPED_TRACE(i);
      // Five tiles to a row, with y falling from row to row. In world 1, index 7 is row 1, column
      // 2, so its tile sits at x 166 + 366 = 532 and y 514 - 134 = 380.
      const int row = i / 5, column = i % 5;
      const engine::Vec2 tileAt{w.x0 + 183 * column, 514.0f - 134 * row};
      ASSERT_TRUE(l->_levelSprite[i]);
      EXPECT_EQ(l->_levelSprite[i]->getPosition(), tileAt);
      if (i >= 4) {
        EXPECT_EQ(pictureOf(l->_levelSprite[i]), std::string("LevelOff_") + w.tag + "-iPad.png");
        ASSERT_TRUE(l->_lockSprite[i]);
        // The lock shares the tile's x but sits 10 below its centre, at 504 against 514 in the top
        // row.
        EXPECT_EQ(l->_lockSprite[i]->getPosition(), (engine::Vec2{tileAt.x, 504.0f - 134 * row}));
        EXPECT_FALSE(l->_levelFont[i]);
        EXPECT_FALSE(l->_star1OnSprite[i] || l->_star1OffSprite[i]);
        continue;
      }
      EXPECT_EQ(pictureOf(l->_levelSprite[i]), std::string("LevelOn_") + w.tag + "-iPad.png");
      EXPECT_FALSE(l->_lockSprite[i]);
      ASSERT_TRUE(l->_levelFont[i]);
      EXPECT_EQ(l->_levelFont[i]->getString(), std::to_string(i + 1));
      engine::Sprite* on[3] = {l->_star1OnSprite[i], l->_star2OnSprite[i], l->_star3OnSprite[i]};
      engine::Sprite* off[3] = {l->_star1OffSprite[i], l->_star2OffSprite[i], l->_star3OffSprite[i]};
      // These x values leave out x0: the stars stand at the same places whether the tiles of a
      // world begin at 162 or at 166.
      const engine::Vec2 starAt[3] = {{113.0f + 183 * column, 571.0f - 134 * row},
                                      {162.0f + 183 * column, 586.0f - 134 * row},
                                      {211.0f + 183 * column, 571.0f - 134 * row}};
      const float rotation[3] = {330, 0, 30};
      for (int k = 0; k < 3; ++k) {
        // With two lit stars, k = 0 and 1 are lit and k = 2 is off.
        const bool lit = k < litCount[i];
        engine::Sprite* star = lit ? on[k] : off[k];
        ASSERT_TRUE(star) << "star " << k + 1;
        // Each star is either the lit or the unlit sprite, and the other pointer must stay null.
        EXPECT_FALSE(lit ? off[k] : on[k]) << "star " << k + 1 << " shown twice";
        EXPECT_EQ(pictureOf(star), lit ? w.litStar : "LevelStarOff-iPad.png");
        EXPECT_EQ(star->getPosition(), starAt[k]);  // the stars never shift
        EXPECT_FLOAT_EQ(star->getRotation(), rotation[k]);
      }
    }
  }
}

// A tile takes a tap on its left and bottom edges but not on its right and top ones, so a point on
// a shared border would belong to one tile at most.
TEST_F(MenusLevelTest, TapsOnTiles) {
  struct Case {
    const char* name;
    int openLevels;
    int tile;      // index tapped
    float dx, dy;  // from the tile's centre, in tile widths/heights
    int tapCount;
    // The chosen level counts from 1 while the tile index counts from 0, so tile 2 gives level 3.
    int chosen;  // 0: nothing happens
  };
  const Case cases[] = {
      {"open tile", 3, 2, 0, 0, 1, 3},
      {"closed tile", 3, 3, 0, 0, 1, 0},
      {"double tap", 3, 0, 0, 0, 2, 0},
      {"nothing open", 0, 0, 0, 0, 1, 0},
      {"all open, the last", 25, 19, 0, 0, 1, 20},
      {"left edge is inside", 20, 6, -0.5f, 0, 1, 7},
      {"right edge is outside", 20, 6, 0.5f, 0, 1, 0},
      {"bottom edge is inside", 20, 6, 0, -0.5f, 1, 7},
      {"top edge is outside", 20, 6, 0, 0.5f, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    launch();
    // Without this the tap would open the help screen, and the check for a running game would
    // fail.
    AppSettings::setEnterGame();
    AppSettings::setLevelForStage(1, c.openLevels);
    LevelLayer* l = levelsOf(1);
    engine::Sprite* tile = l->_levelSprite[c.tile];
    const engine::Size size = tile->getContentSize();
    // The size is cut to whole units before the offset is applied: a width of 101.5 would count as
    // 101, putting the left edge 50.5 from the centre.
    const float w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    const engine::Vec2 centre = tile->getPosition();
    tap({centre.x + c.dx * w, centre.y + c.dy * h}, c.tapCount);
    tick();
    // Checked before settle() finishes the change of screen, since the layer behind l need not
    // outlive it.
    EXPECT_EQ(l->isLeaving(), c.chosen != 0);
    if (c.chosen) {
      EXPECT_EQ(l->nLevelIdx, c.chosen);
    }
    settle();
    if (!c.chosen) {
      EXPECT_EQ(shownName(), "LevelLayer");
      continue;
    }
    auto* play = shownPlay();
    ASSERT_TRUE(play);
    EXPECT_EQ(play->run.level, c.chosen);
  }
}

TEST_F(MenusLevelTest, HelpComesBeforeTheVeryFirstGame) {
  struct Case {
    bool firstGameDone;
    const char* firstScreen;
  };
  for (const Case c : {Case{false, "HelpLayer"}, Case{true, "GameLayer"}}) {
    SCOPED_TRACE(c.firstScreen);
    TearDown();
    SetUp();
    launch();
    if (c.firstGameDone) AppSettings::setEnterGame();
    AppSettings::setLevelForStage(2, 3);
    levelsOf(2);
    // Cleared so that the 2 and 2 expected below can come only from the tap.
    GameLayer::setStageAndLevel(0, 0);
    tap({162 + 183, 514});  // level 2
    // The run of play is chosen at the tap, on both roads.
    EXPECT_EQ(GameLayer::stage(), 2);
    EXPECT_EQ(GameLayer::level(), 2);
    settle();
    ASSERT_EQ(shownName(), c.firstScreen);
    // The event is expected on the road through help only, not when the tap goes straight to the
    // game.
    EXPECT_EQ(countOf(events(), "LevelChosen"), c.firstGameDone ? 0 : 1);
    if (!c.firstGameDone) {
      EXPECT_EQ(HelpLayer::stageToStart(), 2);
      EXPECT_EQ(HelpLayer::levelToStart(), 2);
      tap({600, 300});
      tick();
      ASSERT_TRUE(shownAs<HelpLayer>());
      // The loading picture must be the last child, on top of the rest. The cast gives null if
      // something other than a sprite is there.
      auto* loading = dynamic_cast<engine::Sprite*>(shown()->getChildren().back().get());
      ASSERT_TRUE(loading);
      EXPECT_EQ(pictureOf(loading), "loading-iPad.png");
      EXPECT_EQ(loading->getZOrder(), 100);
      settle();
    }
    // Both roads meet here and must start the same game, with the world number as its game type.
    auto* play = shownPlay();
    ASSERT_TRUE(play);
    EXPECT_EQ(play->run.world, 2);
    EXPECT_EQ(play->run.level, 2);
    EXPECT_EQ(play->run.gameType, 2);
    EXPECT_FALSE(play->run.multiplayer);
  }
}

TEST_F(MenusLevelTest, ThePlaySceneIsAskedOfTheNavigator) {
  launch();
  AppSettings::setEnterGame();
  AppSettings::setLevelForStage(4, 1);
  levelsOf(4);
  // Drops moves recorded during set-up, so that the count of one below covers the tap alone.
  navigator->moves.clear();
  // The spot of level 1, the one level opened in this world.
  tap({166, 514});
  settle();
  ASSERT_EQ(navigator->moves.size(), 1u);
  const auto& move = navigator->lastMove();
  EXPECT_EQ(move.to, Navigator::Screen::Play);
  EXPECT_EQ(move.run.world, 4);
  EXPECT_EQ(move.run.level, 1);
  EXPECT_EQ(move.run.gameType, 4);
  EXPECT_FALSE(move.run.multiplayer);
  EXPECT_TRUE(move.purge);
  EXPECT_FLOAT_EQ(move.fadeSeconds, 0.3f);
  EXPECT_EQ(shownName(), "GameLayer");
}

}  // namespace
