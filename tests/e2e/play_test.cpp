// A level played by the whole program from the command line: the same seed
// and script give the same run, and the report shows where it stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "testsupport/ProgramRunner.h"

namespace fs = std::filesystem;

namespace {

class PlayProgramTest : public ::testing::Test {
 protected:
  // One run in a data folder of its own; answers the report's "play" part.
  nlohmann::json run(const std::string& name, const std::string& args) {
    runner.setDataFolder(name + "/data");
    const std::string report = runner.file(name + "/r.json");
    const testsupport::ProgramRun r = runner.run(args + " --report " + report);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.output();
    auto j = nlohmann::json::parse(runner.read(name + "/r.json"), nullptr, false);
    if (j.is_discarded() || !j.contains("play")) return {};
    EXPECT_EQ(j.value("scene", ""), "GameLayer");
    return j["play"];
  }

  testsupport::ProgramRunner runner;
  const fs::path dir = runner.folder().path();
};

TEST_F(PlayProgramTest, SameSeedAndScriptGiveTheSameRun) {
  // Wake the quimble, then a few long dives and releases.
  std::ofstream(dir / "script.txt") << "wait 10\ntap 500 400\nwait 40\n"
                                       "down 500 400\nwait 50\nup\nwait 60\n"
                                       "down 500 400\nwait 45\nup\nwait 70\n"
                                       "down 500 400\nwait 55\nup\nwait 40\n";
  const std::string args = "--play 1 1 --offscreen --frames 700 --seed 42 --script " + (dir / "script.txt").string();
  const auto a = run("a", args);
  const auto b = run("b", args);
  ASSERT_FALSE(a.is_null());
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.value("world", 0), 1);
  EXPECT_EQ(a.value("level", 0), 1);
  EXPECT_EQ(a.value("state", ""), "playing");
  EXPECT_GT(a.value("heroX", 0.0), 2000.0);
  EXPECT_GT(a.value("score", 0), 2000);
  EXPECT_GT(a.value("chaserDistance", 0.0), 0.0);
}

TEST_F(PlayProgramTest, WithoutATouchTheRunWaits) {
  // A fresh data folder has world 1 stored; the run shows world 2's sky all the same.
  const auto p = run("idle", "--play 2 5 --offscreen --frames 120 --seed 1");
  ASSERT_FALSE(p.is_null());
  EXPECT_EQ(p.value("world", 0), 2);
  EXPECT_EQ(p.value("level", 0), 5);
  EXPECT_EQ(p.value("sky", ""), "sky_desert");
  EXPECT_EQ(p.value("state", ""), "waiting");
  EXPECT_EQ(p.value("score", -1), 0);
}

}  // namespace
