// The film player on the intro film of the build, and on files it cannot play.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/MoviePlayer.h"
#include "platform/NotificationCenter.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;
using platform::MoviePlayer;

namespace {

const std::string kFilm = std::string(QUIMBLE_RESOURCES) + "/introvid.m4v";
constexpr double kTick = 1.0 / 60;

class MoviePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    platform::setLogSink([this](platform::LogLevel level, const std::string& line) {
      if (level == platform::LogLevel::Error) errors.push_back(line);
    });
    platform::MainQueue::clear();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::kMoviePlaybackDidFinishNotification, [this](const platform::Notification& n) {
          finished.push_back(std::any_cast<std::shared_ptr<MoviePlayer>>(n.object).get());
        });
    folder_ = std::make_unique<testsupport::TempFolder>("quimble-movie");
    dir = folder_->path();
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    platform::setLogSink(nullptr);
    platform::MainQueue::clear();
    folder_.reset();
  }

  std::string write(const std::string& name, const std::string& bytes) {
    fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  static std::string filmBytes() {
    std::ifstream in(kFilm, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::unique_ptr<testsupport::TempFolder> folder_;
  fs::path dir;
  std::vector<std::string> errors;
  std::vector<const MoviePlayer*> finished;
};

TEST_F(MoviePlayerTest, TheBuiltFilmHasItsSizeRateAndEveryFrame) {
  auto player = MoviePlayer::create(kFilm);
  ASSERT_TRUE(player->isOpen()) << player->error();
  EXPECT_EQ(player->width(), 480);
  EXPECT_EQ(player->height(), 320);
  EXPECT_DOUBLE_EQ(player->frameRate(), 24.0);
  EXPECT_EQ(player->frameCount(), 84);
  // The first frame is there as soon as the file is open.
  EXPECT_EQ(player->frameIndex(), 0);
  ASSERT_EQ(player->frameRGBA().size(), 480u * 320 * 4);

  while (player->decodeNextFrame()) {
  }
  EXPECT_EQ(player->framesDecoded(), 84);
  EXPECT_EQ(player->frameIndex(), 83);
  EXPECT_FALSE(player->decodeNextFrame());

  // A real picture: opaque, bright in places, and not one flat colour.
  const auto& px = player->frameRGBA();
  int brightest = 0, darkest = 255;
  for (size_t i = 0; i < px.size(); i += 4) {
    ASSERT_EQ(px[i + 3], 255);
    int luma = (px[i] + px[i + 1] + px[i + 2]) / 3;
    brightest = std::max(brightest, luma);
    darkest = std::min(darkest, luma);
  }
  EXPECT_GT(brightest, 150);
  EXPECT_GT(brightest - darkest, 80);
  EXPECT_TRUE(errors.empty());
}

TEST_F(MoviePlayerTest, FramesComeAtTheFilmsRateOnTheCallersClockAndTheEndIsPosted) {
  auto player = MoviePlayer::create(kFilm);
  ASSERT_TRUE(player->isOpen()) << player->error();
  // Not playing: the clock stands still.
  EXPECT_FALSE(player->advance(1.0));
  EXPECT_EQ(player->frameIndex(), 0);

  player->play();
  for (int i = 0; i < 60; ++i) player->advance(kTick);
  EXPECT_EQ(player->frameIndex(), 24);  // one second of a 24 fps film
  // The frame on show is the 25th of the film, whatever frames were skipped.
  auto reference = MoviePlayer::create(kFilm);
  for (int i = 0; i < 24; ++i) ASSERT_TRUE(reference->decodeNextFrame());
  EXPECT_TRUE(player->frameRGBA() == reference->frameRGBA());

  player->pause();
  player->advance(10.0);
  EXPECT_EQ(player->frameIndex(), 24);
  EXPECT_FALSE(player->isFinished());

  // 84 frames last 3.5 s: 210 ticks; the last frame keeps the screen for its time.
  player->play();
  int ticks = 60;
  while (!player->isFinished() && ticks < 1000) {
    player->advance(kTick);
    ++ticks;
    if (ticks == 209) {
      EXPECT_FALSE(player->isFinished());
    }
  }
  EXPECT_EQ(ticks, 210);
  EXPECT_EQ(player->frameIndex(), 83);
  EXPECT_FALSE(player->isPlaying());

  // Told once, from the main queue, with the player as the object.
  EXPECT_TRUE(finished.empty());
  platform::MainQueue::drain();
  player->advance(kTick);
  player->play();
  platform::MainQueue::drain();
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0], player.get());
  EXPECT_TRUE(errors.empty());
}

TEST_F(MoviePlayerTest, AFileItCannotPlayEndsAtOnceWithALoggedError) {
  const std::string film = filmBytes();
  ASSERT_GT(film.size(), 1000u);
  const std::string cases[] = {
      (dir / "missing.m4v").string(),
      write("empty.m4v", ""),
      write("noise.m4v", std::string(4096, '\x5a')),
      // The index is written at the end of the file: the first half is unplayable.
      write("cut.m4v", film.substr(0, film.size() / 2)),
  };
  for (const auto& path : cases) {
    SCOPED_TRACE(path);
    errors.clear();
    finished.clear();
    auto player = MoviePlayer::create(path);
    EXPECT_FALSE(player->isOpen());
    EXPECT_TRUE(player->isFinished());
    EXPECT_FALSE(player->error().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    EXPECT_FALSE(player->advance(1.0));
    EXPECT_FALSE(player->decodeNextFrame());
    EXPECT_EQ(player->frameIndex(), -1);

    // Played, it reports its end straight away.
    player->play();
    EXPECT_FALSE(player->isPlaying());
    platform::MainQueue::drain();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], player.get());
  }
}

TEST_F(MoviePlayerTest, ThePostIsDroppedWhenThePlayerIsGoneFirst) {
  auto player = MoviePlayer::create((dir / "missing.m4v").string());
  player->play();
  player.reset();
  platform::MainQueue::drain();
  EXPECT_TRUE(finished.empty());
}

}  // namespace
