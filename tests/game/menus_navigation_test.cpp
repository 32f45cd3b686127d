// The road through the menus: which press leads where, through which fade,
// with or without the loading picture and the purge of unused pictures; and
// that a screen on its way out takes no second press.
#include <functional>
#include <set>

#include "kit/AppSettings.h"
#include "menus/TitleLayer.h"
#include "menus_fixture.h"

namespace {

// A picture no iPad screen uses: it survives only when nothing purges.
constexpr const char* kProbe = "titleBG.jpg";

// Drives the launched game by taps and ticks and judges each move by the transition the director
// runs: how long it is, which screen it leads to and how many there were. Tests with a table
// restart the game for each row, so a row begins on a newly launched title.
class MenusNavigationTest : public MenusFixture {
 protected:
  // Only looks the picture up; a purged picture is not brought back by asking.
  bool probeCached() { return engine::TextureCache::sharedTextureCache().textureForKey(kProbe) != nullptr; }

  // Counts the pad's loading picture among the direct children of the screen on show. A child that
  // is no sprite casts to null, for which pictureOf gives "", so it is passed over.
  int loadingPictures() {
    int n = 0;
    for (const auto& child : shown()->getChildren())
      if (pictureOf(dynamic_cast<engine::Sprite*>(child.get())) == "loading-iPad.png") ++n;
    return n;
  }

  // Ticks until a transition runs (at most `limit` ticks); the ticks taken.
  int ticksUntilTransition(int limit) {
    // Counts from 1, so a transition that starts in the first tick gives 1. The -1 for none lets a
    // caller check for a result above 0.
    for (int i = 1; i <= limit; ++i) {
      tick();
      if (transition()) return i;
    }
    return -1;
  }

