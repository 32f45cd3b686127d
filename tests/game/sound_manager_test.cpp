/*
 * Checks SoundManager through the requests it leaves with the shared AudioEngine, which keeps each
 * with its kind, file, pitch, pan and gain. The tests call the manager and then read that record
 * back, so what counts is what was asked for, not what is heard. The record grows until it is
 * cleared, and a test that cares about a single step has to clear it first.
 */
#include "game_fixture.h"

namespace {
using Kind = engine::AudioRequest::Kind;

class SoundManagerTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    sm = &SoundManager::sharedSoundManager();
    // Comes after the manager is fetched, since building it asks for preloads that would otherwise
    // stand in the record.
    engine::AudioEngine::shared().clearRequests();
  }

  // Lists the starts so far in order, not the track playing now.
  std::vector<std::string> musicStarted() const {
    std::vector<std::string> out;
    for (const auto& r : engine::AudioEngine::shared().requestsOf(Kind::PlayMusic)) out.push_back(r.file);
    return out;
  }
  SoundManager* sm = nullptr;
};

TEST_F(SoundManagerTest, PreloadsTheCoinAndLevelClearEffects) {
  // Released so that the next fetch builds a new manager and its preloads are recorded. The
  // pointer from SetUp must be replaced too.
  SoundManager::releaseSoundManager();
  engine::AudioEngine::shared().clearRequests();
  sm = &SoundManager::sharedSoundManager();
  std::vector<std::string> preloaded;
  for (const auto& r : engine::AudioEngine::shared().requestsOf(Kind::PreloadEffect)) preloaded.push_back(r.file);
  EXPECT_EQ(preloaded, (std::vector<std::string>{"Coin.mp3", "Level_Clear.mp3"}));
  EXPECT_EQ(sm->currentTrack(), -1);
  EXPECT_FALSE(sm->getBackgroundMusicMuted());
  EXPECT_FALSE(sm->getEffectMuted());
}

TEST_F(SoundManagerTest, MusicTrackRules) {
  struct Step {
    int track;
    bool stopFirst;
    // The whole list of starts up to this step, so a step that starts nothing repeats the list
    // before it.
    std::vector<std::string> started;
    int current;
  };
  const Step steps[] = {
      {3, false, {"allscreen.mp3"}, 3},
      {3, false, {"allscreen.mp3"}, 3},  // same track goes on, no restart
      {4, false, {"allscreen.mp3"}, 3},  // out of range changes nothing
      {-1, false, {"allscreen.mp3"}, 3},
      {0, false, {"allscreen.mp3", "bgm1.mp3"}, 0},
      {0, true, {"allscreen.mp3", "bgm1.mp3", "bgm1.mp3"}, 0},  // stop then play restarts
  };
  for (const auto& s : steps) {
    // Without the stop, asking for track 0 again would count as the same track and start nothing.
    if (s.stopFirst) sm->stopBackgroundMusic();
    sm->playBackgroundMusic(s.track);
    EXPECT_EQ(musicStarted(), s.started) << "track " << s.track;
    EXPECT_EQ(sm->currentTrack(), s.current);
  }
}

TEST_F(SoundManagerTest, MutedMusicAndEffectsPlayNothing) {
  sm->setBackgroundMusicMute(true);
  sm->playBackgroundMusic(1);
  EXPECT_TRUE(musicStarted().empty());
  // A muted request is not remembered as the current track either.
  EXPECT_EQ(sm->currentTrack(), -1);

  sm->setEffectMute(true);
  sm->playEffect("UI_Button_1.mp3", false);
  sm->playEffectPitch("Coin.mp3", 1.5f);
  EXPECT_TRUE(engine::AudioEngine::shared().requestsOf(Kind::PlayEffect).empty());
}

TEST_F(SoundManagerTest, EffectsCarryPitchAndZeroVolumeStillPlays) {
  // Volume zero is not the same as muted: the requests still go out.
  sm->setEffectVolume(0.0f);
  EXPECT_FLOAT_EQ(sm->effectVolume(), 0.0f);
  sm->playEffect("UI_Button_1.mp3", true);
  sm->playEffectPitch("Coin.mp3", 1.25f);
  auto played = engine::AudioEngine::shared().requestsOf(Kind::PlayEffect);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].file, "UI_Button_1.mp3");
  EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
  EXPECT_EQ(played[1].file, "Coin.mp3");
  EXPECT_FLOAT_EQ(played[1].pitch, 1.25f);
  EXPECT_FLOAT_EQ(played[1].pan, 0.0f);
  // The gain stays 1 although the effect volume is 0, so the volume is not multiplied into the
  // request.
  EXPECT_FLOAT_EQ(played[1].gain, 1.0f);
}

TEST_F(SoundManagerTest, VolumesReachTheAudioEngine) {
  sm->setBackgroundVolume(0.25f);
  EXPECT_FLOAT_EQ(engine::AudioEngine::shared().backgroundMusicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(sm->backgroundVolume(), 0.25f);
}

}  // namespace
