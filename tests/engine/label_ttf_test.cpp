/*
 * Covers text labels and the registry that turns game font names into installed families. The
 * first fixture resets the shared registry around each test, so names and warnings do not leak
 * into the next one. The second adds a render device that records texture updates, which lets its
 * tests tell a label that redraws into its texture from one that makes a new texture. Text sizes
 * depend on the installed fonts, so most checks compare labels with each other or allow a margin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/FontRegistry.h"
#include "engine/LabelTTF.h"
#include "engine/NullRenderDevice.h"
#include "graphics_test_support.h"

using namespace engine;
using testsupport::logged;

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
  // Holding this pointer keeps the old texture from being reused for the next text, and keeps its
  // address taken, so the inequality below means a truly different texture.
  auto first = label->getTexture();
  label->setString("SCORE:1000000");
  EXPECT_GT(label->getContentSize().width, one.width);
  EXPECT_NE(label->getTexture(), first);  // drawn again
  EXPECT_EQ(label->getString(), "SCORE:1000000");
  // A text texture on its own is as big as the label that shows it.
  EXPECT_EQ(Texture2D::createWithString("SCORE:1000000", "DejaVu Sans", 20)->getContentSize(), label->getContentSize());

  label->setString("");
  EXPECT_EQ(label->getContentSize().width, 0);
  // Empty text has no width but keeps the height of one line.
  EXPECT_FLOAT_EQ(label->getContentSize().height, one.height);

  // With dimensions given, the label takes exactly that box, whatever room the wrapped text needs.
  auto boxed = LabelTTF::create("a long text that wraps", Size(60, 80), TextAlignment::Left, "DejaVu Sans", 12);
  EXPECT_EQ(boxed->getContentSize(), Size(60, 80));

  // On the retina phone the label is drawn at twice the pixels, same points.
  Director::sharedDirector().setContentScaleFactor(2);
  auto retina = LabelTTF::create("SCORE:0", "DejaVu Sans", 20);
  // The font size of 20 points becomes 40 pixels at scale 2. Widths get a margin because glyphs do
  // not scale to exactly double.
  EXPECT_FLOAT_EQ(retina->getFontSizeInPixels(), 40);
  EXPECT_NEAR(retina->getContentSize().width, one.width, 3);
  EXPECT_NEAR(retina->getTexture()->getPixelsWide(), 2 * one.width, 6);
}

TEST_F(LabelTTFTest, FontMapNamesTheGameFontsAndUnknownOnesFallBackOnce) {
  const std::string system = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  if (!std::filesystem::exists(system)) GTEST_SKIP() << "needs fonts-dejavu-core";
  // The bold file is copied under the game's own file name, so a correct answer can only come from
  // reading the font inside it: the family is DejaVu Sans and the description says Bold.
  std::filesystem::copy_file(system, folder.file("Sphericals.ttf"));
  folder.write("fontmap.txt", "# game font names\nSphericals = Sphericals.ttf\nbroken line\nGhost=missing.ttf\n");
  auto& reg = FontRegistry::shared();
  reg.registerResourceFonts(folder.path());
  EXPECT_TRUE(logged("line 3"));
  EXPECT_TRUE(logged("missing.ttf"));
  EXPECT_EQ(reg.familyFor("Sphericals"), "DejaVu Sans");
  EXPECT_NE(reg.descriptionFor("Sphericals").find("Bold"), std::string::npos);
  EXPECT_TRUE(reg.knowsFont("Sphericals"));

  platform::clearLog();
  EXPECT_EQ(reg.familyFor("Nobility Casual"), FontRegistry::kFallbackFamily);
  EXPECT_TRUE(logged("Nobility Casual"));
  // Clearing the log here separates the registry's first warning from anything the label would add
  // for the same name.
  platform::clearLog();
  auto label = LabelTTF::create("TAP", "Nobility Casual", 17.5f);
  EXPECT_GT(label->getContentSize().width, 0);  // still drawn, in the fallback
  EXPECT_FALSE(logged("Nobility Casual"));      // warned once only
}

// Start-up registers on a worker; what is asked at once already sees the
// map, and a label laid out meanwhile uses the game's font.
TEST_F(LabelTTFTest, LookupsWaitForABackgroundRegistration) {
  const std::string system = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  if (!std::filesystem::exists(system)) GTEST_SKIP() << "needs fonts-dejavu-core";
  for (const char* name : {"A.ttf", "B.ttf", "C.ttf", "Sphericals.ttf"})
    std::filesystem::copy_file(system, folder.file(name));
  folder.write("fontmap.txt", "Sphericals = Sphericals.ttf\n");
  auto& reg = FontRegistry::shared();
  // Read before registration starts, so that the comparison below shows the generation moved on
  // when the fonts came in.
  const unsigned before = reg.generation();
  reg.registerResourceFontsInBackground(folder.path());
  // Asked straight after the worker was started, with no wait in the test. The lookup itself has
  // to hold until the map is registered, or it would answer with the fallback and log an unknown
  // font.
  EXPECT_NE(reg.descriptionFor("Sphericals").find("Bold"), std::string::npos);
  EXPECT_FALSE(logged("unknown font"));
  EXPECT_NE(reg.generation(), before);
  auto label = LabelTTF::create("TAP", "Sphericals", 17.5f);
  EXPECT_GT(label->getContentSize().width, 0);
}

}  // namespace

namespace {

// Counts texture uploads of the label's own texture.
struct UploadCounter : NullRenderDevice {
  // Only updates of existing textures are counted here; creating a texture goes through another
  // call and leaves these numbers alone.
  void updateTexture(TextureHandle tex, int, int, int w, int h, PixelFormat, const void*) override {
    ++updates;
    updated.push_back(tex);
    lastW = w;
    lastH = h;
  }
  int updates = 0, lastW = 0, lastH = 0;
  std::vector<TextureHandle> updated;
};

class LabelReuseTest : public LabelTTFTest {
 protected:
  void SetUp() override {
    LabelTTFTest::SetUp();
    // The fixture keeps its own pointer to the device, so that tests can read the counters while
    // the engine draws through it.
    device = std::make_shared<UploadCounter>();
    setRenderDevice(device);
  }
  void TearDown() override {
    // A plain null device goes back in before the base clean-up, so later tests do not upload into
    // this counter.
    setRenderDevice(std::make_shared<NullRenderDevice>());
    LabelTTFTest::TearDown();
  }
  std::shared_ptr<UploadCounter> device;
};

TEST_F(LabelReuseTest, AnUnchangedTextIsNotLaidOutAgain) {
  auto label = LabelTTF::create("SCORE:120", "DejaVu Sans", 20);
  const auto texture = label->getTexture();
  const uint64_t layouts = label->layoutCount();
  for (int i = 0; i < 5; ++i) label->setString("SCORE:120");
  // Five repeats with equal text must stop before layout, which the unchanged count proves; an
  // unchanged texture alone could also come from drawing into it again.
  EXPECT_EQ(label->layoutCount(), layouts);
  EXPECT_EQ(label->getTexture(), texture);
  EXPECT_EQ(device->updates, 0);
}

TEST_F(LabelReuseTest, AChangedTextReusesTheTextureWhenItFits) {
  auto label = LabelTTF::create("SCORE:1000", "DejaVu Sans", 20);
  const Size wide = label->getContentSize();
  // Held by the label alone (a shared pointer here would keep it from reuse).
  const Texture2D* first = label->getTexture().get();

  // Narrower: drawn into the same texture, shown at its own size.
  label->setString("SCORE:1");
  EXPECT_EQ(label->getTexture().get(), first);
  EXPECT_EQ(device->updates, 1);
  EXPECT_EQ(device->lastW, first->getPixelsWide()) << "the whole texture, margins cleared";
  EXPECT_LT(label->getContentSize().width, wide.width);
  EXPECT_EQ(label->getContentSize(), Texture2D::createWithString("SCORE:1", "DejaVu Sans", 20)->getContentSize());
  // The right edge of the quad stops where the text does. A label 70 wide in a texture 100 wide
  // would end at 0.7, so the cleared margin is never shown.
  EXPECT_FLOAT_EQ(label->quad().texCoords[2], label->getContentSize().width / first->getPixelsWide());

  // Wider than the texture: a new one, with room for the next digits.
  label->setString("SCORE:1000000");
  const Texture2D* grown = label->getTexture().get();
  EXPECT_NE(grown, first);
  EXPECT_GT(grown->getPixelsWide(), label->getContentSize().width);
  // The count is taken after the texture has grown, so the next check sees only the upload for the
  // last text. That text has as many digits and fits the spare room.
  const int updates = device->updates;
  label->setString("SCORE:1000001");
  EXPECT_EQ(label->getTexture().get(), grown);
  EXPECT_EQ(device->updates, updates + 1);
  EXPECT_EQ(label->getString(), "SCORE:1000001");
}

TEST_F(LabelReuseTest, ATextureSomeoneElseHoldsIsLeftAsItIs) {
  auto label = LabelTTF::create("SCORE:1000", "DejaVu Sans", 20);
  // This second owner is what rules out reuse: the shorter text would fit, but drawing it here
  // would change a picture someone else is showing.
  const TexturePtr kept = label->getTexture();
  const Size keptSize = kept->getContentSize();
  label->setString("SCORE:7");
  EXPECT_NE(label->getTexture(), kept);
  EXPECT_EQ(kept->getContentSize(), keptSize);
  // The texture's handle never appears among the updates, so its pixels were left alone as well as
  // its size.
  EXPECT_EQ(std::count(device->updated.begin(), device->updated.end(), kept->getName()), 0);
}

}  // namespace
