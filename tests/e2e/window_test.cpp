// The program in a real window on an X display (Xvfb in CI), as a player
// runs it: the same frames as offscreen.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(WindowTest, WindowedRunDrawsTheSameFrameAsOffscreen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (CI starts Xvfb)";
  fs::path dir = fs::temp_directory_path() / ("quimble-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto run = [&](const std::string& driver, const std::string& extra, const std::string& png) {
    std::string cmd = "SDL_VIDEODRIVER=" + driver + " ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true " +
                      std::string(QUIMBLE_BINARY) + " --data-dir " + (dir / ("data-" + driver)).string() +
                      " --seed 7 --frames 20 " + extra + " --screenshot " + (dir / png).string() + " >" +
                      (dir / (driver + ".log")).string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  };
  ASSERT_EQ(run("x11", "", "window.png"), 0);
  ASSERT_EQ(run("offscreen", "--offscreen", "offscreen.png"), 0);
  int w1, h1, n1, w2, h2, n2;
  unsigned char* a = stbi_load((dir / "window.png").c_str(), &w1, &h1, &n1, 4);
  unsigned char* b = stbi_load((dir / "offscreen.png").c_str(), &w2, &h2, &n2, 4);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(w1, 1024);
  EXPECT_EQ(h1, 768);
  ASSERT_EQ(w1, w2);
  ASSERT_EQ(h1, h2);
  // The window's visual may round a channel differently by one step; any
  // larger difference is a different frame.
  long differ = 0;
  for (long i = 0; i < static_cast<long>(w1) * h1 * 4; ++i) differ += std::abs(a[i] - b[i]) > 1;
  EXPECT_EQ(differ, 0);
  stbi_image_free(a);
  stbi_image_free(b);
  fs::remove_all(dir);
}

// The phone's layout is 480 x 320 points: on a desktop screen (Xvfb's is
// 1280 x 1024) its window opens at the largest whole multiple that fits,
// while the frame and its points stay the phone's.
TEST(WindowTest, PhoneWindowOpensAtAWholeMultipleOfItsLayout) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (CI starts Xvfb)";
  fs::path dir = fs::temp_directory_path() / ("quimble-window-phone-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string cmd = "SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true " +
                    std::string(QUIMBLE_BINARY) + " --device iphone --data-dir " + (dir / "data").string() +
                    " --frames 5 --screenshot " + (dir / "phone.png").string() + " >" + (dir / "log.txt").string() +
                    " 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
  std::ifstream in(dir / "log.txt");
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_NE(log.str().find("frame 480x320 pixels, window 960x640"), std::string::npos) << log.str();
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info((dir / "phone.png").c_str(), &w, &h, &n));
  EXPECT_EQ(w, 480);  // screenshots are of the frame, whatever the window's size
  EXPECT_EQ(h, 320);
  fs::remove_all(dir);
}
