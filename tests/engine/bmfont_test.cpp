/*
 * Checks the text bitmap-font parser and the label that lays out glyph quads from it. The fixture
 * writes a three-glyph font and its 64x32 page picture into the temporary resource folder, so
 * labels load them by name, while the parser also gets the same text straight from memory.
 * Expected positions are sums over the numbers in that text, so a change to a glyph line, the line
 * height or the kerning means redoing them.
 */
#include <gtest/gtest.h>

#include "engine/LabelBMFont.h"
#include "graphics_test_support.h"

using namespace engine;
using graphics_test::GraphicsTest;
using graphics_test::writeSolidPNG;
using testsupport::logged;

namespace {

// Codes 65, 86 and 32 are A, V and space. V's columns start at x=10 on the page, right after A's
// ten.
const char* kFont = R"(info face="Shadow Font" size=20 bold=0 italic=0
common lineHeight=24 base=18 scaleW=64 scaleH=32 pages=1 packed=0
page id=0 file="shadow.png"
chars count=3
char id=65   x=0     y=0     width=10    height=12    xoffset=1     yoffset=4    xadvance=11    page=0  chnl=0
char id=86   x=10    y=0     width=10    height=12    xoffset=0     yoffset=4    xadvance=10    page=0  chnl=0
char id=32   x=0     y=0     width=0     height=0     xoffset=0     yoffset=0    xadvance=5     page=0  chnl=0
kernings count=1
kerning first=65 second=86 amount=-2
)";

class BMFontTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    folder.write("shadow.fnt", kFont);
    writeSolidPNG(folder.file("shadow.png"), 64, 32, 255, 255, 255);
  }
};

TEST_F(BMFontTest, ParsesTheTextFormat) {
  BMFontConfiguration c;
  std::string error;
  ASSERT_TRUE(BMFontConfiguration::parse(kFont, c, error)) << error;
  EXPECT_EQ(c.face, "Shadow Font");
  EXPECT_EQ(c.lineHeight, 24);
  EXPECT_EQ(c.pages.at(0), "shadow.png");
  ASSERT_EQ(c.glyphs.size(), 3u);
  const auto& a = c.glyphs.at('A');
  EXPECT_EQ(a.width, 10);
  EXPECT_EQ(a.xOffset, 1);
  EXPECT_EQ(a.yOffset, 4);
  EXPECT_EQ(a.xAdvance, 11);
  EXPECT_EQ(c.kernings.at({'A', 'V'}), -2);
}

TEST_F(BMFontTest, MalformedFilesAreRefused) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no common", "info face=x\npage id=0 file=\"a.png\"\n"},
      {"no page", "common lineHeight=10\n"},
      {"bad char", "common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=65 x=zz\n"},
      {"missing page", "common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 page=3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BMFontConfiguration out;
    std::string error;
    // Refusal means both a false return and a non-empty reason. In the last case the glyph line
    // itself is well formed, but it asks for page 3 when only page 0 is declared.
    EXPECT_FALSE(BMFontConfiguration::parse(c.text, out, error));
    EXPECT_FALSE(error.empty());
  }
  folder.write("broken.fnt", "hello");
  platform::clearLog();
  EXPECT_EQ(LabelBMFont::create("x", "broken.fnt"), nullptr);
  EXPECT_TRUE(logged("broken.fnt"));
  EXPECT_EQ(LabelBMFont::create("x", "nofont.fnt"), nullptr);
  EXPECT_TRUE(logged("nofont.fnt"));
}

TEST_F(BMFontTest, LaysOutWithKerningLinesAndUnknownCharacters) {
  auto label = LabelBMFont::create("AV", "shadow.fnt");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
  const auto& q = label->glyphQuads();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].rect, Rect(1, 24 - 4 - 12, 10, 12));  // y counted up from the bottom of the line
  // V starts at A's advance of 11 less the kerning of 2, so at 9; its own advance of 10 then ends
  // the line at 19, the content width below.
  EXPECT_FLOAT_EQ(q[1].rect.origin.x, 11 - 2);         // kerned
  EXPECT_FLOAT_EQ(q[1].texRect.origin.x, 10 / 64.f);
  EXPECT_EQ(label->getContentSize(), Size(19, 24));

  // The '?' adds neither a quad nor an advance, so the width stays 11; two lines of 24 give 48.
  label->setString("A\nA?");  // '?' is not in the font
  ASSERT_EQ(label->glyphQuads().size(), 2u);
  EXPECT_EQ(label->getContentSize(), Size(11, 48));
  EXPECT_FLOAT_EQ(label->glyphQuads()[0].rect.origin.y, 48 - 4 - 12);  // first line on top
  EXPECT_FLOAT_EQ(label->glyphQuads()[1].rect.origin.y, 24 - 4 - 12);

  // A double-size font on the retina phone keeps its point size.
  Director::sharedDirector().setContentScaleFactor(2);
  label->setString("A");
  // 11 by 24 font pixels over a scale of 2.
  EXPECT_EQ(label->getContentSize(), Size(5.5f, 12));
}

}  // namespace
