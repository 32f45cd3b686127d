// quimble --intro: the program shows the intro film, stretched over the
// screen, before the title.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/MoviePlayer.h"
#include "testsupport/PixelFrame.h"
#include "testsupport/ProgramRunner.h"

namespace fs = std::filesystem;

namespace {

class IntroMovieProgramTest : public ::testing::Test {
 protected:
  // Runs the program; its exit status, with its output in `output`.
  int quimble(const std::string& args) {
    const testsupport::ProgramRun r = runner.run(args);
    output = r.output();
    return r.status;
  }

  testsupport::ProgramRunner runner;
  const fs::path dir = runner.folder().path();
  std::string output;
};

TEST_F(IntroMovieProgramTest, TheScreenshotIsAFrameOfTheFilmStretchedOverThePad) {
  const std::string shot = (dir / "intro.png").string();
  ASSERT_EQ(quimble("--intro --offscreen --frames 30 --screenshot " + shot), 0) << output;
  const testsupport::PixelFrame frame = testsupport::PixelFrame::load(shot);
  ASSERT_FALSE(frame.empty()) << output;
  const int w = frame.width(), h = frame.height();
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 768);

  // Not black: the snowy scene is bright.
  EXPECT_GT(frame.meanBrightness(), 100.0);

  // The film's frame that the screenshot matches best, sampled on a grid
  // and mapped onto the film's 480x320 pixels: half a second in, frame 12.
  auto film = platform::MoviePlayer::create(std::string(QUIMBLE_RESOURCES) + "/introvid.m4v");
  ASSERT_TRUE(film->isOpen()) << film->error();
  int best = -1;
  double bestDiff = std::numeric_limits<double>::max();
  do {
    const auto& f = film->frameRGBA();
    double diff = 0;
    int samples = 0;
    for (int y = 8; y < h; y += 16)
      for (int x = 8; x < w; x += 16) {
        int fx = x * film->width() / w, fy = y * film->height() / h;
        const testsupport::Rgb a = frame.atRow(x, y);
        const uint8_t* b = f.data() + (static_cast<size_t>(fy) * film->width() + fx) * 4;
        diff += std::abs(a.r - int(b[0])) + std::abs(a.g - int(b[1])) + std::abs(a.b - int(b[2]));
        ++samples;
      }
    diff /= samples * 3.0;
    if (diff < bestDiff) {
      bestDiff = diff;
      best = film->frameIndex();
    }
  } while (film->decodeNextFrame());
  EXPECT_NEAR(best, 12, 1);
  EXPECT_LT(bestDiff, 6.0);
}

TEST_F(IntroMovieProgramTest, TheOptionIsDocumentedAndRefusedWithPlay) {
  ASSERT_EQ(quimble("--help"), 0);
  EXPECT_NE(output.find("--intro"), std::string::npos) << output;
  EXPECT_EQ(quimble("--intro --play 1 1"), 2);
  EXPECT_NE(output.find("--intro and --play"), std::string::npos) << output;
}

}  // namespace
