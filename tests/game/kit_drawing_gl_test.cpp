// Real offscreen frames of the kit's drawing: the shadowed label's shadow
// lies at its offset in its colour, a blur spreads it, and the slider's bar
// shows only as far as it is clipped, with the scissor off afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/RenderDevice.h"
#include "engine/TextureCache.h"
#include "game_fixture.h"
#include "kit/CCLabelFX.h"
#include "kit/CCSlider.h"
#include "platform/Bundle.h"
#include "platform/Device.h"
#include "testsupport/PixelFrame.h"

namespace {

using RGB = testsupport::Rgb;
using Frame = testsupport::PixelFrame;
using Box = testsupport::PixelBox;

// Draws kit nodes into an offscreen GL view and judges them by the pixels read back. SetUp selects
// the iPhone profile, empties the texture cache and creates the view, and a test skips itself when
// view_ stays null. The test bodies hand their nodes to render, which draws them in one frame and
// returns it as a Frame. The label test then reduces that frame to bounding boxes of red and blue
// pixels, while the slider test compares single pixels with the texels of the bar's own image
// file.
class KitDrawingGlTest : public GameFixture {
 protected:
  void SetUp() override {
    // The last argument 0 leaves a value already in the environment alone, so a run can still
    // choose another driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    GameFixture::SetUp();
    platform::Device::current().setProfile(platform::DeviceProfile::IPhone);
    engine::TextureCache::purgeSharedTextureCache();
    engine::GLView::Options options;
    options.offscreen = true;
    view_ = engine::GLView::create(options);
  }
  void TearDown() override {
    // The cached textures go first, while the GL context they were made in still exists; the view
    // is dropped after them.
    engine::TextureCache::purgeSharedTextureCache();
    view_.reset();
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    GameFixture::TearDown();
  }

  // The nodes are visited in list order within one frame, so a later node is drawn with whatever
  // GL state an earlier one left behind.
  Frame render(const std::vector<engine::NodePtr>& nodes) {
    view_->beginFrame();
    for (const auto& n : nodes) n->visit(engine::renderDevice());
    Frame f = Frame::read(*view_);
    EXPECT_FALSE(f.empty());
    return f;
  }

  static Box boxOf(const Frame& f, bool (*pass)(RGB)) { return f.boxOf(pass); }
  static bool red(RGB p) { return p.r > 160 && p.b < 60 && p.g < 60; }
  static bool blue(RGB p) { return p.b > 160 && p.r < 60 && p.g < 60; }
  // The low threshold takes in the faint outer part of a blurred shadow, which blue() would miss.
  static bool bluish(RGB p) { return p.b > 20 && p.r < 40; }

  std::unique_ptr<engine::GLView> view_;
};

TEST_F(KitDrawingGlTest, ShadowLiesAtItsOffsetInItsColourAndTheBlurSpreadsIt) {
  if (!view_) GTEST_SKIP() << "no offscreen GL ES 1.1 context";
  auto sharp = CCLabelFX::labelWithString("HH", "Arial", 48, {8, -8}, 0, {0, 0, 255, 255}, {255, 0, 0, 255});
  sharp->setPosition(240, 160);
  const Frame f = render({sharp});
  const Box text = boxOf(f, red), shadow = boxOf(f, blue);
  ASSERT_GT(text.count, 100);
  ASSERT_GT(shadow.count, 100);
  // Right of the text and below it (a negative height points down).
  EXPECT_NEAR(shadow.maxX - text.maxX, 8, 1);
  // Y grows upwards in the frame, so a shadow lying 8 pixels lower gives a difference of -8.
  EXPECT_NEAR(shadow.minY - text.minY, -8, 1);
  EXPECT_NEAR(shadow.minX - text.minX, 8, 1);
  EXPECT_NEAR(shadow.maxY - text.maxY, -8, 1);

  auto soft = CCLabelFX::labelWithString("HH", "Arial", 48, {8, -8}, 6, {0, 0, 255, 255}, {255, 0, 0, 255});
  soft->setPosition(240, 160);
  const Frame g = render({soft});
  const Box softText = boxOf(g, red), halo = boxOf(g, bluish);
  ASSERT_GT(softText.count, 100);
  // An unblurred shadow would end 8 pixels past the text, so 2 more are asked for as proof of the
  // spread.
  EXPECT_GE(halo.maxX - softText.maxX, 8 + 2) << "the blur reaches past the sharp shadow's edge";
  EXPECT_LE(halo.minY - softText.minY, -8 - 2);
}

TEST_F(KitDrawingGlTest, SliderBarShowsOnlyAsFarAsItIsClipped) {
  if (!view_) GTEST_SKIP() << "no offscreen GL ES 1.1 context";
  auto layer = std::make_shared<engine::Layer>();
  auto slider = CCSlider::sliderWithTarget(nullptr);
  slider->setPosition(241, 200);
  slider->setBarImage(engine::Sprite::create("slider_red_bar.png"));
  layer->addChild(slider);
  slider->clippingBar({70, 16});
  // Drawn after the slider: the scissor must be off again.
  auto after = engine::Sprite::create("slider_red_bar.png");
  after->setPosition(240, 60);
  const Frame f = render({layer, after});

  engine::Image bar;
  ASSERT_TRUE(bar.initWithFile(platform::Bundle::mainBundle().pathForResource("slider_red_bar.png")));
  // Pixels are four bytes each in rows from the top: x 3 in row 8 starts at byte (8 * width + 3) *
  // 4.
  auto texel = [&](int x, int yFromTop) {
    const size_t i = (static_cast<size_t>(yFromTop) * bar.width() + x) * 4;
    return RGB{bar.pixels()[i], bar.pixels()[i + 1], bar.pixels()[i + 2]};
  };
  auto near = [](RGB a, RGB b) {
    return std::abs(a.r - b.r) < 30 && std::abs(a.g - b.g) < 30 && std::abs(a.b - b.b) < 30;
  };
  auto dark = [](RGB a) { return a.r + a.g + a.b < 30; };
  // The bar is 280 wide and centred on 241, so its left edge is at 101; the unclipped sprite,
  // centred on 240, starts at 100.
  const int left = 241 - 140;
  // The clip is 70 wide. Samples end at 66 here and begin at 74 below, which keeps them clear of
  // the cut itself.
  for (int dx : {3, 20, 45, 66}) {
    SCOPED_TRACE(dx);
    EXPECT_TRUE(near(f.at(left + dx, 200), texel(dx, 8))) << "inside the clip the bar shows";
    EXPECT_TRUE(near(f.at(100 + dx, 60), texel(dx, 8))) << "a later sprite is not clipped";
  }
  for (int dx : {74, 90, 110, 200, 270}) {
    SCOPED_TRACE(dx);
    EXPECT_TRUE(dark(f.at(left + dx, 200))) << "past the clip the bar is hidden";
  }
}

}  // namespace
