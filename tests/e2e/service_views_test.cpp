// The title's leaderboard button, played by the program on both layouts:
// the view is drawn over the title with the score the local Game Center
// keeps (the player's row marked), and a tap takes it away again.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "testsupport/PixelFrame.h"
#include "testsupport/ProgramRunner.h"

namespace fs = std::filesystem;
using testsupport::PixelFrame;
using testsupport::Rgb;

TEST(ServiceViewsProgramTest, LeaderboardIsDrawnWithTheKeptScoreAndATapClosesIt) {
  const struct {
    const char* device;
    int buttonX, buttonY, width, height;
  } layouts[] = {{"ipad", 58, 46, 1024, 768}, {"iphone", 27, 20, 480, 320}};
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.device);
    testsupport::ProgramRunner runner;
    const fs::path dir = runner.folder().path();
    fs::create_directories(dir / "data");
    runner.write("data/gamecenter.json",
                 R"({"player": {"playerID": "G:1234567890", "alias": "Quimble Player"},)"
                 R"( "leaderboards": {"qv2leaderboard": {"best": {"value": 77640, "date": 1798000000}}}})");
    std::ostringstream script;
    script << "wait 200\ntap " << l.buttonX << " " << l.buttonY << "\nwait 20\n"
           << "screenshot " << (dir / "open.png").string() << "\n"
           << "tap " << l.width / 2 << " " << l.height / 2 << "\nwait 10\n"
           << "screenshot " << (dir / "closed.png").string() << "\nquit\n";
    runner.write("views.txt", script.str());
    const auto r = runner.run(
        {"--device", l.device, "--offscreen", "--seed", "3", "--script", runner.file("views.txt")});
    ASSERT_EQ(r.status, 0) << r.output();

    // The marked row: a band of the mark's blue across the middle of the screen.
    const Rgb mark{64, 104, 196};
    auto isMark = [&](Rgb p) { return testsupport::near(p, mark, 3); };
    const PixelFrame open = PixelFrame::load((dir / "open.png").string());
    ASSERT_EQ(open.width(), l.width);
    const auto band = open.boxOf(isMark);
    ASSERT_GT(band.count, 0) << "no marked row";
    EXPECT_GT(band.maxX - band.minX, l.width / 3);
    EXPECT_NEAR((band.minX + band.maxX) / 2, l.width / 2, 4);
    EXPECT_GT(band.minY, l.height / 4);
    EXPECT_LT(band.maxY, l.height * 3 / 4);
    // The row's white text (the name and 77640) is drawn on it.
    int white = 0;
    for (int y = band.minY; y <= band.maxY; ++y)
      for (int x = band.minX; x <= band.maxX; ++x)
        if (testsupport::near(open.at(x, y), {255, 255, 255}, 40)) ++white;
    EXPECT_GT(white, 40);

    const PixelFrame closed = PixelFrame::load((dir / "closed.png").string());
    EXPECT_LT(closed.boxOf(isMark).count, band.count / 20) << "still drawn after the tap";
    const std::string calls = runner.read("data/services.jsonl");
    const auto present = calls.find("\"presentLeaderboard\""), dismiss = calls.find("\"dismissLeaderboard\"");
    ASSERT_NE(present, std::string::npos);
    ASSERT_NE(dismiss, std::string::npos);
    EXPECT_LT(present, dismiss);
  }
}
