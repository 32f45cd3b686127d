// The shadowed label's sizes: the blur margin, the offset, the power-of-two
// texture, the pixel values on a retina screen, an unknown font, and the
// redraw when a colour changes.
#include <cmath>

#include "engine/Director.h"
#include "engine/TextRenderer.h"
#include "game_fixture.h"
#include "kit/CCLabelFX.h"
#include "kit/TextShadow.h"

namespace {

// Checks the shadowed label's arithmetic without reading any pixels. TextShadow turns a text size,
// an offset and a blur into the size of the whole picture, and CCLabelFX is expected to arrive at
// the same sums when it builds itself from a string. The content scale factor belongs to the
// shared director and alters the pixel values, so TearDown sets it to 0 after each test.
class LabelFXTest : public GameFixture {
 protected:
  void TearDown() override {
    engine::Director::sharedDirector().setContentScaleFactor(0);
    GameFixture::TearDown();
  }
};

TEST_F(LabelFXTest, DimensionTransformAddsTheOffsetAndTheBlurMargin) {
  struct Case {
    engine::Size offset;
    float blur;
    float margin;
  };
  // The margin is 13 * ln(blur) + 0.14 * blur from a blur of 1 upwards: 0.14 for 1, and 29.93 +
  // 1.4 = 31.33 for 10. Below 1 it is 0, where the formula would turn negative (about -8.9 for
  // 0.5).
  for (const Case& c : {Case{{0, 0}, 0, 0}, Case{{0, 0}, 0.5f, 0}, Case{{0, 0}, 1, 0.14f},
                        Case{{0, 0}, 10, 13 * std::log(10.0f) + 1.4f}, Case{{2, 3}, 0, 0}, Case{{-2, -3}, 0, 0},
                        Case{{-2, 4}, 10, 31.33f}}) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.width << "," << c.offset.height << " blur " << c.blur);
    const engine::Size d = TextShadow::transformDimensions({100, 20}, c.offset, c.blur);
    // lastMargin() takes no arguments and reports on the latest transformDimensions call, so it
    // has to be read before the next one.
    EXPECT_NEAR(TextShadow::lastMargin(), c.margin, 0.01);
    // The offset counts by its absolute value: {-2, 4} with blur 10 gives 100 + 2 + 31.33 = 133.33
    // wide and 20 + 4 + 31.33 = 55.33 high.
    EXPECT_NEAR(d.width, 100 + std::fabs(c.offset.width) + c.margin, 0.01);
    EXPECT_NEAR(d.height, 20 + std::fabs(c.offset.height) + c.margin, 0.01);
  }
}

TEST_F(LabelFXTest, TextureIsThePowerOfTwoAboveTheContent) {
  auto font = TextShadow::findFont("Arial", 16);
  ASSERT_TRUE(font);
  const engine::Size d = TextShadow::transformDimensions({100, 20}, {2, 2}, 0);
  auto tex = TextShadow::initWithString("Hi", d, engine::TextAlignment::Center, *font, {2, 2}, 0,
                                        engine::Color4F{0, 0, 0, 1}, engine::Color4F{1, 1, 1, 1});
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->getContentSizeInPixels(), engine::Size(102, 22));
  // The content of 102 by 22 is rounded up side by side, to 128 and to 32.
  EXPECT_EQ(tex->getPixelsWide(), 128);
  EXPECT_EQ(tex->getPixelsHigh(), 32);
  EXPECT_FALSE(TextShadow::findFont("No Such Font At All 42", 16));
}

TEST_F(LabelFXTest, LabelSizeTakesInTheTextTheOffsetAndTheMargin) {
  auto label = CCLabelFX::labelWithString("Score 100", "Arial", 20, {3, -2}, 4);
  const engine::Size text = engine::measureText("Score 100", "Arial", 20);
  // For blur 4 this is 18.02 + 0.56, about 18.58. The offset of -2 below adds 2 to the height.
  const float m = 13 * std::log(4.0f) + 0.14f * 4;
  EXPECT_NEAR(label->getContentSize().width, text.width + 3 + m, 0.01);
  EXPECT_NEAR(label->getContentSize().height, text.height + 2 + m, 0.01);
  // No colours were passed, so these are the defaults: an opaque black shadow under opaque white
  // text.
  EXPECT_EQ(label->shadowColor(), (engine::Color4B{0, 0, 0, 255}));
  EXPECT_EQ(label->fillColor(), (engine::Color4B{255, 255, 255, 255}));

  // Fixed dimensions: the box is the dimensions plus offset and margin.
  auto boxed = CCLabelFX::labelWithString("Go", {200, 50}, engine::TextAlignment::Left, "Arial", 15, {0, 0}, 0);
  // With no offset and no blur nothing is added, so the size can be compared exactly.
  EXPECT_EQ(boxed->getContentSize(), engine::Size(200, 50));
}

TEST_F(LabelFXTest, RetinaStoresPixelsAndANegativeBlurIsZero) {
  // The factor has to be set before the label is made, because the label turns points into pixels
  // then: offset 1 becomes 2, blur 2 becomes 4 and font size 10 becomes 20.
  engine::Director::sharedDirector().setContentScaleFactor(2);
  auto label = CCLabelFX::labelWithString("A", "Arial", 10, {1, 1}, 2);
  EXPECT_EQ(label->shadowOffsetInPixels(), engine::Size(2, 2));
  EXPECT_FLOAT_EQ(label->shadowBlurInPixels(), 4);
  EXPECT_FLOAT_EQ(label->getFontSizeInPixels(), 20);
  auto sharp = CCLabelFX::labelWithString("A", "Arial", 10, {1, 1}, -3);
  EXPECT_FLOAT_EQ(sharp->shadowBlurInPixels(), 0);
  EXPECT_NE(
      label->description().find("FontName = Arial, FontSize = 20.0, ShadowOffset = {2, 2}, ShadowBlur = 4.000000>"),
      std::string::npos)
      << label->description();
  // rfind from position 0 can match at the very start only, so this tests the prefix and leaves
  // the text after it open.
  EXPECT_EQ(label->description().rfind("<CCLabelFX = ", 0), 0u);
}

TEST_F(LabelFXTest, UnknownFontShowsNothingAndColourChangesRedraw) {
  auto none = CCLabelFX::labelWithString("x", "No Such Font At All 42", 20, {1, 1}, 1);
  EXPECT_FALSE(none->getTexture());
  EXPECT_EQ(none->getTextureRect(), engine::Rect());

  auto label = CCLabelFX::labelWithString("Hello", "Arial", 20, {1, 1}, 2);
  // The texture's address stands for the drawing: a different one after a colour change means the
  // label made a new texture.
  const engine::Texture2D* before = label->getTexture().get();
  ASSERT_TRUE(before);
  label->setShadowColor({0, 0, 255, 255});
  EXPECT_NE(label->getTexture().get(), before);
  EXPECT_EQ(label->shadowColor(), (engine::Color4B{0, 0, 255, 255}));
  before = label->getTexture().get();
  label->setFillColor({255, 0, 0, 128});
  EXPECT_NE(label->getTexture().get(), before);
  EXPECT_EQ(label->getString(), "Hello");
}

}  // namespace
