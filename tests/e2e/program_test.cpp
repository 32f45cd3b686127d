// The whole program, run as a player or CI would run it: offscreen frames,
// scripted touches, the report and what it leaves in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/BuildConfig.h"
#include "testsupport/PixelFrame.h"
#include "testsupport/ProgramRunner.h"

namespace fs = std::filesystem;

namespace {
using testsupport::PixelFrame;
using testsupport::ProgramRun;

class ProgramTest : public ::testing::Test {
 protected:
  ProgramRun quimble(const std::string& args) { return runner.run(args); }

  nlohmann::json report() {
    std::ifstream in(dir / "r.json");
    return nlohmann::json::parse(in, nullptr, false);
  }

  static std::string slurp(const fs::path& p) { return testsupport::readFile(p.string()); }

  testsupport::ProgramRunner runner;
  const fs::path dir = runner.folder().path();
};

TEST_F(ProgramTest, OffscreenFramesGiveANonBlankScreenshot) {
  auto r = quimble("--offscreen --frames 30 --screenshot " + (dir / "out.png").string() + " --report " +
                   (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output();
  const PixelFrame shot = PixelFrame::load((dir / "out.png").string());
  ASSERT_FALSE(shot.empty()) << r.output();
  EXPECT_EQ(shot.width(), 1024);
  EXPECT_EQ(shot.height(), 768);
  // Not one flat colour: something was drawn over the clear colour.
  const testsupport::Rgb corner = shot.atRow(0, 0);
  int differing = 0;
  for (int i = 0; i < shot.width() * shot.height(); i += 97)
    differing += !(shot.atRow(i % shot.width(), i / shot.width()) == corner);
  EXPECT_GT(differing, 100);
  EXPECT_EQ(report()["scene"], "TitleLayer");
}

TEST_F(ProgramTest, PhoneProfileDrawsAPhoneSizedFrame) {
  auto r = quimble("--device iphone --offscreen --frames 5 --screenshot " + (dir / "out.png").string());
  ASSERT_EQ(r.status, 0) << r.output();
  const PixelFrame shot = PixelFrame::load((dir / "out.png").string());
  ASSERT_FALSE(shot.empty()) << r.output();
  EXPECT_EQ(shot.width(), 480);
  EXPECT_EQ(shot.height(), 320);
}

TEST_F(ProgramTest, ScriptedTapsWalkFromTheTitleIntoPlay) {
  // iPad points. No advertisement stands in the way: every tap reaches the screen.
  std::ofstream(dir / "road.txt") << "wait 5\n"
                                     "tap 512 378\nwait 40\n"   // title: play
                                     "tap 512 58\nwait 50\n"    // world 1: play
                                     "tap 166 514\nwait 40\n"   // level 1: help first
                                     "tap 512 384\nwait 50\n";  // help closes into play
  auto r = quimble("--offscreen --frames 260 --script " + (dir / "road.txt").string() + " --report " +
                   (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output();
  auto rep = report();
  ASSERT_TRUE(rep.is_object()) << r.output();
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
  EXPECT_NE(r.output().find("bad.txt"), std::string::npos) << r.output();
}

TEST_F(ProgramTest, StartUpLeavesTheStoreAndRecordsNoKeys) {
  auto r = quimble("--offscreen --frames 120 --report " + (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output();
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
    EXPECT_EQ(r.output().find(value), std::string::npos) << key;
    EXPECT_EQ(services.find(value), std::string::npos) << key;
    EXPECT_EQ(events.find(value), std::string::npos) << key;
  }
}

// The rating question, due from the fifth start, comes over the title once
// its first frame is on screen, not in it: the title is not held back by it.
TEST_F(ProgramTest, TheRatingQuestionComesJustAfterTheFirstFrame) {
  // The question is only asked with a way to the network.
  if (slurp("/proc/net/route").find("\t00000000\t") == std::string::npos) GTEST_SKIP() << "no default route";
  for (int i = 1; i <= 4; ++i) ASSERT_EQ(quimble("--offscreen --frames 5").status, 0) << "start " << i;
  std::ofstream(dir / "shots.txt") << "screenshot " << (dir / "first.png").string() << "\nwait 60\nscreenshot "
                                   << (dir / "later.png").string() << "\n";
  auto r = quimble("--offscreen --frames 62 --script " + (dir / "shots.txt").string());
  ASSERT_EQ(r.status, 0) << r.output();
  const PixelFrame first = PixelFrame::load((dir / "first.png").string());
  const PixelFrame later = PixelFrame::load((dir / "later.png").string());
  ASSERT_FALSE(first.empty() || later.empty()) << r.output();
  // The question dims the whole screen round its panel.
  auto brightness = [](testsupport::Rgb c) { return c.r + c.g + c.b; };
  for (auto [x, y] : {std::pair{8, 8}, std::pair{1000, 700}}) {
    EXPECT_GT(brightness(first.atRow(x, y)), 60) << x << "," << y;
    EXPECT_LT(brightness(later.atRow(x, y)) * 10, brightness(first.atRow(x, y)) * 7) << x << "," << y;
  }
}

// Start-up shows the title before it opens the sound device (and decodes
// the effects and the music), and opens it right after.
TEST_F(ProgramTest, TheSoundDeviceOpensJustAfterTheFirstFrame) {
  auto r = quimble("--offscreen --frames 3");
  ASSERT_EQ(r.status, 0) << r.output();
  const std::string out = r.output();
  const auto shown = out.find("first frame drawn"), sound = out.find("audio: device");
  ASSERT_NE(shown, std::string::npos) << out;
  ASSERT_NE(sound, std::string::npos) << out;
  EXPECT_LT(shown, sound) << out;
}

}  // namespace