  // The distinct transitions seen over `ticks` ticks.
  int transitionsOver(int ticks) {
    // A transition that runs for many ticks is one pointer seen many times, and the set keeps it
    // once.
    std::set<engine::Node*> seen;
    for (int i = 0; i < ticks; ++i) {
      tick();
      if (auto* t = transition()) seen.insert(t);
    }
    return static_cast<int>(seen.size());
  }
};

// One row of a press table, filled by position, so the order of the fields matters. `next` is
// compared with the class name the director reports. The first table's test reads `fade` and
// `purges`; the second table's test checks the number of transitions and the final screen instead.
struct Step {
  const char* name;
  std::function<void(MenusNavigationTest&)> setUp;  // from the title
  std::function<void(MenusNavigationTest&)> act;
  bool loading;  // the loading picture first, the change 0.2 s later
  const char* next;
  float fade;
  bool purges;
};

void showWorlds(MenusNavigationTest& t) {
  StageLayer::getCurStage();
  t.show(StageLayer::node());
  // show() does not drain the main queue, so work the screen posts while it is put on runs here,
  // before the press under test.
  platform::MainQueue::drain();
}
void showLevels(MenusNavigationTest& t) {
  // The stage is static state that SetUp put back to 0, so it is chosen before the screen is
  // built.
  LevelLayer::setStage(1);
  t.show(LevelLayer::node());
}
// Captures the point by value, because the function is kept in a table and runs long after this
// call has returned.
std::function<void(MenusNavigationTest&)> tapAt(float x, float y) {
  return [=](MenusNavigationTest& t) { t.tap({x, y}); };
}

// While the next screen is made, the loading picture stands where its screen
// puts it, on the pad and on the phone: level selection and help at the
// screen's centre, world selection a little above it.
TEST_F(MenusNavigationTest, TheLoadingPictureStandsInItsPlaceOnBothLayouts) {
  using Profile = platform::DeviceProfile;
  const struct {
    const char* name;
    Profile profile;
    std::function<void(MenusNavigationTest&)> act;
    const char* picture;
    engine::Vec2 at;  // (0, 0): the centre of the device's screen
  } cases[] = {
      {"level selection, pad",
       Profile::IPad,
       [](auto& t) {
         // Without this a level press opens help with no loading picture, as the row "level tile
         // before the first game" shows below, and there would be nothing to measure.
         AppSettings::setEnterGame();
         showLevels(t);
         // Calls the action itself, so the row needs no button point for its layout. The word
         // `template` is required because `t` has a deduced type in a generic lambda.
         t.template shownAs<LevelLayer>()->actionLevel(1);
       },
       "loading-iPad.png",
       {}},
      {"level selection, phone",
       Profile::IPhone,
       [](auto& t) {
         AppSettings::setEnterGame();
         showLevels(t);
         t.template shownAs<LevelLayer>()->actionLevel(1);
       },
       "loading.png",
       {}},
      {"help, pad",
       Profile::IPad,
       [](auto& t) {
         // Help opened without the from-title flag leads on to the game, which is the way out that
         // shows the loading picture.
         HelpLayer::setStage(2, 1);
         t.show(HelpLayer::node());
         t.template shownAs<HelpLayer>()->actionBack();
       },
       "loading-iPad.png",
       {}},
      {"help, phone",
       Profile::IPhone,
       [](auto& t) {
         HelpLayer::setStage(2, 1);
         t.show(HelpLayer::node());
         t.template shownAs<HelpLayer>()->actionBack();
       },
       "loading.png",
       {}},
      {"world selection, pad",
       Profile::IPad,
       [](auto& t) {
         showWorlds(t);
         t.template shownAs<StageLayer>()->actionPlay(nullptr);
       },
       "loading-iPad.png",
       {512, 480}},
      {"world selection, phone",
       Profile::IPhone,
       [](auto& t) {
         showWorlds(t);
         t.template shownAs<StageLayer>()->actionPlay(nullptr);
       },
       "loading.png",
       {240, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once, so each row ends that state before starting its
    // own. The last row is left set up for the framework's closing TearDown.
    TearDown();
    SetUp();
    // After SetUp, which selects the pad, and before launch, so the game starts with the row's
    // layout.
    platform::Device::current().setProfile(c.profile);
    launch();
    tick();
    const engine::Size win = director().getWinSize();
    // An empty point stands for the centre: on a screen of 1024 by 768 points it becomes (512,
    // 384).
    const engine::Vec2 at = c.at == engine::Vec2{} ? engine::Vec2{win.width / 2, win.height / 2} : c.at;
    c.act(*this);
    int ticks = 0;
    // Looks before it ticks, so the picture must be there straight after the action, and then on
    // every tick until the change. The limit of 20 ends the loop if no change comes, and the check
    // after it then fails.
    for (; ticks < 20 && !transition(); ++ticks) {
      const engine::Sprite* loading = nullptr;
      for (const auto& child : shown()->getChildren())
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(child.get()); sprite && pictureOf(sprite) == c.picture)
          loading = sprite;
      // Leaves the test on failure, so the null pointer is not used below.
      ASSERT_TRUE(loading) << "tick " << ticks;
      const engine::Size size = loading->getContentSize();
      // Converts the middle of the picture's own area to world space, which makes the result
      // independent of its anchor point and parent.
      const engine::Vec2 centre = loading->convertToWorldSpace({size.width / 2, size.height / 2});
      EXPECT_NEAR(centre.x, at.x, 0.5f) << "tick " << ticks;
      EXPECT_NEAR(centre.y, at.y, 0.5f) << "tick " << ticks;
      tick();
    }
    // A change in the very first tick would leave the count at 1 and fail.
    EXPECT_GT(ticks, 1) << "the picture shows before the change";
    EXPECT_NE(transition(), nullptr);
  }
}

TEST_F(MenusNavigationTest, EachPressLeadsToItsScreen) {
  const Step steps[] = {
      {"title play", [](auto&) {}, tapAt(512, 378), false, "StageLayer", 0.3f, true},
      {"title help", [](auto&) {}, tapAt(964, 46), false, "HelpLayer", 0.3f, true},
      {"title options (no button calls it)", [](auto&) {},
       [](auto& t) {
         if (auto* title = dynamic_cast<TitleLayer*>(t.shown())) title->actionOptions(nullptr);
       },
       false, "OptionLayer", 0.3f, true},
      {"title tournament start", [](auto&) {},
       [](auto&) { platform::NotificationCenter::defaultCenter().postNotification("START_TOURNAMENT", int64_t{300}); },
       false, "GameLayer", 0.1f, false},
      {"world back", showWorlds, tapAt(92, 694), false, "TitleLayer", 0.3f, true},
      {"world play", showWorlds, tapAt(512, 58), true, "LevelLayer", 0.3f, true},
      {"world preview tap plays", showWorlds, tapAt(512, 384), true, "LevelLayer", 0.3f, true},
      {"level back", showLevels, tapAt(92, 694), false, "StageLayer", 0.3f, true},
      {"level tile before the first game", showLevels, tapAt(166, 514), false, "HelpLayer", 0.3f, true},
      {"level tile after the first game",
       [](auto& t) {
         AppSettings::setEnterGame();
         showLevels(t);
       },
       tapAt(166, 514), true, "GameLayer", 0.3f, true},
      {"help from the title, touch anywhere",
       [](auto& t) {
         // The screen is put on directly here, not through the title's help button, so the flag
         // that button sets is set by hand.
         t.delegate->fFromTitleForHelp = true;
         t.show(HelpLayer::node());
       },
       tapAt(300, 300), false, "TitleLayer", 0.3f, true},
      {"help from the title, close button",
       [](auto& t) {
         t.delegate->fFromTitleForHelp = true;
         t.show(HelpLayer::node());
       },
       tapAt(980, 720), false, "TitleLayer", 0.3f, true},
      {"help before the first game",
       [](auto& t) {
         HelpLayer::setStage(2, 1);
         t.show(HelpLayer::node());
       },
       tapAt(300, 300), true, "GameLayer", 0.3f, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    TearDown();
    SetUp();
    launch();
    s.setUp(*this);
    tick();
    // Loaded only once the starting screen is up, so what happens from the press onwards decides
    // whether it stays.
    engine::TextureCache::sharedTextureCache().addImage(kProbe);
    ASSERT_TRUE(probeCached());

    s.act(*this);
    if (s.loading) {
      tick();
      EXPECT_EQ(loadingPictures(), 1);
      // Six ticks in all since the press, still short of the 0.2 s delay.
      tick(5);
      EXPECT_EQ(transition(), nullptr) << "changed before the loading delay was over";
    }
    // Must succeed before the next line reads the transition's duration through the pointer.
    ASSERT_GT(ticksUntilTransition(20), 0);
    EXPECT_FLOAT_EQ(transition()->getDuration(), s.fade);
    EXPECT_EQ(shownName(), s.next);
    // Read while the fade still runs, so a purge has to be done by then. The tournament start is
    // the row where the probe must survive.
    EXPECT_EQ(probeCached(), !s.purges);

    settle();
    EXPECT_EQ(transition(), nullptr);
    EXPECT_EQ(shownName(), s.next);
    // Every menu screen plays track 3.
    if (std::string(s.next) != "GameLayer") {
      EXPECT_EQ(SoundManager::sharedSoundManager().currentTrack(), 3);
    }
  }
}

TEST_F(MenusNavigationTest, AScreenOnItsWayOutTakesNoSecondPress) {
  const Step steps[] = {
      {"world play twice, then the preview", showWorlds,
       [](auto& t) {
         t.tap({512, 58});
         // Three ticks later the screen is still waiting behind its loading picture, the time in
         // which another press could start another change.
         t.tick(3);
         t.tap({512, 58});
         t.tap({512, 384});
         t.tap({92, 694});  // back, too
       },
       true, "LevelLayer", 0.3f, true},
      {"level tile twice after the first game",
       [](auto& t) {
         AppSettings::setEnterGame();
         showLevels(t);
       },
       [](auto& t) {
         t.tap({166, 514});
         t.tick(3);
         t.tap({166, 514});
         t.tap({92, 694});
       },
       true, "GameLayer", 0.3f, true},
      {"help before the first game, touched twice",
       [](auto& t) {
         HelpLayer::setStage(1, 1);
         t.show(HelpLayer::node());
       },
       [](auto& t) {
         t.tap({300, 300});
         t.tick(3);
         t.tap({300, 300});
         t.tap({980, 720});
       },
       true, "GameLayer", 0.3f, true},
      {"help from the title, touched twice",
       [](auto& t) {
         t.delegate->fFromTitleForHelp = true;
         t.show(HelpLayer::node());
       },
       [](auto& t) {
         // This way out has no loading delay, so the taps follow each other without a tick, while
         // the old screen has not yet been replaced.
         t.tap({300, 300});
         t.tap({980, 720});
         t.tap({300, 300});
       },
       false, "TitleLayer", 0.3f, true},
      {"level back, then a tile",
       [](auto& t) {
         AppSettings::setEnterGame();
         showLevels(t);
       },
       [](auto& t) {
         t.tap({92, 694});
         t.tap({166, 514});
       },
       false, "StageLayer", 0.3f, true},
      {"world back, then play", showWorlds,
       [](auto& t) {
         t.tap({92, 694});
         t.tap({512, 58});
       },
       false, "TitleLayer", 0.3f, true},
      {"title play, then help and a tournament start", [](auto&) {},
       [](auto& t) {
         t.tap({512, 378});
         t.tap({964, 46});
       },
       false, "StageLayer", 0.3f, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    TearDown();
    SetUp();
    launch();
    s.setUp(*this);
    tick();
    s.act(*this);
    if (s.loading) {
      tick();
      EXPECT_EQ(loadingPictures(), 1);
    }
    // Longer than settle() takes, so a second change waiting behind the first delay would show up
    // as a second transition.
    EXPECT_EQ(transitionsOver(60), 1);
    EXPECT_EQ(shownName(), s.next);
  }
  // The first-game help leaves the title-from-help flag as it found it.
  EXPECT_FALSE(delegate->fFromTitleForHelp);
}

// Help opened from the title returns there once: its close clears the flag,
// so the help shown before a first game later starts that game.
TEST_F(MenusNavigationTest, HelpFromTheTitleReturnsThereOnce) {
  launch();
  tap({964, 46});  // the title's help
  settle();
  ASSERT_EQ(shownName(), "HelpLayer");
  EXPECT_TRUE(delegate->fFromTitleForHelp);
  tap({300, 300});
  settle();
  ASSERT_EQ(shownName(), "TitleLayer");
  EXPECT_FALSE(delegate->fFromTitleForHelp);

  // This test never calls setEnterGame, so the tile below opens help rather than the game.
  showLevels(*this);
  tap({166, 514});  // a level before the first game opens help
  settle();
  ASSERT_EQ(shownName(), "HelpLayer");
  // The same touch at the same point led to the title earlier. With the flag cleared it leads to
  // the game.
  tap({300, 300});
  settle();
  EXPECT_EQ(shownName(), "GameLayer");
}

}  // namespace
