// The off-screen drawing under the avatar picture: pictures placed from the
// lower-left corner, text with and without a shadow, the PNG snapshot, and
// what a missing picture or an empty canvas does.
#include <algorithm>

#include "engine/Image.h"
#include "game_fixture.h"
#include "kit/BitmapCanvas.h"
#include "platform/Log.h"

namespace {

// Draws pictures and text on small BitmapCanvas objects and reads the result back pixel by pixel,
// either through pixelAt or from the decoded PNG. Each test makes its own canvases, so no pixels
// or shadow settings carry over from one test to the next. Canvas coordinates count y upward from
// the bottom edge, and the boxes given to anyDrawn follow the same rule.
class AvatarCanvasTest : public GameFixture {};

// The box is half-open: x1 and y1 are left out, so boxes that share an edge, such as rows 5 to 25
// and 25 to 80, do not overlap. Only alpha counts, so black text is found as well. Nothing is
// clipped here; callers keep the box inside the canvas.
bool anyDrawn(const BitmapCanvas& c, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (c.pixelAt(x, y).a > 0) return true;
  return false;
}

TEST_F(AvatarCanvasTest, PicturesLandInTheirRectangleCountedFromTheLowerLeft) {
  int w = 0, h = 0;
  ASSERT_TRUE(BitmapCanvas::imageSize("BgCharacter.png", w, h));
  EXPECT_EQ(w, 188);
  EXPECT_EQ(h, 188);
  BitmapCanvas c(100, 80);
  // The Rect holds an origin and a size, so this one covers columns 10 to 39 and rows 5 to 24.
  ASSERT_TRUE(c.drawImage("BgCharacter.png", engine::Rect{{10, 5}, {30, 20}}));
  EXPECT_TRUE(anyDrawn(c, 10, 5, 40, 25));
  EXPECT_FALSE(anyDrawn(c, 0, 0, 100, 5)) << "nothing below the rectangle";
  EXPECT_FALSE(anyDrawn(c, 0, 25, 100, 80)) << "nothing above it (the picture is not flipped to the top)";
  EXPECT_FALSE(anyDrawn(c, 40, 0, 100, 80));
  c.clear();
  EXPECT_FALSE(anyDrawn(c, 0, 0, 100, 80));
}

TEST_F(AvatarCanvasTest, TheSnapshotIsAPngOfTheSamePixels) {
  BitmapCanvas c(64, 48);
  ASSERT_TRUE(c.drawImage("smallCoins.png", engine::Rect{{0, 0}, {32, 24}}));
  const std::vector<uint8_t> png = c.pngData();
  engine::Image image;
  ASSERT_TRUE(image.initWithData(png.data(), png.size())) << image.error();
  ASSERT_EQ(image.width(), 64);
  ASSERT_EQ(image.height(), 48);
  // The second point lies outside the 32 by 24 picture, so empty pixels are compared too.
  for (auto [x, y] : {std::pair{16, 12}, std::pair{50, 40}, std::pair{3, 20}}) {
    const engine::Color4B p = c.pixelAt(x, y);
    // Image rows run from the top down while pixelAt counts from the bottom, hence 47 - y. For
    // (16, 12) the row is 35 and the byte offset (35 * 64 + 16) * 4 = 9024.
    const uint8_t* q = &image.pixels()[(static_cast<size_t>(47 - y) * 64 + x) * 4];
    EXPECT_EQ(q[3], p.a) << x << "," << y;
    // Premultiplied on both sides; the PNG round trip rounds by a step at most.
    EXPECT_LE(std::abs(int(q[0]) - int(p.r)), 2);
  }
}

TEST_F(AvatarCanvasTest, TextStandsOnItsBaselineAndItsShadowFallsWhereItIsSent) {
  BitmapCanvas plain(120, 60);
  plain.drawText("HH", "Sphericals", 30, {20, 20}, {0, 0, 0, 255});
  EXPECT_TRUE(anyDrawn(plain, 20, 20, 80, 50)) << "glyphs above the baseline";
  EXPECT_FALSE(anyDrawn(plain, 0, 0, 120, 18)) << "H has no descender";
  EXPECT_FALSE(anyDrawn(plain, 0, 0, 18, 60));

  BitmapCanvas shadowed(120, 60);
  shadowed.setShadow({0, -12}, 0, {255, 0, 0, 255});
  shadowed.drawText("HH", "Sphericals", 30, {20, 20}, {0, 0, 0, 255});
  // These rows lie below the baseline at 20, where the plain text left nothing, so a drawn pixel
  // here belongs to the shadow.
  EXPECT_TRUE(anyDrawn(shadowed, 20, 8, 80, 18)) << "the shadow 12 pixels down";
  bool red = false;
  for (int y = 8; y < 18 && !red; ++y)
    for (int x = 20; x < 80 && !red; ++x) red = shadowed.pixelAt(x, y).r > 128;
  EXPECT_TRUE(red);

  BitmapCanvas blurred(120, 60);
  // With no offset, only the blur can carry colour below row 18.
  blurred.setShadow({0, 0}, 4, {0, 0, 255, 255});
  blurred.drawText("HH", "Sphericals", 30, {20, 20}, {0, 0, 0, 255});
  EXPECT_TRUE(anyDrawn(blurred, 0, 0, 120, 18)) << "a soft shadow spreads past the glyphs";
  // One call ends the shadow for later text, the other wipes the pixels already drawn; the last
  // check needs both.
  blurred.clearShadow();
  blurred.clear();
  blurred.drawText("HH", "Sphericals", 30, {20, 20}, {0, 0, 0, 255});
  EXPECT_FALSE(anyDrawn(blurred, 0, 0, 120, 18));
}

TEST_F(AvatarCanvasTest, MissingPicturesAndEmptyCanvasesAreLoggedAndDrawNothing) {
  platform::clearLog();
  BitmapCanvas c(20, 20);
  EXPECT_FALSE(c.drawImage("no-such-picture.png", engine::Rect{{0, 0}, {20, 20}}));
  EXPECT_FALSE(anyDrawn(c, 0, 0, 20, 20));
  // Starting from 7 shows that a failed lookup overwrites the width with 0.
  int w = 7, h = 7;
  EXPECT_FALSE(BitmapCanvas::imageSize("no-such-picture.png", w, h));
  EXPECT_EQ(w, 0);

  BitmapCanvas empty(0, 20);
  EXPECT_FALSE(empty.valid());
  EXPECT_FALSE(empty.drawImage("smallCoins.png", engine::Rect{{0, 0}, {5, 5}}));
  empty.drawText("x", "Sphericals", 10, {0, 0}, {});
  EXPECT_TRUE(empty.pngData().empty());
  const auto lines = platform::logLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("no-such-picture.png") != std::string::npos; }));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("0x20") != std::string::npos; }));
}

}  // namespace
