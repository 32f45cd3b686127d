// A returning player's road, played by the program from scripted touches:
// title, world and level selection, a lost run, and back to level selection
// through the game-over overlay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "kit/AppSettings.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "testsupport/ProgramRunner.h"

namespace fs = std::filesystem;

TEST(RoadTest, TitleWorldLevelPlayAndBackThroughTheGameOverOverlay) {
  testsupport::ProgramRunner runner;
  const fs::path dir = runner.folder().path();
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
            "tap 512 378\nwait 40\n"   // title: play
            "tap 512 58\nwait 50\n"    // world 1: play
            "tap 715 380\nwait 60\n"   // level 9 (second row, fourth tile)
            "tap 512 300\nwait 30\n";  // wake the quimble
  // A poor player: never dives, so the quimble never builds speed.
  script << "wait 2100\n";
  script << "screenshot " << (dir / "over.png").string() << "\n"
         << "tap 282 181\nwait 60\n";  // game over: level menu
  std::ofstream(dir / "road.txt") << script.str();

  // What a failed run leaves stays to be looked at.
  runner.folder().keep();
  const testsupport::ProgramRun r = runner.run("--offscreen --seed 5 --frames 2600 --script " +
                                               (dir / "road.txt").string() + " --report " + (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output();
  auto report = nlohmann::json::parse(runner.read("r.json"), nullptr, false);
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["scene"], "LevelLayer") << report.dump();
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}
