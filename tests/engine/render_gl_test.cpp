// Real frames on OpenGL ES 1.1 (Mesa): run with SDL_VIDEODRIVER=offscreen or
// under Xvfb.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/DrawingPrimitives.h"
#include "engine/GLView.h"
#include "engine/GlRenderDevice.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "graphics_test_support.h"
#include "testsupport/PixelFrame.h"

using namespace engine;
using graphics_test::writeSolidPNG;

namespace {

using Px = testsupport::Rgb;

class GlFrameTest : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    openView(64, 64, 0, 0);
  }
  void TearDown() override {
    view.reset();
    GraphicsTest::TearDown();
  }
  // A frame of w x h pixels = points, in a window of ww x wh (0 = the frame).
  void openView(int w, int h, int ww, int wh) {
    view.reset();
    GLView::Options o;
    o.frameWidth = w;
    o.frameHeight = h;
    o.pointsWidth = static_cast<float>(w);
    o.pointsHeight = static_cast<float>(h);
    o.windowWidth = ww;
    o.windowHeight = wh;
    // Without a display the offscreen driver gives the context.
    o.offscreen = !std::getenv("DISPLAY");
    view = GLView::create(o);
    if (!view) GTEST_SKIP() << "no OpenGL ES 1.1 context can be made here (SDL video: offscreen or Xvfb needed)";
  }
  void frame(Color4F clear = Color4F{0, 0, 0, 1}) {
    view->beginFrame();
    renderDevice().clear(clear);
  }
  // Pixel at engine point (x, y), origin bottom-left.
  Px at(int x, int y) {
    if (drawn.empty()) {
      drawn = testsupport::PixelFrame::read(*view);
      EXPECT_FALSE(drawn.empty());
      EXPECT_EQ(drawn.width(), view->frameWidth());
    }
    return drawn.at(x, y);
  }
  void expectNear(Px got, Px want, int tol = 3) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
  }

  std::unique_ptr<GLView> view;
  // The last frame read, read again after a clear.
  testsupport::PixelFrame drawn;
};

TEST_F(GlFrameTest, SpriteFromPngLandsWhereItIsPlacedTheRightWayUp) {
  // Top half red, bottom half green, so a picture drawn upside down fails.
  std::vector<uint8_t> px(8 * 8 * 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* p = &px[(y * 8 + x) * 4];
      p[0] = y < 4 ? 255 : 0;
      p[1] = y < 4 ? 0 : 255;
      p[2] = 0;
      p[3] = 255;
    }
  ASSERT_TRUE(writePNG(folder.file("two.png"), px, 8, 8));
  auto sprite = Sprite::create("two.png");
  sprite->setScale(2);  // 16 x 16 points around (20, 30)
  sprite->setPosition(20, 30);
  frame();
  sprite->visit(renderDevice());

  expectNear(at(20, 34), {255, 0, 0});  // upper half
  expectNear(at(20, 25), {0, 255, 0});  // lower half
  expectNear(at(20, 40), {0, 0, 0});    // above it
  expectNear(at(40, 30), {0, 0, 0});    // right of it

  // The screenshot is the same frame, top row first.
  ASSERT_TRUE(view->saveScreenshotPNG(folder.file("shot.png")));
  Image shot;
  ASSERT_TRUE(shot.initWithFile(folder.file("shot.png")));
  ASSERT_EQ(shot.width(), 64);
  const uint8_t* p = &shot.pixels()[((63 - 34) * 64 + 20) * 4];
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[3], 255);

  // Flipped in y and tinted: the halves swap, the colour multiplies.
  drawn = {};
  sprite->setFlipY(true);
  sprite->setColor(Color3B{255, 255, 0});
  frame();
  sprite->visit(renderDevice());
  expectNear(at(20, 34), {0, 255, 0});
  expectNear(at(20, 25), {255, 0, 0});
}

TEST_F(GlFrameTest, BlendedStripAndNoBlendLeakFromASprite) {
  writeSolidPNG(folder.file("white.png"), 4, 4, 255, 255, 255);
  auto additive = Sprite::create("white.png");
  additive->setBlendFunc(kBlendAdditive);
  additive->setPosition(56, 56);
  additive->setOpacity(128);

  frame(Color4F{0, 0, 1, 1});
  RenderDevice& d = renderDevice();
  d.setBlendFunc(kBlendAlpha);
  additive->visit(d);
  EXPECT_EQ(d.blendFunc(), kBlendAlpha);  // the sprite gave back the blending it found

  // Half-transparent red over blue.
  const float strip[] = {0, 0, 32, 0, 0, 32, 32, 32};
  VertexArrays a;
  a.positions = strip;
  d.bindTexture(0);
  d.setColor(Color4F{1, 0, 0, 0.5f});
  d.drawArrays(Primitive::TriangleStrip, a, 0, 4);

  expectNear(at(10, 10), {128, 0, 127}, 4);
  expectNear(at(48, 10), {0, 0, 255});
  // Additive white at half opacity (premultiplied to 128) over blue.
  expectNear(at(56, 56), {64, 64, 255}, 4);
}

