// The game's own font files, as the build puts them in the resource folder.
#include <gtest/gtest.h>

#include "engine/FontRegistry.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "graphics_test_support.h"

using namespace engine;
using testsupport::logged;

namespace {

// Font registrations live in a shared registry, so it is emptied on both sides of each test and
// nothing registered here leaks into another. The folder override comes after the base SetUp,
// which gives it the last word on where resources are found.
class ResourceFontsTest : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    platform::setResourceDirectoryOverride(QUIMBLE_RESOURCES);
    FontRegistry::shared().resetForTest();
  }
  void TearDown() override {
    FontRegistry::shared().resetForTest();
    GraphicsTest::TearDown();
  }
};

TEST_F(ResourceFontsTest, EveryMappedNameResolvesWithoutFallback) {
  FontRegistry::shared().registerResourceFonts();
  for (const char* name : {"Sphericals", "Arial Rounded MT Bold", "Nobility Casual", "Arial"}) {
    SCOPED_TRACE(name);
    // Emptied for each name, so that a fallback logged for one font cannot fail the next.
    platform::clearLog();
    auto label = LabelTTF::create("SCORE:0", name, 17.5f);
    EXPECT_GT(label->getContentSize().width, 0);
    EXPECT_FALSE(logged("unknown font"));
  }
}

TEST_F(ResourceFontsTest, ShadowFontsLayOutTheirText) {
  for (const char* fnt : {"shadowFont.fnt", "shadowFont-2x.fnt"}) {
    SCOPED_TRACE(fnt);
    auto label = LabelBMFont::create("Now", fnt);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->glyphQuads().size(), 3u);
    EXPECT_GT(label->getContentSize().width, 0);
    // A page picture that fails to load comes back as a placeholder, not as null, so a null check
    // would miss it.
    EXPECT_FALSE(TextureCache::sharedTextureCache().isPlaceholder(
        TextureCache::sharedTextureCache().addImage(label->configuration().pages.at(0))));
  }
}

}  // namespace
