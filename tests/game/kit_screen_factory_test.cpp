// How every screen is made: node() builds the layer once, a refused build
// makes no screen, and scene() holds the layer that node() makes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Layer.h"
#include "engine/Scene.h"
#include "kit/ScreenFactory.h"

namespace {

// Tries the screen factory on three small layers: one whose init returns nothing, one whose init
// can refuse, and one without an init of its own. node() makes a layer and runs its init, and
// scene() wraps a layer made the same way, or stays empty if the build was refused. This counter
// and the refuse flag are shared state, so each test that uses them sets them first.
int g_builds = 0;

class BuiltScreen : public engine::Layer, public ScreenFactory<BuiltScreen> {
 public:
  std::string className() const override { return "BuiltScreen"; }
  bool built = false;

 private:
  // init is private, so the factory base needs this to be able to call it.
  friend class ScreenFactory<BuiltScreen>;
  void init() {
    ++g_builds;
    built = true;
  }
};

class RefusingScreen : public engine::Layer, public ScreenFactory<RefusingScreen> {
 public:
  std::string className() const override { return "RefusingScreen"; }
  static inline bool refuse = true;

 private:
  friend class ScreenFactory<RefusingScreen>;
  // A bool result lets the build refuse: false makes node() return null.
  bool init() { return !refuse; }
};

class PlainScreen : public engine::Layer, public ScreenFactory<PlainScreen> {
 public:
  std::string className() const override { return "PlainScreen"; }
};

TEST(ScreenFactory, NodeBuildsTheScreenOnceAndSceneHoldsIt) {
  g_builds = 0;
  auto screen = BuiltScreen::node();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->built);
  EXPECT_EQ(g_builds, 1);

  auto scene = BuiltScreen::scene();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->getChildren().size(), 1u);
  auto held = std::dynamic_pointer_cast<BuiltScreen>(scene->getChildren().front());
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->built);
  // scene() builds a screen of its own and does not reuse the one from node(), hence a second
  // build.
  EXPECT_EQ(g_builds, 2);
}

TEST(ScreenFactory, ARefusedBuildMakesNoScreenAndAnEmptyScene) {
  RefusingScreen::refuse = true;
  EXPECT_EQ(RefusingScreen::node(), nullptr);
  auto scene = RefusingScreen::scene();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->getChildren().empty());

  RefusingScreen::refuse = false;
  EXPECT_NE(RefusingScreen::node(), nullptr);
  EXPECT_EQ(RefusingScreen::scene()->getChildren().size(), 1u);
}

TEST(ScreenFactory, AScreenWithoutItsOwnBuildIsMadeAsItIs) {
  auto screen = PlainScreen::node();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->className(), "PlainScreen");
}

}  // namespace
