/*
 * Checks the shape a progress timer builds for a given percentage and type, and the action that
 * animates the percentage. The fixture loads a 40 by 10 picture, so expected rectangles are plain
 * fractions of that size. Tests read the generated vertices and texture coordinates directly
 * instead of drawing them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ActionProgressTimer.h"
#include "engine/ProgressTimer.h"
#include "graphics_test_support.h"

using namespace engine;
using graphics_test::writeSolidPNG;

namespace {

class ProgressTimerTest : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    writeSolidPNG(folder.file("life_bar1.png"), 40, 10, 255, 0, 0);
    timer = ProgressTimer::create("life_bar1.png");
  }
  // Extent of the drawn shape in node space.
  Rect extent() const {
    const auto& p = timer->vertexPositions();
    // The starting bounds are inverted so that the first vertex replaces them. An empty shape
    // would leave them inverted, so call this only when something is drawn.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = 0; i + 1 < p.size(); i += 2) {
      x0 = std::min(x0, p[i]), x1 = std::max(x1, p[i]);
      y0 = std::min(y0, p[i + 1]), y1 = std::max(y1, p[i + 1]);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  std::shared_ptr<ProgressTimer> timer;
};

TEST_F(ProgressTimerTest, PercentageIsClampedToZeroToHundred) {
  // NaN needs its own row because it compares false with both limits and can slip through an
  // ordinary clamp.
  struct Case {
    float in, out;
  } cases[] = {{42, 42}, {-5, 0}, {150, 100}, {100, 100}, {0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (auto c : cases) {
    timer->setPercentage(c.in);
    EXPECT_EQ(timer->getPercentage(), c.out) << c.in;
  }
}

TEST_F(ProgressTimerTest, BarsFillFromTheirSide) {
  EXPECT_EQ(timer->getContentSize(), Size(40, 10));
  struct Case {
    ProgressTimerType type;
    Rect shown;
  } cases[] = {
      {ProgressTimerType::HorizontalBarLR, Rect(0, 0, 10, 10)},
      {ProgressTimerType::HorizontalBarRL, Rect(30, 0, 10, 10)},
      {ProgressTimerType::VerticalBarBT, Rect(0, 0, 40, 2.5f)},
      {ProgressTimerType::VerticalBarTB, Rect(0, 7.5f, 40, 2.5f)},
  };
  // Set once, before the types change, so each setType must rebuild the shape for the current
  // percentage. A quarter is 10 of 40 across or 2.5 of 10 up.
  timer->setPercentage(25);
  for (const auto& c : cases) {
    timer->setType(c.type);
    EXPECT_EQ(extent(), c.shown) << static_cast<int>(c.type);
  }
  // The picture's texture follows the shape: a quarter of it from the left.
  timer->setType(ProgressTimerType::HorizontalBarLR);
  float maxS = 0;
  for (size_t i = 0; i < timer->vertexTexCoords().size(); i += 2) maxS = std::max(maxS, timer->vertexTexCoords()[i]);
  EXPECT_FLOAT_EQ(maxS, 0.25f);
  timer->setPercentage(0);
  EXPECT_TRUE(timer->vertexPositions().empty());
}

TEST_F(ProgressTimerTest, RadialSweepsFromTwelveOClock) {
  // Reads the final x, y pair, where the sweep ends; the shape must not be empty.
  auto last = [&] {
    const auto& p = timer->vertexPositions();
    return Vec2(p[p.size() - 2], p[p.size() - 1]);
  };
  timer->setPercentage(25);
  timer->setType(ProgressTimerType::RadialCW);
  EXPECT_EQ(Vec2(timer->vertexPositions()[2], timer->vertexPositions()[3]), Vec2(20, 10));  // top middle
  EXPECT_NEAR(last().x, 40, 1e-3);  // a quarter turn clockwise: the right edge's middle
  EXPECT_NEAR(last().y, 5, 1e-3);
  timer->setType(ProgressTimerType::RadialCCW);
  EXPECT_NEAR(last().x, 0, 1e-3);
  EXPECT_NEAR(last().y, 5, 1e-3);
  timer->setPercentage(100);
  EXPECT_EQ(extent(), Rect(0, 0, 40, 10));
}

TEST_F(ProgressTimerTest, ProgressToFillsOverItsDuration) {
  auto action = ProgressTo::create(1.0f, 100);
  action->startWithTarget(timer.get());
  // Thirty steps make half a second, so 50 percent. The first step must count in full: treating it
  // as time zero would leave 29/60, about 48.3.
  for (int i = 0; i < 30; ++i) action->step(1.0f / 60);
  EXPECT_NEAR(timer->getPercentage(), 50, 0.01);
  // Sixty rounded float steps need not add up to exactly 1, yet the action must finish and land on
  // 100.
  for (int i = 0; i < 30; ++i) action->step(1.0f / 60);
  EXPECT_TRUE(action->isDone());
  EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
}

}  // namespace
