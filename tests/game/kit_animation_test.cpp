// The frame counter, the cut-out animation player with its group file, the
// background's mask and the empty loading screen.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/NullRenderDevice.h"
#include "engine/RenderDevice.h"
#include "engine/Scene.h"
#include "game_fixture.h"
#include "kit/Animation.h"
#include "kit/AnimationManager.h"
#include "kit/BackgroundManager.h"
#include "kit/LoadingLayer.h"
#include "kit/ResourceManager.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "testsupport/LogCapture.h"

namespace {

using platform::PlistValue;

// The end is tested after the step, not before it. Three updates of 0.5 give 1.5 at frame 3 and
// stop there, later updates change nothing, and a run of 0 frames still takes one step to 0.5 and
// frame 1 before it becomes invalid.
TEST(AnimationCounter, StepsTheValueOncePerFrameUntilTheLastFrame) {
  struct Case {
    int frames;
    int updates;
    float value;
    int frame;
    bool running;
  };
  for (const Case& c : {Case{3, 2, 1.0f, 2, true}, Case{3, 3, 1.5f, 3, false}, Case{3, 5, 1.5f, 3, false},
                        Case{0, 1, 0.5f, 1, false}, Case{0, 4, 0.5f, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, " << c.updates << " updates");
    Animation a;
    a.startAnimation(c.frames, 0, 0, 0.5f);
    for (int i = 0; i < c.updates; ++i) a.updateFrame();
    EXPECT_FLOAT_EQ(a.getM_fCurValue(), c.value);
    EXPECT_EQ(a.getM_nCurFrame(), c.frame);
    EXPECT_EQ(a.isValid(), c.running);
  }
  // Started at frame 2 with value 1, so a stop that reset either one would show. The restart goes
  // to frame 0 and value 0, not back to the numbers given at the start.
  Animation stopped;
  stopped.startAnimation(5, 2, 1, 1);
  stopped.stopAnimation();
  stopped.updateFrame();
  EXPECT_EQ(stopped.getM_nCurFrame(), 2);
  EXPECT_FLOAT_EQ(stopped.getM_fCurValue(), 1);
  stopped.restartAnimation();
  EXPECT_TRUE(stopped.isValid());
  EXPECT_EQ(stopped.getM_nCurFrame(), 0);
  EXPECT_FLOAT_EQ(stopped.getM_fCurValue(), 0);
}

class AnimationManagerTest : public GameFixture {
 protected:
  // Each test gets the phone profile, a fresh resource manager and an empty log, so that logged()
  // cannot find a line left by an earlier test. The group file goes into dataDir, from where the
  // tests load it by its bare name.
  void SetUp() override {
    GameFixture::SetUp();
    platform::Device::current().setProfile(platform::DeviceProfile::IPhone);
    ResourceManager::releaseResourceManager();
    platform::clearLog();
    // Three frames of "wave", one of "still".
    auto piece = [](double x, double y) { return PlistValue(PlistValue::Dictionary{{"x", x}, {"y", y}}); };
    // A group maps a name to an array of frames, and a frame maps picture names to offsets. The
    // third frame has two pieces, so one frame may hold several pictures.
    PlistValue::Array wave = {PlistValue::Dictionary{{"text_music", piece(-50, -15)}},
                              PlistValue::Dictionary{{"text_sound", piece(-50, -15)}},
                              PlistValue::Dictionary{{"text_music", piece(-40, -10)}, {"text_sound", piece(-50, 0)}}};
    PlistValue::Array still = {PlistValue::Dictionary{{"text_option", piece(-50, -22)}}};
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // group file.
    ASSERT_TRUE(platform::PropertyList::writeXmlFile(dataDir + "/group.plist",
                                                     PlistValue::Dictionary{{"wave", wave}, {"still", still}}));
  }
  // The resource manager is released before the profile returns to the pad, so the next user makes
  // its own for the device it runs on.
  void TearDown() override {
    ResourceManager::releaseResourceManager();
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    GameFixture::TearDown();
  }
  static bool logged(const std::string& part) { return testsupport::logged(part); }
};

TEST_F(AnimationManagerTest, PictureChangesOnceEveryTenDrawsAndWraps) {
  AnimationManager m;
  m.loadAnimationGroup("group.plist");
  ASSERT_TRUE(m.hasGroup());
  m.beginAnimation("wave");
  std::vector<int> frames;
  for (int i = 0; i < 40; ++i) {
    m.drawFrame({100, 100});
    // Samples only the 9th and 10th draw of each ten, the two sides of a picture change: a change
    // one draw early or late alters the list.
    if (i % 10 == 8 || i % 10 == 9) frames.push_back(m.getCurrentFrame());
  }
  // After the 9th draw still frame 0; the 10th composes frame 1; and so on, wrapping after frame 2.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 0, 0, 1}));

  AnimationManager one;
  one.loadAnimationGroup("group.plist");
  one.beginAnimation("still");
  // Ten draws reach the first picture change, where the next frame of a single-frame array has to
  // wrap to 0.
  for (int i = 0; i < 10; ++i) one.drawFrame({0, 0});
  EXPECT_EQ(one.getCurrentFrame(), 0) << "a one-frame animation composes frame 0";

  m.stopAnimation();
  EXPECT_EQ(m.getCurrentFrame(), 0);
  // The angle serves as the sign that something was drawn, as a running animation adds 0.05 to it
  // with each draw. It is compared with a saved value because the tests only know that it starts
  // from 0 up to 12.
  const float angle = m.getAngle();
  m.drawFrame({0, 0});
  EXPECT_FLOAT_EQ(m.getAngle(), angle) << "a stopped animation draws nothing";
  m.beginAnimation("wave");
  EXPECT_EQ(m.getCurrentFrame(), 0);
  m.drawFrame({0, 0});
  EXPECT_NEAR(m.getAngle(), angle + 0.05f, 1e-5);
}

TEST_F(AnimationManagerTest, UnknownNameAndMissingFileChangeNothing) {
  AnimationManager m;
  EXPECT_GE(m.getAngle(), 0);
  EXPECT_LT(m.getAngle(), 12);
  m.loadAnimationGroup("group.plist");
  m.beginAnimation("no such animation");
  // An unknown name starts nothing, so ten draws leave both the angle and the draw count as they
  // were.
  const float angle = m.getAngle();
  for (int i = 0; i < 10; ++i) m.drawFrame({0, 0});
  EXPECT_FLOAT_EQ(m.getAngle(), angle);
  EXPECT_EQ(m.getCount(), 0);

  m.loadAnimationGroup("missing.plist");
  EXPECT_TRUE(logged("not exist animation file"));
  m.beginAnimation("wave");
  m.drawFrame({0, 0});
  EXPECT_EQ(m.getCount(), 1) << "the group loaded before is still there";

  // The temporary stream is closed at the end of this statement, so the cut-off text is on disk
  // before the load reads it.
  std::ofstream(dataDir + "/broken.plist") << "<plist><dict><key>wave";
  m.loadAnimationGroup("broken.plist");
  // There is no new beginAnimation here: the count going from 1 to 2 shows that the failed load
  // also left the running animation alone.
  m.drawFrame({0, 0});
  EXPECT_EQ(m.getCount(), 2) << "a broken file does not replace the group";
}

// Counts what a draw asks of the device.
struct Recorder : engine::NullRenderDevice {
  // Only draws with float colours are taken as the mask; the base class counts all of them.
  // Elements 6 and 7 are x and y of the fourth vertex, so a coloured draw must have at least four,
  // and the colour kept is that of the first vertex.
  void drawArrays(engine::Primitive mode, const engine::VertexArrays& a, int first, int count) override {
    engine::NullRenderDevice::drawArrays(mode, a, first, count);
    if (a.colorsF) {
      maskCalls++;
      maskCorner = {a.positions[6], a.positions[7]};
      maskColor = {a.colorsF[0], a.colorsF[1], a.colorsF[2], a.colorsF[3]};
    }
  }
  int maskCalls = 0;
  engine::Vec2 maskCorner;
  engine::Color4F maskColor;
};

TEST_F(AnimationManagerTest, BackgroundDrawsTheTitleThenAHalfTransparentBlueSquare) {
  auto recorder = std::make_shared<Recorder>();
  engine::setRenderDevice(recorder);
  BackgroundManager::sharedBackgroundManager().draw();
  BackgroundManager::releaseBackgroundManager();
  // The test's own shared pointer keeps the recorder and its counts alive after the device is
  // replaced.
  engine::setRenderDevice(std::make_shared<engine::NullRenderDevice>());
  // Two draws with one of them coloured leave exactly one for the title picture.
  EXPECT_EQ(recorder->drawCalls(), 2u);
  EXPECT_EQ(recorder->maskCalls, 1);
  EXPECT_EQ(recorder->maskCorner, engine::Vec2(512, 512));
  EXPECT_EQ(recorder->maskColor, (engine::Color4F{0, 0, 0.5f, 0.5f}));
  EXPECT_EQ(recorder->blendFunc(), engine::kBlendAlpha) << "the blending stays set";
}

TEST_F(AnimationManagerTest, LoadingSceneHoldsAnEmptyUpdatingLayer) {
  auto scene = LoadingLayer::scene();
  ASSERT_EQ(scene->getChildren().size(), 1u);
  // A borrowed pointer: the scene owns the layer, so `scene` has to stay in scope until the last
  // check.
  auto* layer = dynamic_cast<LoadingLayer*>(scene->getChildren()[0].get());
  ASSERT_TRUE(layer);
  EXPECT_TRUE(layer->getChildren().empty());
  engine::Director::sharedDirector().runWithScene(scene);
  // One tick gives the running layer a frame in which it could add children; it must still have
  // none.
  engine::Director::sharedDirector().tick();
  EXPECT_TRUE(layer->getChildren().empty());
}

}  // namespace
