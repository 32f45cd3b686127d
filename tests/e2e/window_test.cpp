// The program in a real window on an X display (Xvfb in CI), as a player
// runs it: the same frames as offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testsupport/PixelFrame.h"
#include "testsupport/ProgramRunner.h"

using testsupport::PixelFrame;

TEST(WindowTest, WindowedRunDrawsTheSameFrameAsOffscreen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (CI starts Xvfb)";
  testsupport::ProgramRunner runner;
  auto run = [&](const std::string& driver, const std::string& extra, const std::string& png) {
    runner.setEnv("SDL_VIDEODRIVER", driver);
    runner.setDataFolder("data-" + driver);
    const testsupport::ProgramRun r = runner.run("--seed 7 --frames 20 " + extra + " --screenshot " + runner.file(png));
    EXPECT_EQ(r.status, 0) << r.output();
    return r.status;
  };
  ASSERT_EQ(run("x11", "", "window.png"), 0);
  ASSERT_EQ(run("offscreen", "--offscreen", "offscreen.png"), 0);
  const PixelFrame a = PixelFrame::load(runner.file("window.png"));
  const PixelFrame b = PixelFrame::load(runner.file("offscreen.png"));
  ASSERT_TRUE(!a.empty() && !b.empty());
  EXPECT_EQ(a.width(), 1024);
  EXPECT_EQ(a.height(), 768);
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  // The window's visual may round a channel differently by one step; any
  // larger difference is a different frame.
  EXPECT_EQ(a.differingChannels(b, 1), 0);
}

// The phone's layout is 480 x 320 points: on a desktop screen (Xvfb's is
// 1280 x 1024) its window opens at the largest whole multiple that fits,
// while the frame and its points stay the phone's.
TEST(WindowTest, PhoneWindowOpensAtAWholeMultipleOfItsLayout) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (CI starts Xvfb)";
  testsupport::ProgramRunner runner;
  runner.setEnv("SDL_VIDEODRIVER", "x11");
  const testsupport::ProgramRun r = runner.run("--device iphone --frames 5 --screenshot " + runner.file("phone.png"));
  ASSERT_EQ(r.status, 0) << r.output();
  EXPECT_NE(r.output().find("frame 480x320 pixels, window 960x640"), std::string::npos) << r.output();
  const PixelFrame shot = PixelFrame::load(runner.file("phone.png"));
  ASSERT_FALSE(shot.empty());
  EXPECT_EQ(shot.width(), 480);  // screenshots are of the frame, whatever the window's size
  EXPECT_EQ(shot.height(), 320);
}