TEST_F(GlFrameTest, ScissorKeepsDrawingInsideItsBoxAlsoWhenLetterboxed) {
  for (auto [ww, wh] : {std::pair{0, 0}, std::pair{256, 128}}) {
    SCOPED_TRACE(ww);
    openView(64, 64, ww, wh);
    if (!view) return;
    EXPECT_EQ(view->drawableWidth(), ww ? ww : 64);  // bars left and right when 256 x 128
    drawn = {};
    frame();
    RenderDevice& d = renderDevice();
    d.setScissor(true, 10, 20, 16, 8);  // frame pixels
    d.setColor(Color4F{1, 1, 1, 1});
    drawSolidRect(d, Vec2(0, 0), Vec2(64, 64), Color4F{1, 1, 1, 1});
    d.setScissor(false);
    expectNear(at(12, 22), {255, 255, 255});
    expectNear(at(24, 26), {255, 255, 255});
    expectNear(at(8, 22), {0, 0, 0});
    expectNear(at(12, 30), {0, 0, 0});
    expectNear(at(30, 22), {0, 0, 0});
  }
}

TEST_F(GlFrameTest, RenderTextureDrawnIntoThenShown) {
  writeSolidPNG(folder.file("red.png"), 8, 8, 255, 0, 0);
  auto rt = RenderTexture::create(32, 32);
  ASSERT_NE(rt, nullptr);
  auto red = Sprite::create("red.png");
  red->setPosition(4, 4);  // bottom-left corner of the texture

  frame();
  rt->beginWithClear(0, 1, 0, 1);
  red->visit(renderDevice());
  rt->end();
  // The screen's own target came back: this clear and draw land on it.
  renderDevice().clear(Color4F{0, 0, 0, 1});
  rt->setPosition(32, 32);  // its sprite is centred on it: covers 16..48
  rt->visit(renderDevice());

  expectNear(at(18, 18), {255, 0, 0});  // the red corner stays bottom-left
  expectNear(at(40, 40), {0, 255, 0});
  expectNear(at(18, 44), {0, 255, 0});
  expectNear(at(8, 8), {0, 0, 0});
}

TEST_F(GlFrameTest, NewRenderTextureIsTransparentAndLeavesTheScreenAsItWas) {
  // Big enough to be zeroed in several bands, the last one shorter.
  constexpr int kWide = 512, kHigh = 300;
  writeSolidPNG(folder.file("red.png"), 8, 8, 255, 0, 0);
  auto red = Sprite::create("red.png");
  {
    // Leaves red behind in memory that the next texture of its size may reuse.
    auto used = RenderTexture::create(kWide, kHigh);
    ASSERT_NE(used, nullptr);
    used->beginWithClear(1, 0, 0, 1);
    used->end();
  }
  frame(Color4F{0, 0, 1, 1});
  while (glGetError() != GL_NO_ERROR) {
  }
  // Made in the middle of a frame, as the play scene makes its hills.
  auto rt = RenderTexture::create(kWide, kHigh);
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  red->setPosition(4, 4);
  red->visit(renderDevice());  // still lands on the screen, where it was placed
  rt->setPosition(32, 32);     // covers the whole frame, never drawn into
  rt->visit(renderDevice());

  expectNear(at(2, 2), {255, 0, 0});
  expectNear(at(10, 10), {0, 0, 255});
  expectNear(at(40, 40), {0, 0, 255});  // nothing shows through from the texture
  expectNear(at(60, 60), {0, 0, 255});
}

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

TEST_F(GlFrameTest, FramesShownOneAfterAnotherDoNotPileUpInMemory) {
  // Offscreen nothing waits for a display: unfinished frames, with what
  // they drew (here a picture made and let go each frame, as a changing
  // label is), used to queue up.
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine, so the resident size says nothing here";
#endif
  openView(1024, 768, 0, 0);
  const std::vector<uint8_t> grey(512 * 128 * 4, 180);
  auto show = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      frame();
      auto picture = Sprite::createWithTexture(Texture2D::createWithData(grey.data(), PixelFormat::RGBA8888, 512, 128));
      picture->setAnchorPoint({0, 0});
      picture->setScale(2);
      picture->visit(renderDevice());
      view->swapBuffers();
    }
  };
  show(30);
  const long before = residentKilobytes();
  show(300);
  const long grown = residentKilobytes() - before;
  EXPECT_LT(grown, 30 * 1024) << "grew by " << grown / 1024 << " MB over 300 frames";
}

