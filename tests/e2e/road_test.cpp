// A returning player's road, played by the program from scripted touches:
// title, world and level selection, a lost run, and back to level selection
// through the game-over overlay.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "kit/AppSettings.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

namespace fs = std::filesystem;

TEST(RoadTest, TitleWorldLevelPlayAndBackThroughTheGameOverOverlay) {
  fs::path dir = fs::temp_directory_path() / ("quimble-road-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  {
    // The player has opened nine levels of the first world and played before.
    platform::setDataDirectory((dir / "data").string());
    platform::UserDefaults::resetStandard((dir / "data" / "userdefaults.sqlite").string());
    AppSettings::setLevelForStage(1, 9);
    AppSettings::setEnterGame();
    AppSettings::setStateNewState(true);  // the store invitation was accepted once
    platform::UserDefaults::resetStandard((dir / "data" / "unused.sqlite").string());
  }
  // iPad points. No advertisement stands in the way: every tap reaches the screen.
  std::ostringstream script;
  script << "wait 5\n"
            "tap 512 378\nwait 40\n"  // title: play
            "tap 512 58\nwait 50\n"   // world 1: play
            "tap 715 380\nwait 60\n"  // level 9 (second row, fourth tile)
            "tap 512 300\nwait 30\n";  // wake the quimble
  // A poor player: never dives, so the quimble never builds speed.
  script << "wait 2100\n";
  script << "screenshot " << (dir / "over.png").string() << "\n"
         << "tap 282 181\nwait 60\n";  // game over: level menu
  std::ofstream(dir / "road.txt") << script.str();

  std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true " +
                    std::string(QUIMBLE_BINARY) + " --offscreen --seed 5 --data-dir " + (dir / "data").string() +
                    " --frames 2600 --script " + (dir / "road.txt").string() + " --report " +
                    (dir / "r.json").string() + " >" + (dir / "log.txt").string() + " 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
  std::ifstream in(dir / "r.json");
  auto report = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["scene"], "LevelLayer") << report.dump();
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}
