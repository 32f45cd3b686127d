// quimble --intro: the program shows the intro film, stretched over the
// screen, before the title.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/MoviePlayer.h"

namespace fs = std::filesystem;

namespace {

class IntroMovieProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("quimble-intro-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program; its exit status, with its output in `output`.
  int quimble(const std::string& args) {
    std::string log = (dir / "log.txt").string();
    std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true " +
                      std::string(QUIMBLE_BINARY) + " --data-dir " + (dir / "data").string() + " " + args + " >" +
                      log + " 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    output = ss.str();
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  fs::path dir;
  std::string output;
};

TEST_F(IntroMovieProgramTest, TheScreenshotIsAFrameOfTheFilmStretchedOverThePad) {
  const std::string shot = (dir / "intro.png").string();
  ASSERT_EQ(quimble("--intro --offscreen --frames 30 --screenshot " + shot), 0) << output;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr) << output;
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 768);

  // Not black: the snowy scene is bright.
  double sum = 0;
  for (int i = 0; i < w * h; ++i) sum += (px[i * 4] + px[i * 4 + 1] + px[i * 4 + 2]) / 3.0;
  EXPECT_GT(sum / (w * h), 100.0);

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
        const unsigned char* a = px + (static_cast<size_t>(y) * w + x) * 4;
        const uint8_t* b = f.data() + (static_cast<size_t>(fy) * film->width() + fx) * 4;
        for (int c = 0; c < 3; ++c) diff += std::abs(int(a[c]) - int(b[c]));
        ++samples;
      }
    diff /= samples * 3.0;
    if (diff < bestDiff) {
      bestDiff = diff;
      best = film->frameIndex();
    }
  } while (film->decodeNextFrame());
  stbi_image_free(px);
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
