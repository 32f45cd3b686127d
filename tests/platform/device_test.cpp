// The window's opening size: the largest whole multiple of the layout that
// fits the screen's usable area, never less than the layout itself.
#include <gtest/gtest.h>

#include "platform/Device.h"

namespace {

TEST(DeviceTest, WindowOpensAtTheLargestWholeMultipleThatFits) {
  struct Case {
    int layoutW, layoutH, availW, availH, multiple;
  };
  const Case cases[] = {
      {480, 320, 1920 - 16, 1080 - 64, 3},  // a full-HD desktop: 1440 x 960
      {480, 320, 1280 - 16, 1024 - 64, 2},  // the width decides
      {480, 320, 2560 - 16, 1080 - 64, 3},  // the height decides
      {480, 320, 1440, 960, 3},             // an exact fit counts
      {480, 320, 1439, 960, 2},
      {1024, 768, 1920 - 16, 1080 - 64, 1},
      {1024, 768, 3840 - 16, 2160 - 64, 2},
      {480, 320, 400, 300, 1},  // a screen smaller than the layout still gets the layout
      {0, 320, 1920, 1080, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.layoutW) + "x" + std::to_string(c.layoutH) + " in " + std::to_string(c.availW) + "x" +
                 std::to_string(c.availH));
    EXPECT_EQ(platform::wholeMultipleToFit(c.layoutW, c.layoutH, c.availW, c.availH), c.multiple);
  }
}

}  // namespace
