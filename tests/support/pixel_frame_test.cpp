// The pixel frame: engine points count from the bottom while rows count
// from the top, a look outside the frame is an error, and boxes and
// differences count what they say.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "testsupport/PixelFrame.h"
#include "testsupport/TempFolder.h"

using testsupport::PixelFrame;
using testsupport::Rgb;

namespace {

// 3 x 2, top row first: red green blue over black white grey (alpha 7).
std::vector<uint8_t> sixPixels() {
  return {255, 0, 0, 7, 0, 255, 0, 7, 0, 0, 255, 7, 0, 0, 0, 7, 255, 255, 255, 7, 128, 128, 128, 7};
}

TEST(PixelFrameTest, PointsCountFromTheBottomRowsFromTheTop) {
  const PixelFrame f(3, 2, sixPixels());
  struct Case {
    int x, y;
    Rgb point, row;
  };
  const Case cases[] = {
      {0, 0, {0, 0, 0}, {255, 0, 0}},
      {1, 1, {0, 255, 0}, {255, 255, 255}},
      {2, 0, {128, 128, 128}, {0, 0, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(f.at(c.x, c.y), c.point);
    EXPECT_EQ(f.atRow(c.x, c.y), c.row);
  }
  EXPECT_EQ(f.alphaAt(2, 1), 7);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{3, 0}, {0, 2}, {-1, 0}, {0, -1}})
    EXPECT_THROW(f.at(x, y), std::out_of_range);
  EXPECT_THROW(PixelFrame(3, 3, sixPixels()), std::invalid_argument);
}

TEST(PixelFrameTest, BoxBrightnessAndDifferences) {
  const PixelFrame f(3, 2, sixPixels());
  const auto lit = f.boxOf([](Rgb p) { return p.r + p.g + p.b >= 255; });
  EXPECT_EQ(lit.count, 5);  // all but black
  EXPECT_EQ(lit.minX, 0);
  EXPECT_EQ(lit.maxX, 2);
  const auto top = f.boxOf([](Rgb p) { return p.g == 255 && p.r == 0; });
  EXPECT_EQ(top.count, 1);
  EXPECT_EQ(top.minY, 1);  // the top row is y = 1
  EXPECT_EQ(top.maxY, 1);
  EXPECT_EQ(f.boxOf([](Rgb) { return false; }).count, 0);
  EXPECT_NEAR(f.meanBrightness(), (85 + 85 + 85 + 0 + 255 + 128) / 6.0, 1e-9);

  auto px = sixPixels();
  px[0] = 254;  // one step
  px[5] = 250;  // five steps
  const PixelFrame g(3, 2, px);
  EXPECT_EQ(f.differingChannels(f), 0);
  EXPECT_EQ(f.differingChannels(g), 2);
  EXPECT_EQ(f.differingChannels(g, 1), 1);
  EXPECT_EQ(f.differingChannels(g, 5), 0);
  EXPECT_EQ(f.differingChannels(PixelFrame(1, 1, {0, 0, 0, 0})), -1);
}

TEST(PixelFrameTest, LoadsAPictureFileAndNothingFromAnythingElse) {
  testsupport::TempFolder dir;
  const auto px = sixPixels();
  ASSERT_TRUE(stbi_write_png(dir.file("six.png").c_str(), 3, 2, 4, px.data(), 3 * 4));
  const PixelFrame f = PixelFrame::load(dir.file("six.png"));
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f.width(), 3);
  EXPECT_EQ(f.height(), 2);
  EXPECT_EQ(f.rgba(), px);
  dir.write("broken.png", "\x89PNG not really");
  EXPECT_TRUE(PixelFrame::load(dir.file("broken.png")).empty());
  EXPECT_TRUE(PixelFrame::load(dir.file("missing.png")).empty());
}

// What a GL view answers, without a GL context.
struct FakeView {
  bool ok = true;
  bool readFramePixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!ok) return false;
    rgba = sixPixels();
    w = 3;
    h = 2;
    return true;
  }
};

TEST(PixelFrameTest, ReadsWhatAViewDrewOrNothing) {
  FakeView view;
  EXPECT_EQ(PixelFrame::read(view).at(1, 1), (Rgb{0, 255, 0}));
  view.ok = false;
  EXPECT_TRUE(PixelFrame::read(view).empty());
}

}  // namespace
