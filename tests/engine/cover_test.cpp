// What an opaque full-screen picture hides is not drawn: the frame's
// drawing starts at the last such picture, and what lies under it goes on
// ticking.
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "engine/ActionTransform.h"
#include "engine/Image.h"
#include "engine/LayerColor.h"
#include "engine/NullRenderDevice.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine_test_support.h"

using namespace engine;
using enginetest::RecordingNode;

namespace {

// A sprite that writes "<name>:draw" when it draws.
class RecordingSprite : public Sprite {
 public:
  RecordingSprite(std::string name, std::vector<std::string>* journal) : name_(std::move(name)), journal_(journal) {}
  void draw(RenderDevice& device) override {
    journal_->push_back(name_ + ":draw");
    Sprite::draw(device);
  }

 private:
  std::string name_;
  std::vector<std::string>* journal_;
};

TexturePtr pictureOf(int w, int h, bool opaque) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
  auto t = Texture2D::createWithData(px.data(), PixelFormat::RGBA8888, w, h, {}, true, 1);
  t->setOpaque(opaque);
  return t;
}

class CoverTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setRenderDevice(device);
    scene = Scene::create();
    below = RecordingNode::make("below", &journal);
    above = RecordingNode::make("above", &journal);
    director().runWithScene(scene);
    director().applyPendingSceneChanges();
  }
  void TearDown() override {
    EngineTest::TearDown();
    setRenderDevice(std::make_shared<NullRenderDevice>());
  }
  // A screen-sized (1024 x 768 points) picture centred on the screen.
  std::shared_ptr<RecordingSprite> backdrop(bool opaque = true) {
    auto s = std::make_shared<RecordingSprite>("cover", &journal);
    TexturePtr t = pictureOf(1024, 768, opaque);
    s->setTexture(t);
    s->setTextureRect(Rect({0, 0}, t->getContentSize()));
    s->setPosition(512, 384);
    return s;
  }
  std::vector<std::string> drawn() {
    journal.clear();
    director().drawScene(*device);
    return journal;
  }

  std::shared_ptr<NullRenderDevice> device = std::make_shared<NullRenderDevice>();
  std::shared_ptr<Scene> scene;
  std::shared_ptr<RecordingNode> below, above;
};

using Journal = std::vector<std::string>;

TEST_F(CoverTest, WhatAnOpaqueScreenSizedPictureCoversIsNotDrawn) {
  struct Case {
    const char* what;
    std::function<void(Sprite&)> change;
    bool covers;
  } cases[] = {
      {"opaque, the screen's size", [](Sprite&) {}, true},
      {"larger than the screen", [](Sprite& s) { s.setScale(1.5f); }, true},
      {"still scaling in", [](Sprite& s) { s.setScale(0.7f); }, false},
      {"a point off the left edge", [](Sprite& s) { s.setPosition(513, 384); }, false},
      {"a point short of the right edge", [](Sprite& s) { s.setPosition(511, 384); }, false},
      {"a point short of the top", [](Sprite& s) { s.setPosition(512, 383); }, false},
      {"fading", [](Sprite& s) { s.setOpacity(254); }, false},
      {"additive", [](Sprite& s) { s.setBlendFunc(kBlendAdditive); }, false},
      {"turned", [](Sprite& s) { s.setRotation(90); }, false},
      {"hidden", [](Sprite& s) { s.setVisible(false); }, false},
  };
  scene->addChild(below, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto cover = backdrop();
    c.change(*cover);
    scene->addChild(cover, 1);
    scene->addChild(above, 2);
    const Journal got = drawn();
    const bool coverDrawn = cover->getVisible();
    Journal want;
    if (!c.covers) want.push_back("below:draw");
    if (coverDrawn) want.push_back("cover:draw");
    want.push_back("above:draw");
    EXPECT_EQ(got, want);
    scene->removeChild(cover.get());
    scene->removeChild(above.get());
  }
  // A translucent picture covers nothing.
  auto translucent = backdrop(false);
  scene->addChild(translucent, 1);
  EXPECT_EQ(drawn(), (Journal{"below:draw", "cover:draw"}));
}

