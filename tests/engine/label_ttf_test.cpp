#include <gtest/gtest.h>

#include <filesystem>

#include "engine/FontRegistry.h"
#include "engine/LabelTTF.h"
#include "engine/graphics_test_support.h"

using namespace engine;
using graphics_test::logHas;

namespace {

class LabelTTFTest : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    FontRegistry::shared().resetForTest();
  }
  void TearDown() override {
    FontRegistry::shared().resetForTest();
    GraphicsTest::TearDown();
  }
};

TEST_F(LabelTTFTest, SizedByItsTextOrItsDimensions) {
  auto label = LabelTTF::create("SCORE:0", "DejaVu Sans", 20);
  Size one = label->getContentSize();
  EXPECT_GT(one.width, 40);
  EXPECT_GT(one.height, 15);
  auto first = label->getTexture();
  label->setString("SCORE:1000000");
  EXPECT_GT(label->getContentSize().width, one.width);
  EXPECT_NE(label->getTexture(), first);  // drawn again
  EXPECT_EQ(label->getString(), "SCORE:1000000");
  // A text texture on its own is as big as the label that shows it.
  EXPECT_EQ(Texture2D::createWithString("SCORE:1000000", "DejaVu Sans", 20)->getContentSize(),
            label->getContentSize());

  label->setString("");
  EXPECT_EQ(label->getContentSize().width, 0);
  EXPECT_FLOAT_EQ(label->getContentSize().height, one.height);

  auto boxed = LabelTTF::create("a long text that wraps", Size(60, 80), TextAlignment::Left, "DejaVu Sans", 12);
  EXPECT_EQ(boxed->getContentSize(), Size(60, 80));

  // On the retina phone the label is drawn at twice the pixels, same points.
  Director::sharedDirector().setContentScaleFactor(2);
  auto retina = LabelTTF::create("SCORE:0", "DejaVu Sans", 20);
  EXPECT_FLOAT_EQ(retina->getFontSizeInPixels(), 40);
  EXPECT_NEAR(retina->getContentSize().width, one.width, 3);
  EXPECT_NEAR(retina->getTexture()->getPixelsWide(), 2 * one.width, 6);
}

TEST_F(LabelTTFTest, FontMapNamesTheGameFontsAndUnknownOnesFallBackOnce) {
  const std::string system = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  if (!std::filesystem::exists(system)) GTEST_SKIP() << "needs fonts-dejavu-core";
  std::filesystem::copy_file(system, folder.file("Sphericals.ttf"));
  folder.write("fontmap.txt",
               "# game font names\nSphericals = Sphericals.ttf\nbroken line\nGhost=missing.ttf\n");
  auto& reg = FontRegistry::shared();
  reg.registerResourceFonts(folder.path());
  EXPECT_TRUE(logHas("line 3"));
  EXPECT_TRUE(logHas("missing.ttf"));
  EXPECT_EQ(reg.familyFor("Sphericals"), "DejaVu Sans");
  EXPECT_NE(reg.descriptionFor("Sphericals").find("Bold"), std::string::npos);
  EXPECT_TRUE(reg.knowsFont("Sphericals"));

  platform::clearLog();
  EXPECT_EQ(reg.familyFor("Nobility Casual"), FontRegistry::kFallbackFamily);
  EXPECT_TRUE(logHas("Nobility Casual"));
  platform::clearLog();
  auto label = LabelTTF::create("TAP", "Nobility Casual", 17.5f);
  EXPECT_GT(label->getContentSize().width, 0);  // still drawn, in the fallback
  EXPECT_FALSE(logHas("Nobility Casual"));      // warned once only
}

}  // namespace