TEST_F(GlFrameTest, LabelDrawsItsTextInItsColour) {
  auto label = LabelTTF::create("HH", "DejaVu Sans", 24);
  label->setColor(Color3B{255, 255, 0});
  label->setPosition(32, 32);
  frame();
  label->visit(renderDevice());
  int yellow = 0, other = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      Px p = at(x, y);
      if (p.r > 200 && p.g > 200 && p.b < 40) ++yellow;
      else if (p.b > 40 || (p.r > 40 && std::abs(p.r - p.g) > 40)) ++other;
    }
  EXPECT_GT(yellow, 30);
  EXPECT_EQ(other, 0);
}

TEST_F(GlFrameTest, WideRectTilesARepeatingTextureAndMultiplyBlends) {
  // Left half red, right half blue.
  std::vector<uint8_t> px(8 * 8 * 4);
  for (int i = 0; i < 64; ++i) {
    bool left = i % 8 < 4;
    px[i * 4] = left ? 255 : 0;
    px[i * 4 + 2] = left ? 0 : 255;
    px[i * 4 + 3] = 255;
  }
  ASSERT_TRUE(writePNG(folder.file("halves.png"), px, 8, 8));
  auto s = Sprite::create("halves.png");
  s->getTexture()->setTexParameters(TexParams{kGL_NEAREST, kGL_NEAREST, kGL_REPEAT, kGL_REPEAT});
  s->setTextureRect(Rect(0, 0, 16, 8));  // twice the texture's width
  s->setAnchorPoint(Vec2(0, 0));
  s->setScale(2);  // 32 x 16 points from the origin
  frame();
  s->visit(renderDevice());
  expectNear(at(4, 8), {255, 0, 0});
  expectNear(at(12, 8), {0, 0, 255});
  expectNear(at(20, 8), {255, 0, 0});
  expectNear(at(28, 8), {0, 0, 255});

  // Multiplied over grey, as the hills' picture is over their colour.
  drawn = {};
  frame(Color4F{0.5f, 0.5f, 0.5f, 1});
  s->setBlendFunc(BlendFunc{kGL_DST_COLOR, kGL_ZERO});
  s->visit(renderDevice());
  expectNear(at(4, 8), {128, 0, 0}, 4);
  expectNear(at(40, 8), {128, 128, 128}, 4);
}

TEST_F(GlFrameTest, ProgressBarAndParticlesDraw) {
  writeSolidPNG(folder.file("bar.png"), 40, 8, 255, 255, 255);
  auto bar = ProgressTimer::create("bar.png");
  bar->setType(ProgressTimerType::HorizontalBarLR);
  bar->setPercentage(25);
  bar->setPosition(32, 10);  // 12..52

  auto ps = ParticleSystemQuad::create(10);
  ps->setTexture(TextureCache::sharedTextureCache().addImage("bar.png"));
  ps->sourcePosition = Vec2(32, 48);
  ps->startSize = 6;
  ps->life = 10;
  ps->emissionRate = 4;
  ps->startColor = Color4F{0, 0, 1, 1};
  ps->endColor = Color4F{0, 0, 1, 1};
  ps->update(0.25f);
  ASSERT_EQ(ps->getParticleCount(), 1);

  frame();
  bar->visit(renderDevice());
  ps->visit(renderDevice());
  expectNear(at(14, 10), {255, 255, 255});
  expectNear(at(30, 10), {0, 0, 0});  // past 25 percent
  expectNear(at(32, 48), {0, 0, 255});
}

}  // namespace

TEST_F(GlFrameTest, PaddedPictureEdgesSampleLikeClampedOnes) {
  // Pictures with one power-of-two side are uploaded with a copied edge;
  // drawn six times magnified, their last column or row must still read
  // as itself (clamped), never blend towards the pad or past it.
  struct Case {
    int w, h;
    bool column;  // the edge is the last column (else the last, bottom, row)
  } cases[] = {{8, 6, true}, {6, 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    std::vector<uint8_t> px(static_cast<size_t>(c.w) * c.h * 4);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        uint8_t* p = &px[(static_cast<size_t>(y) * c.w + x) * 4];
        const bool edge = c.column ? x == c.w - 1 : y == c.h - 1;
        p[0] = 0;
        p[1] = edge ? 0 : 255;
        p[2] = edge ? 255 : 0;
        p[3] = 255;
      }
    const std::string file = "edge" + std::to_string(c.w) + ".png";
    ASSERT_TRUE(writePNG(folder.file(file), px, c.w, c.h));
    auto sprite = Sprite::create(file);
    ASSERT_TRUE(sprite);
    sprite->setScale(6);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(4, 4);
    drawn = {};
    frame();
    sprite->visit(renderDevice());
    const int right = 4 + c.w * 6, top = 4 + c.h * 6;
    if (c.column) {
      expectNear(at(right - 1, 20), {0, 0, 255}, 1);  // outside the last texel's centre: clamped
      expectNear(at(right - 3, 20), {0, 0, 255}, 1);
      expectNear(at(4, 20), {0, 255, 0}, 1);
      expectNear(at(right, 20), {0, 0, 0});  // the picture ends where it did
    } else {
      expectNear(at(20, 4), {0, 0, 255}, 1);  // the bottom row, image rows run top down
      expectNear(at(20, 6), {0, 0, 255}, 1);
      expectNear(at(20, top - 1), {0, 255, 0}, 1);
      expectNear(at(20, 3), {0, 0, 0});
    }
  }
}