TEST_F(CoverTest, TheCoverHidesItsAncestorsDrawsAndItsChildrenBelowItButNotWhatFollows) {
  // scene: below, layer { under (z -1), layer's own draw, cover { behind (z -1), on (z 1) }, after }, above
  auto layer = RecordingNode::make("layer", &journal);
  auto cover = backdrop();
  cover->addChild(RecordingNode::make("behind", &journal), -1);
  cover->addChild(RecordingNode::make("on", &journal), 1);
  layer->addChild(RecordingNode::make("under", &journal), -1);
  layer->addChild(cover, 0);
  layer->addChild(RecordingNode::make("after", &journal), 1);
  scene->addChild(below, 0);
  scene->addChild(layer, 1);
  scene->addChild(above, 2);
  EXPECT_EQ(drawn(), (Journal{"cover:draw", "on:draw", "after:draw", "above:draw"}));
  // Its ancestors place it: moved a point with its layer, it covers no more.
  layer->setPosition(1, 0);
  EXPECT_EQ(drawn(), (Journal{"below:draw", "under:draw", "layer:draw", "behind:draw", "cover:draw", "on:draw",
                              "after:draw", "above:draw"}));
  layer->setPosition(0, 0);
  // The last cover wins; a full-screen opaque colour layer is one too.
  auto wall = LayerColor::create({10, 20, 30, 255});
  wall->setContentSize({1024, 768});
  scene->addChild(wall, 3);
  EXPECT_EQ(drawn(), Journal{});
  wall->setOpacity(200);
  EXPECT_EQ(drawn(), (Journal{"cover:draw", "on:draw", "after:draw", "above:draw"}));
  // Nothing stays hidden once the cover goes.
  scene->removeChild(wall.get());
  layer->removeChild(cover.get());
  EXPECT_EQ(drawn(), (Journal{"below:draw", "under:draw", "layer:draw", "after:draw", "above:draw"}));
}

TEST_F(CoverTest, AnOverlayCoversTheSceneAndHiddenNodesGoOnTicking) {
  scene->addChild(below, 0);
  int updates = 0;
  below->schedule("count", [&](float) { ++updates; });
  below->runAction(MoveTo::create(1.0f, {100, 0}));
  auto overlay = Node::create();
  overlay->addChild(backdrop(), 0);
  director().addOverlay(overlay);
  EXPECT_EQ(drawn(), Journal{"cover:draw"});
  for (int i = 0; i < 30; ++i) {
    director().tick();
    drawn();
  }
  EXPECT_EQ(updates, 30);
  EXPECT_GT(below->getPosition().x, 0) << "its action ran while it was hidden";
  // Drawn without the director, nothing is hidden.
  journal.clear();
  scene->visit(*device);
  EXPECT_EQ(journal, Journal{"below:draw"});
  director().removeOverlay(overlay.get());
}

TEST(TextureOpacityTest, APictureIsOpaqueWhenNoTexelIsTranslucent) {
  setRenderDevice(std::make_shared<NullRenderDevice>());
  for (uint8_t alpha : {255, 254}) {
    SCOPED_TRACE(static_cast<int>(alpha));
    Image image;
    std::vector<uint8_t> px(4 * 4 * 4, 200);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    px[7] = alpha;  // one texel
    image.initWithRGBA(4, 4, px);
    auto t = Texture2D::createWithImage(image);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->isOpaque(), alpha == 255);
    auto s = Sprite::createWithTexture(t);
    EXPECT_EQ(s->drawsOpaque(), alpha == 255);
    // New pixels are not looked at: the texture no longer counts as opaque.
    EXPECT_TRUE(t->replaceData(px.data(), 4, 4, {}));
    EXPECT_FALSE(t->isOpaque());
  }
}

}  // namespace
