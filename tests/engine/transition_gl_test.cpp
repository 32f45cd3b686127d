// The fade between scenes on real frames (OpenGL ES 1.1 on Mesa): run with
// SDL_VIDEODRIVER=offscreen or under Xvfb.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/LayerColor.h"
#include "engine/TransitionScene.h"
#include "graphics_test_support.h"
#include "testsupport/PixelFrame.h"

using namespace engine;

namespace {

class TransitionGlTest : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // The final 0 keeps a value that the environment already sets.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    GLView::Options o;
    o.frameWidth = o.frameHeight = 32;
    o.pointsWidth = o.pointsHeight = 32;
    // Without an X display the view is made off screen, so the test also runs on a machine with no
    // desktop.
    o.offscreen = !std::getenv("DISPLAY");
    view = GLView::create(o);
    if (!view) GTEST_SKIP() << "no OpenGL ES 1.1 context can be made here (SDL video: offscreen or Xvfb needed)";
  }
  void TearDown() override {
    view.reset();
    GraphicsTest::TearDown();
  }
  // The middle pixel of a frame drawn by the director.
  std::array<int, 3> drawnMiddle() {
    view->beginFrame();
    Director::sharedDirector().drawScene(renderDevice());
    const auto frame = testsupport::PixelFrame::read(*view);
    EXPECT_FALSE(frame.empty());
    const testsupport::Rgb p = frame.atRow(frame.width() / 2, frame.height() / 2);
    return {p.r, p.g, p.b};
  }
  std::unique_ptr<GLView> view;
};

TEST_F(TransitionGlTest, FadeGoesThroughBlackFromOneSceneToTheNext) {
  auto& director = Director::sharedDirector();
  director.runWithScene(LayerColor::create({200, 0, 0, 255}));
  EXPECT_EQ(drawnMiddle(), (std::array<int, 3>{200, 0, 0}));

  director.replaceScene(TransitionFade::create(0.3f, LayerColor::create({0, 0, 200, 255})));
  // 0.3 s at 60 steps a second is 18 steps, nine to black and nine out of it. After four, the red
  // left is 200 * 5 / 9 = 111, give or take 4 for rounding. Blue must be 0, since the new scene
  // may not show before the midpoint.
  for (int i = 0; i < 4; ++i) director.tick();
  auto early = drawnMiddle();  // red under a fade of 4/9 black
  EXPECT_NEAR(early[0], 200 * 5 / 9, 4);
  EXPECT_EQ(early[2], 0);
  for (int i = 0; i < 5; ++i) director.tick();
  auto dark = drawnMiddle();  // the midpoint: all black
  EXPECT_LE(dark[0] + dark[1] + dark[2], 3);
  // 4 + 5 + 9 = 18 steps, the whole transition. The colour is compared exactly, so no trace of
  // black may remain over the new scene.
  for (int i = 0; i < 9; ++i) director.tick();
  EXPECT_EQ(drawnMiddle(), (std::array<int, 3>{0, 0, 200}));
}

}  // namespace