TEST_F(GlFrameTest, ACoveredFrameShowsTheSamePixelsAsOneDrawnWhole) {
  // A striped opaque backdrop over two pictures, with translucent ones on
  // top, at 1x and magnified in a window twice the size.
  std::vector<uint8_t> stripes(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &stripes[(y * 64 + x) * 4];
      p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 4), p[2] = (x / 8 + y / 8) % 2 ? 200 : 30;
      p[3] = 255;
    }
  ASSERT_TRUE(writePNG(folder.file("backdrop.png"), stripes, 64, 64));
  writeSolidPNG(folder.file("red.png"), 16, 16, 255, 0, 0);
  writeSolidPNG(folder.file("glass.png"), 24, 24, 0, 0, 255, 100);
  for (int window : {64, 128}) {
    SCOPED_TRACE(window);
    openView(64, 64, window, window);
    Director::resetSharedDirector();
    auto scene = Scene::create();
    auto red = Sprite::create("red.png");
    red->setPosition(20, 20);
    scene->addChild(red, 0);
    auto backdrop = Sprite::create("backdrop.png");
    backdrop->setPosition(32, 32);
    ASSERT_TRUE(backdrop->getTexture()->isOpaque());
    scene->addChild(backdrop, 1);
    auto glass = Sprite::create("glass.png");
    glass->setPosition(30, 34);
    glass->setRotation(20);
    scene->addChild(glass, 2);
    Director::sharedDirector().runWithScene(scene);
    Director::sharedDirector().applyPendingSceneChanges();

    // Before: every node drawn, the backdrop blended as any picture.
    backdrop->getTexture()->setOpaque(false);
    frame();
    renderDevice().resetCounters();
    scene->visit(renderDevice());
    const auto whole = testsupport::PixelFrame::read(*view);
    const uint64_t drawsWhole = renderDevice().drawCalls();
    // Now: the red picture under the backdrop is left out, the backdrop unblended.
    backdrop->getTexture()->setOpaque(true);
    frame();
    renderDevice().resetCounters();
    Director::sharedDirector().drawScene(renderDevice());
    const auto covered = testsupport::PixelFrame::read(*view);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(covered.differingChannels(whole), 0);
    EXPECT_EQ(renderDevice().drawCalls(), 2u) << "the backdrop and the glass only (" << drawsWhole << " before)";
    Director::resetSharedDirector();
  }
}

TEST_F(GlFrameTest, APictureShownTexelForPixelIsSampledAtItsNearestTexel) {
  // A checker of single texels: any blending of neighbours shows at once.
  std::vector<uint8_t> px(16 * 16 * 4);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = &px[(y * 16 + x) * 4];
      p[0] = (x + y) % 2 ? 250 : 10, p[1] = static_cast<uint8_t>(x * 16), p[2] = static_cast<uint8_t>(y * 16);
      p[3] = 255;
    }
  ASSERT_TRUE(writePNG(folder.file("checker.png"), px, 16, 16));
  struct Case {
    const char* what;
    Vec2 at;
    float scale, rotation;
    bool exact;
  } cases[] = {
      {"on whole points", {20, 30}, 1, 0, true},
      {"flipped by its scale", {20, 30}, -1, 0, false},
      {"half a point off", {20.5f, 30}, 1, 0, false},
      {"magnified", {20, 30}, 2, 0, false},
      {"turned", {20, 30}, 1, 90, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto sprite = Sprite::create("checker.png");
    sprite->setPosition(c.at);
    sprite->setScale(c.scale);
    sprite->setRotation(c.rotation);
    EXPECT_EQ(sprite->drawnTexelForPixel(), c.exact);
    if (!c.exact) continue;
    drawn = {};
    frame();
    sprite->visit(renderDevice());
    // Every texel lands unmixed on its pixel (rows top first in the file).
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const uint8_t* p = &px[((15 - y) * 16 + x) * 4];
        const Px got = at(12 + x, 22 + y);
        ASSERT_EQ(got.r, p[0]) << x << ", " << y;
        ASSERT_EQ(got.g, p[1]) << x << ", " << y;
      }
    // The texture keeps its own filtering for other draws.
    EXPECT_EQ(sprite->getTexture()->getTexParameters().minFilter, kGL_LINEAR);
  }
}
