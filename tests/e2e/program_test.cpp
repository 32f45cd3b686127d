// The whole program, run as a player or CI would run it: offscreen frames,
// scripted touches, the report and what it leaves in the data folder.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/BuildConfig.h"

namespace fs = std::filesystem;

namespace {
struct ProgramRun {
  int status = -1;
  std::string output;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("quimble-e2e-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  ProgramRun quimble(const std::string& args) {
    std::string log = (dir / "log.txt").string();
    std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true " +
                      std::string(QUIMBLE_BINARY) + " --data-dir " + (dir / "data").string() + " " + args + " >" +
                      log + " 2>&1";
    ProgramRun r;
    int rc = std::system(cmd.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    r.output = ss.str();
    return r;
  }

  nlohmann::json report() {
    std::ifstream in(dir / "r.json");
    return nlohmann::json::parse(in, nullptr, false);
  }

  std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path dir;
};

TEST_F(ProgramTest, OffscreenFramesGiveANonBlankScreenshot) {
  auto r = quimble("--offscreen --frames 30 --screenshot " + (dir / "out.png").string() + " --report " +
                   (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load((dir / "out.png").c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr) << r.output;
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  // Not one flat colour: something was drawn over the clear colour.
  int differing = 0;
  for (int i = 0; i < w * h; i += 97) {
    if (std::memcmp(px + i * 4, px, 3) != 0) ++differing;
  }
  stbi_image_free(px);
  EXPECT_GT(differing, 100);
  EXPECT_EQ(report()["scene"], "TitleLayer");
}

TEST_F(ProgramTest, PhoneProfileDrawsAPhoneSizedFrame) {
  auto r = quimble("--device iphone --offscreen --frames 5 --screenshot " + (dir / "out.png").string());
  ASSERT_EQ(r.status, 0) << r.output;
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info((dir / "out.png").c_str(), &w, &h, &n));
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 320);
}

TEST_F(ProgramTest, ScriptedTapsWalkFromTheTitleIntoPlay) {
  // iPad points. No advertisement stands in the way: every tap reaches the screen.
  std::ofstream(dir / "road.txt") << "wait 5\n"
                                     "tap 512 378\nwait 40\n"            // title: play
                                     "tap 512 58\nwait 50\n"             // world 1: play
                                     "tap 166 514\nwait 40\n"            // level 1: help first
                                     "tap 512 384\nwait 50\n";           // help closes into play
  auto r = quimble("--offscreen --frames 260 --script " + (dir / "road.txt").string() + " --report " +
                   (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  auto rep = report();
  ASSERT_TRUE(rep.is_object()) << r.output;
  EXPECT_EQ(rep["scene"], "GameLayer") << rep.dump();
  EXPECT_EQ(rep["world"], 1) << rep.dump();
  EXPECT_EQ(rep["level"], 1) << rep.dump();
  EXPECT_EQ(rep["gameType"], 1) << rep.dump();
  EXPECT_EQ(rep["multiplayer"], false) << rep.dump();
}

TEST_F(ProgramTest, BadCommandLineAndBadScriptAreRefused) {
  EXPECT_EQ(quimble("--device phablet").status, 2);
  std::ofstream(dir / "bad.txt") << "wait 5\njump 1 2\n";
  auto r = quimble("--offscreen --frames 5 --script " + (dir / "bad.txt").string());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.output.find("bad.txt"), std::string::npos) << r.output;
}

TEST_F(ProgramTest, StartUpLeavesTheStoreAndRecordsNoKeys) {
  auto r = quimble("--offscreen --frames 120 --report " + (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir / "data" / "userdefaults.sqlite"));
  std::string services = slurp(dir / "data" / "services.jsonl");
  std::string events = slurp(dir / "data" / "events.jsonl");
  ASSERT_FALSE(services.empty());
  // Start-up order: analytics, crash reports, interstitials, then the rewards refresh.
  auto at = [&](const std::string& what) { return services.find(what); };
  ASSERT_NE(at("\"analytics\""), std::string::npos) << services;
  ASSERT_NE(at("\"crash"), std::string::npos) << services;
  ASSERT_NE(at("\"rewards\""), std::string::npos) << services;
  EXPECT_LT(at("\"analytics\""), at("\"crash"));
  EXPECT_LT(at("\"crash"), at("\"rewards\""));
  // No key of the build shows anywhere a person or a record could see it.
  platform::BuildConfig config;
  for (const char* key : {platform::config::kAnalyticsApiKey, platform::config::kCrashReportApiKey,
                          platform::config::kInterstitialAppSignature, platform::config::kFacebookAppId,
                          platform::config::kAttributionDevKey, platform::config::kTournamentGameKey}) {
    std::string value = config.get(key);
    ASSERT_FALSE(value.empty());
    EXPECT_EQ(r.output.find(value), std::string::npos) << key;
    EXPECT_EQ(services.find(value), std::string::npos) << key;
    EXPECT_EQ(events.find(value), std::string::npos) << key;
  }
}

}  // namespace
